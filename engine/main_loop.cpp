/*
 * Runs and counts one scene frame per call; a quit requested mid-frame still finishes it.
 */
#include "engine/main_loop.h"

#include "engine/scene.h"

namespace Engine {

bool MainLoop::Step(float unscaledDeltaTime) {
  if (quitRequested_) return false;
  scene_.Frame(unscaledDeltaTime);
  ++frames_;
  return !quitRequested_;
}

}  // namespace Engine
