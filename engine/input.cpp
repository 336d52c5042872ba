/*
 * Turns one polled report per frame into a touch with a phase and into key sets, which the static
 * Input functions read. The state lives in the scene's Statics, and readers look at that of the
 * current scene, getting empty values when there is none. BeginFrame polls first, then steps touch
 * and keys against what the previous frame left.
 */
#include "engine/input.h"

#include <memory>

namespace Engine {
namespace {

struct InputState {
  Touch touch;
  bool hasTouch = false;
  // After a cancel the finger may still rest on the glass; it must lift before a new touch.
  bool waitForRelease = false;
  KeySet held;
  KeySet down;
  KeySet up;
  std::string typed;
  std::unique_ptr<InputSystem> installed;
};

InputState* CurrentState() {
  Scene* scene = Scene::Current();
  return scene ? &scene->Statics<InputState>() : nullptr;
}

bool Finished(const Touch& t) {
  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

void StepTouch(InputState& s, const InputFrame& f) {
  // A finished touch stays readable for one frame. Dropping it first lets a pointer that is down
  // in this very poll begin a new touch.
  if (s.hasTouch && Finished(s.touch)) s.hasTouch = false;

  if (f.cancel) {
    if (s.hasTouch) {
      s.touch.phase = TouchPhase::Canceled;
      s.touch.deltaPosition = Vector2(0, 0);
    }
    // If the pointer is already up at the cancel, there is no release to wait for.
    s.waitForRelease = f.pointerDown;
    return;
  }

  if (s.hasTouch) {
    if (f.pointerDown) {
      s.touch.deltaPosition = f.pointerPosition - s.touch.position;
      s.touch.position = f.pointerPosition;
      s.touch.phase = s.touch.deltaPosition == Vector2(0, 0) ? TouchPhase::Stationary : TouchPhase::Moved;
    } else {
      // Sources need not know where a lifted pointer is, so the touch ends where it was held.
      s.touch.deltaPosition = Vector2(0, 0);
      s.touch.phase = TouchPhase::Ended;
    }
    return;
  }

  if (!f.pointerDown) {
    s.waitForRelease = false;
    return;
  }
  if (s.waitForRelease) return;
  s.hasTouch = true;
  s.touch = Touch{0, f.pointerPosition, Vector2(0, 0), TouchPhase::Began};
}

void StepKeys(InputState& s, const InputFrame& f) {
  // Both edges compare with the previous held set, so held is replaced last. A key tapped between
  // polls is in neither held set and shows up only through keysPressed and keysReleased.
  s.down = f.keysPressed | (f.keysHeld & ~s.held);
  s.up = f.keysReleased | (s.held & ~f.keysHeld);
  s.held = f.keysHeld;
}

bool Test(const KeySet& set, Key key) {
  const auto bit = static_cast<std::size_t>(key);
  // bitset::test throws on a position out of range, so such a key reads as not set.
  return bit < set.size() && set.test(bit);
}

}  // namespace

void InputSystem::BeginFrame(Scene& scene) {
  InputState& s = scene.Statics<InputState>();
  // The typed text keeps its buffer from frame to frame, so polling stays allocation-free.
  std::string typed = std::move(frame_.typed);
  typed.clear();
  frame_ = InputFrame{};
  frame_.typed = std::move(typed);
  if (source_) source_->Poll(frame_);
  StepTouch(s, frame_);
  StepKeys(s, frame_);
  s.typed.assign(frame_.typed);
}

int Input::TouchCount() {
  const InputState* s = CurrentState();
  return s && s->hasTouch ? 1 : 0;
}

Touch Input::GetTouch(int index) {
  const InputState* s = CurrentState();
  if (!s || !s->hasTouch || index != 0) return Touch{};
  return s->touch;
}

bool Input::GetKey(Key key) {
  const InputState* s = CurrentState();
  return s && Test(s->held, key);
}

bool Input::GetKeyDown(Key key) {
  const InputState* s = CurrentState();
  return s && Test(s->down, key);
}

bool Input::GetKeyUp(Key key) {
  const InputState* s = CurrentState();
  return s && Test(s->up, key);
}

bool Input::GetBackDown() {
  return GetKeyDown(Key::Escape);
}

bool Input::GetBackUp() {
  return GetKeyUp(Key::Escape);
}

std::string_view Input::InputString() {
  const InputState* s = CurrentState();
  return s ? std::string_view(s->typed) : std::string_view();
}

void Input::Install(Scene& scene, TouchSource& source) {
  InputState& s = scene.Statics<InputState>();
  if (!s.installed) {
    s.installed = std::make_unique<InputSystem>();
    scene.AddSystem(s.installed.get());
  }
  s.installed->SetSource(&source);
}

void Input::Uninstall(Scene& scene) {
  InputState& s = scene.Statics<InputState>();
  // The scene was given a raw pointer, so the system is removed before the reset below destroys
  // it.
  if (s.installed) scene.RemoveSystem(s.installed.get());
  s = InputState{};
}

}  // namespace Engine
