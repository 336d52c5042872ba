/*
 * Holds one process-wide frame rate number, stored exactly as given, zero and negatives included.
 */
#include "engine/application.h"

namespace Engine {
namespace {
int g_targetFrameRate = 60;
}  // namespace

int Application::TargetFrameRate() {
  return g_targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
  g_targetFrameRate = fps;
}

}  // namespace Engine
