/*
 * Assembles a level as a list of section templates. GenerateLevel puts the fixed ends around a
 * middle part, taken from the caller's forced list or from GetLevelSectionList, which in turn uses
 * the band's own forced sections or calls DrawSection once per free position. The draws of one
 * level share a local pool that shrinks as templates are chosen and grows again when a difficulty
 * class runs out. Nothing is kept between calls: the random state and the list to avoid come from
 * the caller, so the order of draws affects the result.
 */
#include "gameflow/level_generator.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.h"
#include "toolkit/random/random_extensions.h"
#include "toolkit/random/random_pool.h"

namespace {

using Vorn::Toolkit::RandomExtensions;
using Vorn::Toolkit::RandomPoolUtils;

void AppendPresent(const std::vector<Engine::Ref<Section>>& from, std::vector<Section*>& to) {
  for (const Engine::Ref<Section>& section : from)
    if (Section* s = section.Get()) to.push_back(s);
}

void AppendPresent(const std::vector<Section*>& from, std::vector<Section*>& to) {
  for (Section* s : from)
    if (s) to.push_back(s);
}

bool Contains(const std::vector<Section*>& list, const Section* section) {
  return std::find(list.begin(), list.end(), section) != list.end();
}

void LogNoProgression(const CoreDef& def, int64_t levelIdx) {
  Engine::Log::Error(
      fmt::format("CoreDef \"{0}\" has no progression: level {1} is empty", def.Name(), levelIdx), &def);
}

}  // namespace

std::vector<Section*> LevelGenerator::GenerateLevel(const CoreDef& def, int64_t levelIdx,
                                                    Engine::SeededRandom& random,
                                                    const std::vector<Section*>* forceLevel,
                                                    const std::vector<Section*>* previousSections) {
  std::vector<Section*> result;
  const ProgressionDef* progression = def.GetProgression();
  if (!progression) {
    LogNoProgression(def, levelIdx);
    return result;
  }
  if (Section* initial = progression->initialSection.Get()) result.push_back(initial);
  // An empty list counts as no list. A list with entries skips GetLevelSectionList, so random is
  // not advanced.
  if (forceLevel && !forceLevel->empty()) {
    AppendPresent(*forceLevel, result);
  } else {
    const std::vector<Section*> middle = GetLevelSectionList(def, levelIdx, random, previousSections);
    result.insert(result.end(), middle.begin(), middle.end());
  }
  if (Section* last = progression->finalSection.Get()) result.push_back(last);
  return result;
}

std::vector<Section*> LevelGenerator::GetLevelSectionList(const CoreDef& def, int64_t levelIdx,
                                                          Engine::SeededRandom& random,
                                                          const std::vector<Section*>* sectionsToAvoid) {
  std::vector<Section*> result;
  const ProgressionDef* progression = def.GetProgression();
  const LevelDef* level = def.GetLevel(levelIdx);
  if (!progression) {
    LogNoProgression(def, levelIdx);
    return result;
  }
  if (!level) {
    Engine::Log::Error(
        fmt::format("No level band for level {0}: the progression has no levels, only its initial and "
                    "final sections are used",
                    levelIdx),
        progression);
    return result;
  }
  // Returning here leaves random untouched and ignores sectionsToAvoid: forced sections are used
  // even if the previous level had them.
  if (!level->forcedSections.empty()) {
    AppendPresent(level->forcedSections, result);
    return result;
  }

  // The pool is built afresh for each level, so removals never reach the progression. A template
  // listed twice in sections is in it twice.
  std::vector<Section*> pool;
  pool.reserve(progression->sections.size());
  for (const Engine::Ref<Section>& ref : progression->sections) {
    Section* section = ref.Get();
    if (section && !(sectionsToAvoid && Contains(*sectionsToAvoid, section))) pool.push_back(section);
  }

  const bool hasInitial = static_cast<bool>(progression->initialSection);
  const bool hasFinal = static_cast<bool>(progression->finalSection);
  // Positions count from the start of the whole level, so an initial section moves the first draw
  // to position 1. With both ends set and sectionCount 6, the four draws are at 1 to 4, and
  // DrawSection uses the alternate pool, if it has entries, at 1 and 3.
  const int32_t first = hasInitial ? 1 : 0;
  const int64_t count = level->DrawnPositions(hasInitial, hasFinal);
  result.reserve(static_cast<std::size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    const int32_t index = first + static_cast<int32_t>(i);
    if (Section* drawn = DrawSection(*level, def, index, levelIdx, pool, random)) result.push_back(drawn);
  }
  return result;
}

Section* LevelGenerator::DrawSection(const LevelDef& level, const CoreDef& coreDef, int32_t index,
                                     int64_t levelIdx, std::vector<Section*>& currentSectionsPool,
                                     Engine::SeededRandom& random) {
  const bool useAlt = index % 2 == 1 && !level.randomDiffPoolAlt.empty();
  const int32_t diff =
      RandomPoolUtils::DrawElementFromPool(random, useAlt ? level.randomDiffPoolAlt : level.randomDiffPool);

  std::vector<Section*> candidates;
  for (Section* section : currentSectionsPool)
    if (section && section->difficulty == diff) candidates.push_back(section);

  // The class is used up, or its templates were avoided. They go back into the shared pool,
  // avoided ones included, and not just into candidates: if A and B are both spent and this draw
  // takes A, B is still there for the next one.
  if (candidates.empty()) {
    Engine::Log::Info(fmt::format("No more section with diff {0}", diff));
    const ProgressionDef* progression = coreDef.GetProgression();
    std::vector<Section*> all;
    if (progression) AppendPresent(progression->sections, all);
    for (Section* section : all)
      if (section->difficulty == diff) candidates.push_back(section);
    if (!candidates.empty()) {
      currentSectionsPool.insert(currentSectionsPool.end(), candidates.begin(), candidates.end());
    } else {
      Engine::Log::Warning(
          fmt::format("No section with difficulty {0} found, referenced in level {1}. Will use random other "
                      "difficulty",
                      diff, levelIdx));
      // The pool is not refilled in this case, so the draw can repeat a template already used in
      // the level.
      candidates = std::move(all);
    }
  }
  if (candidates.empty()) {
    Engine::Log::Error(
        fmt::format("Level {0} has no section to draw for position {1}: the progression's sections list is "
                    "empty",
                    levelIdx, index),
        coreDef.GetProgression());
    return nullptr;
  }

  Section* chosen = RandomExtensions::ListElem(random, candidates);
  // A template taken from the fallback list may not be in the pool, hence the check. Only one
  // entry is erased, so a second listing stays available.
  const auto it = std::find(currentSectionsPool.begin(), currentSectionsPool.end(), chosen);
  if (it != currentSectionsPool.end()) currentSectionsPool.erase(it);
  return chosen;
}
