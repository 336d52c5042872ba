#pragma once
// One-job components for scene objects.
//
//   FacingCamera   — every frame, turns its object to the main camera's world rotation
//                    (billboards, labels over characters)
//   DisableOnStart — deactivates its object before its first frame: authored visible in the
//                    template, hidden in play
//   PlaceBetween   — Place() puts its object half way between obj1 and obj2, when both are set
//   SortingLayer   — at creation, moves its object's mesh renderer to a sorting layer and order;
//                    without a mesh renderer it does nothing

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/transform.h"

namespace Vorn::Toolkit {

class FacingCamera : public Engine::Component {
 public:
  void Update() override;
  static void Reflect(Engine::Fields<FacingCamera>&) {}
};

class DisableOnStart : public Engine::Component {
 public:
  void Start() override;
  static void Reflect(Engine::Fields<DisableOnStart>&) {}
};

class PlaceBetween : public Engine::Component {
 public:
  Engine::Ref<Engine::Transform> obj1;
  Engine::Ref<Engine::Transform> obj2;

  void Place();

  static void Reflect(Engine::Fields<PlaceBetween>& f) {
    f.Field("obj1", &PlaceBetween::obj1)
        .Field("obj2", &PlaceBetween::obj2)
        .Method("Place", &PlaceBetween::Place);
  }
};

class SortingLayer : public Engine::Component {
 public:
  std::string SortingLayerName = "Default";
  int32_t SortingOrder = 0;

  void Awake() override { Apply(); }
  void Apply();

  static void Reflect(Engine::Fields<SortingLayer>& f) {
    f.Field("SortingLayerName", &SortingLayer::SortingLayerName)
        .Field("SortingOrder", &SortingLayer::SortingOrder);
  }
};

}  // namespace Vorn::Toolkit
