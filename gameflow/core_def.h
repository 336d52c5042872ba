#pragma once
// CoreDef: the game's single tuning asset — player, crowd, tilt, section timing, currencies and
// the level progression — with the settings records it nests.
//
// GetLevel maps a level index to its band: bands cover consecutive index ranges in list order,
// starting at 0; an index past the last band gets the last band, a negative one the first. It
// returns nullptr only when there is no band at all (or no progression), which Validate reports
// when the assets are loaded.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "gameflow/progression_def.h"

// The prefabs below are template roots rather than the Player / AI components on them: those
// classes live in the actors layer, which builds on this one, so the actors code looks its
// component up on the root.
struct PlayerDef {
  Engine::Ref<Engine::GameObject> prefab;

  static void Reflect(Engine::Fields<PlayerDef>& f);
};

struct EnemyDef {
  Engine::Ref<Engine::GameObject> prefab;
  float walkSpeed = 0;  // kept for the designers' files; no behaviour reads it

  static void Reflect(Engine::Fields<EnemyDef>& f);
};

struct RotatingLevelDef {
  float inputsSensibility = 0;        // joystick radius, as a fraction of the screen height
  Engine::Vector2 maxRotation{0, 0};  // degrees: x about the x axis, y about the z axis
  float maxRotationSpeed = 0;         // degrees per second
  float rotationSpeed = 0;            // kept for the designers' files; no behaviour reads it
  float comeBackSpeed = 0;            // degrees per second

  static void Reflect(Engine::Fields<RotatingLevelDef>& f);
};

struct CoreCurrenciesDef {
  int32_t currencyMultiplier = 1;

  static void Reflect(Engine::Fields<CoreCurrenciesDef>& f);
};

class CoreDef : public Engine::Asset {
 public:
  PlayerDef player;
  EnemyDef enemy;
  RotatingLevelDef rotatingLevel;
  float sectionEndingDuration = 0.5f;      // seconds
  float sectionTransitionDuration = 1.0f;  // seconds
  CoreCurrenciesDef currencies;
  bool showHumanHand = false;

  const ProgressionDef* GetProgression() const { return progression.Get(); }
  // Designers set the progression in CoreDef.json; tools and tests that build data in code set
  // it here.
  void SetProgression(Engine::Ref<ProgressionDef> value) { progression = value; }

  const LevelDef* GetLevel(int64_t index) const;

  void Validate(std::vector<std::string>& problems) const override;

  static void Reflect(Engine::Fields<CoreDef>& f);

 private:
  Engine::Ref<ProgressionDef> progression;
};
