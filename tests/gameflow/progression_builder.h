#pragma once
// Progressions built in code: section templates in a scene that never plays, the way the asset
// database keeps them, and a CoreDef pointing at the progression.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "gameflow/core_def.h"
#include "gameflow/progression_def.h"
#include "gameflow/section.h"

namespace TestSupport {

class ProgressionBuilder {
 public:
  ProgressionBuilder() { core.SetProgression(&progression); }

  // A template that is not in the drawable list (initial or final pieces, forced ones).
  Section* MakeTemplate(const std::string& name, int32_t difficulty) {
    Engine::GameObject& root = templates.CreateGameObject(name);
    Section& section = root.AddComponent<Section>();
    section.difficulty = difficulty;
    return &section;
  }
  // A template in the progression's drawable list.
  Section* AddSection(const std::string& name, int32_t difficulty) {
    Section* section = MakeTemplate(name, difficulty);
    progression.sections.emplace_back(section);
    return section;
  }
  // The reference is good until the next AddBand.
  LevelDef& AddBand(int32_t levelCount, int32_t sectionCount, std::vector<DifficultyPoolElem> pool = {{0, 1}},
                    std::vector<DifficultyPoolElem> alt = {}) {
    LevelDef band;
    band.levelCount = levelCount;
    band.sectionCount = sectionCount;
    band.randomDiffPool = std::move(pool);
    band.randomDiffPoolAlt = std::move(alt);
    progression.levels.push_back(std::move(band));
    return progression.levels.back();
  }

  Engine::Scene templates{Engine::SceneOptions{.playing = false}};
  ProgressionDef progression;
  CoreDef core;
};

inline std::vector<int32_t> Difficulties(const std::vector<Section*>& sections) {
  std::vector<int32_t> out;
  for (const Section* s : sections) out.push_back(s->difficulty);
  return out;
}

}  // namespace TestSupport
