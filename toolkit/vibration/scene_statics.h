#pragma once
// Where the haptics classes keep their class-wide state.
//
//   SceneStaticsOrDefault<T>() — the current scene's Statics<T>(), or one process-wide T while
//                                no scene is current (tools, start-up code before the scene)
//
// Keeping the state per scene is what lets every test, and every new scene, start from the
// start-up values instead of inheriting the last one's throttle or device caches.

#include "engine/scene.h"

namespace Vorn::Toolkit::vibration_internal {

template <class T>
T& SceneStaticsOrDefault() {
  if (Engine::Scene* scene = Engine::Scene::Current()) return scene->Statics<T>();
  static T outsideAnyScene;
  return outsideAnyScene;
}

}  // namespace Vorn::Toolkit::vibration_internal
