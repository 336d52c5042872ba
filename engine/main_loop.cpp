#include "engine/main_loop.h"

#include "engine/scene.h"

namespace Engine {

bool MainLoop::Step() {
  if (quitRequested_) return false;
  scene_.Frame(frameStep_);
  ++frames_;
  return !quitRequested_;
}

}  // namespace Engine
