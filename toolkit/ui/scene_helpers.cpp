/*
 * Small scene behaviours that each act on their own object and quietly do nothing when the camera,
 * reference or renderer they need is absent.
 */
#include "toolkit/ui/scene_helpers.h"

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace Vorn::Toolkit {

void FacingCamera::Update() {
  if (const Engine::Camera* camera = Engine::Camera::Main())
    Transform().SetRotation(camera->Transform().Rotation());
}

void DisableOnStart::Start() {
  GameObject().SetActive(false);
}

void PlaceBetween::Place() {
  if (!obj1 || !obj2) return;
  // The midpoint uses world positions: x 2 and x 6 give x 4.
  Transform().SetPosition((obj1->Position() + obj2->Position()) * 0.5f);
}

void SortingLayer::Apply() {
  auto* renderer = GetComponent<Engine::MeshRenderer>();
  if (!renderer) return;
  renderer->sortingLayerName = SortingLayerName;
  renderer->sortingOrder = SortingOrder;
}

}  // namespace Vorn::Toolkit
