#pragma once
// CanvasGroup: settings shared by an element and everything below it.
//
//   alpha              — multiplies the opacity of every graphic below (groups multiply down
//                        the tree)
//   interactable       — widgets below accept input only while every group above allows it
//   blocksRaycasts     — graphics below can be hit only while every group above allows it;
//                        alpha plays no part, so a group faded to 0 still takes touches
//   ignoreParentGroups — groups above this one are not taken into account
//
// Only enabled groups count.

#include "engine/component.h"
#include "engine/reflect.h"

namespace Engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The state below object's groups, given the state above it: how a walk down the tree
  // carries it.
  static State Apply(const State& above, const Engine::GameObject& object);
  // The state at object from every group on it and above it.
  static State Resolve(const Engine::GameObject& object);

  static void Reflect(Fields<CanvasGroup>& f);
};

}  // namespace Engine
