#pragma once
// How levels are made: level bands and the section templates they draw from.
//
//   DifficultyPoolElem — a weighted difficulty class, compared with Section::difficulty
//   LevelDef           — one band: how many level indices it covers, how many sections its
//                        levels have, which classes it draws, or which sections it forces
//   ProgressionDef     — the data asset: the bands in order, the optional first and last
//                        sections, and every template that can be drawn
//
// Validate reports, when the assets are loaded, data the generator could not honour: no band at
// all, a band that draws while `sections` is empty, a `sectionCount` beyond the cap, and empty
// entries in `sections` or in a band's `forcedSections`. The generator still copes with such
// data at run time (it logs an error, caps, or skips what it cannot do), so a designer mistake
// never takes the game down.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/reflect.h"
#include "gameflow/section.h"
#include "toolkit/random/random_pool.h"

using DifficultyPoolElem = Vorn::Toolkit::RandomPoolElement<int32_t>;

struct LevelDef {
  int32_t levelCount = 0;
  // Counts the progression's initial and final sections when those are set. Levels never hold
  // more than kMaxSectionCount: a typo of a few digits would otherwise ask for gigabytes.
  int32_t sectionCount = 0;
  static constexpr int32_t kMaxSectionCount = 100;
  std::vector<DifficultyPoolElem> randomDiffPool;
  // Replaces randomDiffPool at odd positions when it has entries, so designers can alternate
  // hard and easy pieces.
  std::vector<DifficultyPoolElem> randomDiffPoolAlt;
  // When it has entries, these are the level's middle part as they are and nothing is drawn.
  std::vector<Engine::Ref<Section>> forcedSections;

  // Positions a level of this band draws, given whether the first and last pieces are fixed;
  // sectionCount is read up to kMaxSectionCount.
  int64_t DrawnPositions(bool hasInitial, bool hasFinal) const;

  static void Reflect(Engine::Fields<LevelDef>& f);
};

class ProgressionDef : public Engine::Asset {
 public:
  bool replaySameLevelsAfterGameOver = true;
  bool removePreviousSectionsForNextGame = false;
  std::vector<LevelDef> levels;
  Engine::Ref<Section> initialSection;
  Engine::Ref<Section> finalSection;
  std::vector<Engine::Ref<Section>> sections;
  // Where the section templates live below the assets folder, for tools; the game never reads it.
  std::vector<std::string> sectionDirs{"sections"};

  void Validate(std::vector<std::string>& problems) const override;

  static void Reflect(Engine::Fields<ProgressionDef>& f);
};
