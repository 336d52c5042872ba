#pragma once
// Section: the component on the root of a section template, one playable piece of a level.
// SampleTarget: a marker for hit targets inside a section.
//
// The level generator matches `difficulty` against the difficulty classes of a level band; the
// game flow mirrors a new instance along x or z when the flags allow it, and places the player
// at `startPos` when the section opens a game. Setup finds the tilting level body and the
// character spawners among the section's active objects, and measures the ground grid.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/scene.h"
#include "engine/transform.h"

class AISpawner;
class CoreDef;
class GroundGridSpawner;
class RotatingLevel;

class Section : public Engine::Component {
 public:
  int32_t difficulty = 0;
  bool canMirrorX = false;
  bool canMirrorZ = false;
  Engine::Ref<Engine::Transform> startPos;
  Engine::Ref<GroundGridSpawner> groundSpawner;

  RotatingLevel* rotatingLevel = nullptr;  // found by Setup
  std::vector<AISpawner*> aiSpawners;      // found by Setup, depth-first
  // The template this instance was made from, set by the game flow when it instantiates one.
  Engine::Ref<Section> sourceTemplate;

  void Setup(const CoreDef* def);
  // A template is its own; an instance gives the template it was made from, or nullptr.
  Section* Template();
  // A debugging command: plays this section alone in the next game, at once.
  void Test() { TestSection(*this); }
  // Forces b's template, never b itself: the instance being played is parked and destroyed by
  // the very warm-up that would copy it. Does nothing in a scene without an application to
  // restart the game, or for a section that was not made from a template.
  static void TestSection(Section& b);
  // The application layer answers TestSection; it installs its handler per scene.
  static void SetTestHandler(Engine::Scene& scene, std::function<void(Section&)> handler);

  static void Reflect(Engine::Fields<Section>& f);
};

class SampleTarget : public Engine::Component {};
