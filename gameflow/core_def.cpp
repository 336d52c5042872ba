/*
 * Binds the tuning records' fields to their names in the data files and picks the level band for
 * an index. GetLevel reads the bands from the referenced progression on each call and returns a
 * pointer into its levels vector, so that pointer holds only while the vector is left unchanged.
 * Validate reports a missing progression, one of the cases in which GetLevel returns nullptr.
 */
#include "gameflow/core_def.h"

void PlayerDef::Reflect(Engine::Fields<PlayerDef>& f) {
  f.Field("prefab", &PlayerDef::prefab);
}

void EnemyDef::Reflect(Engine::Fields<EnemyDef>& f) {
  f.Field("prefab", &EnemyDef::prefab).Field("walkSpeed", &EnemyDef::walkSpeed);
}

void RotatingLevelDef::Reflect(Engine::Fields<RotatingLevelDef>& f) {
  f.Field("inputsSensibility", &RotatingLevelDef::inputsSensibility)
      .Field("maxRotation", &RotatingLevelDef::maxRotation)
      .Field("maxRotationSpeed", &RotatingLevelDef::maxRotationSpeed)
      .Field("rotationSpeed", &RotatingLevelDef::rotationSpeed)
      .Field("comeBackSpeed", &RotatingLevelDef::comeBackSpeed);
}

void CoreCurrenciesDef::Reflect(Engine::Fields<CoreCurrenciesDef>& f) {
  f.Field("currencyMultiplier", &CoreCurrenciesDef::currencyMultiplier);
}

const LevelDef* CoreDef::GetLevel(int64_t index) const {
  const ProgressionDef* def = GetProgression();
  if (!def || def->levels.empty()) return nullptr;
  // The running start is a 32-bit sum like the counts themselves; it wraps rather than
  // overflows, so absurd counts give odd bands but never undefined behaviour.
  int32_t start = 0;
  const LevelDef* result = nullptr;
  for (const LevelDef& level : def->levels) {
    // With counts 3 and 5 the starts are 0 and 3: index 2 stops here at the second band and keeps
    // the first, index 3 goes on to the second. A band with count 0 shares its start with the next
    // one, which then replaces it.
    if (index < start) break;
    result = &level;
    start = static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(level.levelCount));
  }
  // Only a negative index leaves result null, since the first band starts at 0.
  return result ? result : &def->levels.front();
}

void CoreDef::Validate(std::vector<std::string>& problems) const {
  if (!progression) problems.push_back("/progression: not set: no level can be generated");
}

void CoreDef::Reflect(Engine::Fields<CoreDef>& f) {
  f.Field("player", &CoreDef::player)
      .Field("enemy", &CoreDef::enemy)
      .Field("rotatingLevel", &CoreDef::rotatingLevel)
      .Field("sectionEndingDuration", &CoreDef::sectionEndingDuration)
      .Field("sectionTransitionDuration", &CoreDef::sectionTransitionDuration)
      .Field("currencies", &CoreDef::currencies)
      .Field("progression", &CoreDef::progression)
      .Field("showHumanHand", &CoreDef::showHumanHand);
}
