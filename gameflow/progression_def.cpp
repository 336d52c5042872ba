/*
 * Works out how many sections a band draws, and checks progression data with that same
 * calculation. LevelGenerator takes its number of draws from DrawnPositions and Validate calls it
 * too, so a band is reported for lacking sections only when it would draw some. Validate adds a
 * message for each problem it finds and changes no data; each message starts with the path of the
 * entry concerned.
 */
#include "gameflow/progression_def.h"

#include <algorithm>

#include <fmt/format.h>

int64_t LevelDef::DrawnPositions(bool hasInitial, bool hasFinal) const {
  const int64_t first = hasInitial ? 1 : 0;
  const int64_t count = std::min(sectionCount, kMaxSectionCount);
  // With both ends fixed, sectionCount 8 gives first 1 and end 7, so 6 draws; 250 is cut to 100
  // and gives 98. A count of 1 gives end 0, below first, and a negative count also falls below, so
  // the result is 0. LevelGenerator relies on it never being negative when it casts it to an
  // unsigned size.
  const int64_t end = count - (hasFinal ? 1 : 0);
  return end > first ? end - first : 0;
}

void LevelDef::Reflect(Engine::Fields<LevelDef>& f) {
  f.Field("levelCount", &LevelDef::levelCount)
      .Field("sectionCount", &LevelDef::sectionCount)
      .Field("randomDiffPool", &LevelDef::randomDiffPool)
      .Field("randomDiffPoolAlt", &LevelDef::randomDiffPoolAlt)
      .Field("forcedSections", &LevelDef::forcedSections);
}

void ProgressionDef::Validate(std::vector<std::string>& problems) const {
  if (levels.empty()) {
    problems.push_back("/levels: there is no band: every level index needs one");
  }
  const bool hasInitial = static_cast<bool>(initialSection);
  const bool hasFinal = static_cast<bool>(finalSection);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LevelDef& level = levels[i];
    if (level.sectionCount > LevelDef::kMaxSectionCount) {
      problems.push_back(
          fmt::format("/levels/{0}/sectionCount: {1} is more than the {2} sections a level can hold: "
                      "its levels get {2}",
                      i, level.sectionCount, LevelDef::kMaxSectionCount));
    }
    for (std::size_t j = 0; j < level.forcedSections.size(); ++j) {
      if (!level.forcedSections[j]) {
        problems.push_back(
            fmt::format("/levels/{0}/forcedSections/{1}: the section is empty and will be skipped", i, j));
      }
    }
    const int64_t drawn = level.DrawnPositions(hasInitial, hasFinal);
    // A band with forced sections, or with room only for the fixed ends, never draws and needs no
    // sections.
    if (level.forcedSections.empty() && drawn > 0 && sections.empty()) {
      problems.push_back(
          fmt::format("/levels/{0}: the band draws {1} section(s) but \"sections\" is empty", i, drawn));
    }
  }
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (!sections[i])
      problems.push_back(fmt::format("/sections/{0}: the section is empty and will be skipped", i));
  }
}

void ProgressionDef::Reflect(Engine::Fields<ProgressionDef>& f) {
  f.Field("replaySameLevelsAfterGameOver", &ProgressionDef::replaySameLevelsAfterGameOver)
      .Field("removePreviousSectionsForNextGame", &ProgressionDef::removePreviousSectionsForNextGame)
      .Field("levels", &ProgressionDef::levels)
      .Field("initialSection", &ProgressionDef::initialSection)
      .Field("finalSection", &ProgressionDef::finalSection)
      .Field("sections", &ProgressionDef::sections)
      .Field("sectionDirs", &ProgressionDef::sectionDirs);
}
