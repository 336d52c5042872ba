/*
 * Reads and changes the screen values held in one ScreenState per scene. Each accessor calls
 * State() afresh, so making another scene current switches every value at once. Setters check
 * their input first and leave the stored values untouched when they refuse it.
 */
#include "engine/screen.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/scene.h"

namespace Engine {
namespace {

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpi = Screen::kDefaultDpi;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  // Indexed by the four fixed orientations.
  bool autorotate[4] = {true, true, true, true};
};

// The first call in a scene creates the state with its defaults, even when a getter makes it. The
// scene owns the result, so the pointer must not be kept beyond the scene's life.
ScreenState* State() {
  Scene* scene = Scene::Current();
  return scene ? &scene->Statics<ScreenState>() : nullptr;
}

// AutoRotation has the value 4, one past the end of autorotate, so both autorotation methods test
// this before they index.
bool IsFixed(ScreenOrientation o) {
  return o != ScreenOrientation::AutoRotation;
}

}  // namespace

int Screen::Width() {
  const ScreenState* s = State();
  return s ? s->width : kDefaultWidth;
}

int Screen::Height() {
  const ScreenState* s = State();
  return s ? s->height : kDefaultHeight;
}

float Screen::Dpi() {
  const ScreenState* s = State();
  return s ? s->dpi : kDefaultDpi;
}

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning(fmt::format("Screen resolution {}x{} refused: both sides must be positive", width, height));
    return;
  }
  if (ScreenState* s = State()) {
    s->width = width;
    s->height = height;
  }
}

void Screen::SetDpi(float dpi) {
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(dpi > 0)) return;
  if (ScreenState* s = State()) s->dpi = dpi;
}

ScreenOrientation Screen::Orientation() {
  const ScreenState* s = State();
  return s ? s->orientation : ScreenOrientation::Portrait;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
  if (ScreenState* s = State()) s->orientation = orientation;
}

bool Screen::AllowsAutorotation(ScreenOrientation orientation) {
  if (!IsFixed(orientation)) return false;
  const ScreenState* s = State();
  return s ? s->autorotate[static_cast<int>(orientation)] : true;
}

void Screen::SetAutorotation(ScreenOrientation orientation, bool allowed) {
  if (!IsFixed(orientation)) return;
  if (ScreenState* s = State()) s->autorotate[static_cast<int>(orientation)] = allowed;
}

}  // namespace Engine
