#pragma once
// LevelGenerator: turns a level index and a seeded generator into the ordered list of section
// templates a level plays.
//
//   GenerateLevel       — initial section, middle part, final section
//   GetLevelSectionList — the middle part: the band's forced sections, or one draw per position
//   DrawSection         — one draw: a difficulty class from the band's weighted pool, then a
//                         template of that class from what the level has not used yet
//
// Replaying a level: the same seed, index, data and avoided list give the same list, because
// every position makes one difficulty draw and one template draw (none when a single template
// is left), in order.
//
// Within a level a template is not drawn twice while its class still has unused templates; a
// class that runs out is refilled from the whole `sections` list ("No more section with diff
// {0}"), and a class without any template takes any template (a warning). Avoiding the
// previous level's templates thus holds only until their class runs out.
//
// Invalid progression data (reported at load time by ProgressionDef::Validate) never leads to
// undefined behaviour here: without a band or a progression the middle part is empty and an
// error is logged, so the level holds only what is fixed (initial and final sections); a draw
// with no template at all logs an error and leaves its position out; empty entries in
// `sections`, `forcedSections` or `forceLevel` are skipped. Returned lists never hold nullptr.
//
// Templates are owned by the asset database and live as long as it does, hence plain pointers.

#include <cstdint>
#include <vector>

#include "engine/random.h"
#include "gameflow/core_def.h"
#include "gameflow/section.h"

class LevelGenerator {
 public:
  // forceLevel, when it has entries, replaces the middle part (even a band's forced sections);
  // previousSections are avoided by the draws. Both may be nullptr.
  static std::vector<Section*> GenerateLevel(const CoreDef& def, int64_t levelIdx,
                                             Engine::SeededRandom& random,
                                             const std::vector<Section*>* forceLevel = nullptr,
                                             const std::vector<Section*>* previousSections = nullptr);

  static std::vector<Section*> GetLevelSectionList(const CoreDef& def, int64_t levelIdx,
                                                   Engine::SeededRandom& random,
                                                   const std::vector<Section*>* sectionsToAvoid = nullptr);

  // Draws for position index of a level and removes the choice from currentSectionsPool, which
  // every draw of the level shares. nullptr (with an error logged) only when the progression
  // has no template at all.
  static Section* DrawSection(const LevelDef& level, const CoreDef& coreDef, int32_t index, int64_t levelIdx,
                              std::vector<Section*>& currentSectionsPool, Engine::SeededRandom& random);
};
