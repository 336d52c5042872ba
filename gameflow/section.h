#pragma once
// Section: the component on the root of a section template, one playable piece of a level.
//
// The level generator matches `difficulty` against the difficulty classes of a level band; the
// game flow mirrors a new instance along x or z when the flags allow it, and places the player
// at `startPos` when the section opens a game.

#include <cstdint>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/transform.h"

class Section : public Engine::Component {
 public:
  int32_t difficulty = 0;
  bool canMirrorX = false;
  bool canMirrorZ = false;
  Engine::Ref<Engine::Transform> startPos;

  static void Reflect(Engine::Fields<Section>& f);
};
