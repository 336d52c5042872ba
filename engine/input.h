#pragma once
// Touch and key input of the current scene.
//
//   Input        — what game code reads each frame: Input::TouchCount / GetTouch (the first
//                  touch at index 0), GetKey / GetKeyDown / GetKeyUp, the back action
//                  (GetBackDown / GetBackUp), InputString (the text typed since the last
//                  frame, UTF-8)
//   TouchSource  — what a platform implements: one Poll per frame that reports where the
//                  pointer is, whether it is down, and which keys are held (the window maps the
//                  mouse onto it; ScriptedTouches in engine/scripted_touches.h drives tests and
//                  bots)
//   InputFrame   — the report of one poll
//   InputSystem  — the scene system that polls its source at the start of every frame and turns
//                  successive pointer states into touch phases
//
// Attach input to a scene with Input::Install(scene, source); the source is not owned and must
// outlive the scene's frames (or be replaced or uninstalled first). A scene without an
// installed source has no touches and no keys.
//
// Touch phases, from one poll to the next:
//   pointer went down            -> Began (delta zero)
//   held and moved               -> Moved (delta = the move since the last frame)
//   held, not moved              -> Stationary
//   released                     -> Ended, at the last held position
//   the source reports a cancel  -> Canceled, at the last held position; a pointer that stays
//                                   down afterwards is ignored until it is released
// A touch that Ended or was Canceled is gone the frame after. Positions are screen pixels with
// the origin at the bottom-left corner and y up. There is one pointer, so fingerId is always 0.
//
// Polling and reading allocate nothing.

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/scene.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A default Touch is no touch at all: it begins nothing.
struct Touch {
  int fingerId = -1;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Canceled;
};

// Escape doubles as the system back key: the Android and browser back buttons arrive as Escape,
// and the back action that menus follow is read from it.
// clang-format off
enum class Key : uint8_t {
  Escape, Return, Space, Backspace, Tab, LeftShift, LeftControl,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on
inline constexpr int kKeyCount = static_cast<int>(Key::F12) + 1;
using KeySet = std::bitset<kKeyCount>;

struct InputFrame {
  bool pointerDown = false;
  Vector2 pointerPosition{0, 0};
  // The platform took the touch away (an incoming call, a system gesture).
  bool cancel = false;
  KeySet keysHeld;
  // Event-driven sources also report the edges they saw since the last poll, so a key pressed
  // and released between two polls still reads as down and up in one frame. Sources that only
  // know the present state leave them empty.
  KeySet keysPressed;
  KeySet keysReleased;
  // Characters typed since the last poll, UTF-8, in order; control keys are not in it.
  std::string typed;
};

class TouchSource {
 public:
  virtual ~TouchSource() = default;
  // Fills a frame that starts out as a default InputFrame.
  virtual void Poll(InputFrame& out) = 0;
};

class InputSystem : public SceneSystem {
 public:
  explicit InputSystem(TouchSource* source = nullptr) : source_(source) {}

  TouchSource* Source() const { return source_; }
  void SetSource(TouchSource* source) { source_ = source; }

  void BeginFrame(Scene& scene) override;

 private:
  TouchSource* source_;
  InputFrame frame_;
};

class Input {
 public:
  static int TouchCount();
  // The touch at index; a default Touch when there is none at that index.
  static Touch GetTouch(int index);

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);  // went down this frame
  static bool GetKeyUp(Key key);    // went up this frame
  // What was typed since the last frame (UTF-8, no control characters); valid until the next.
  static std::string_view InputString();

  // The back action: the Escape key, where every platform's back button arrives. Menus act on
  // its release, as a phone's back button does. Code asks for the action rather than the key,
  // so the mapping stays in one place.
  static bool GetBackDown();
  static bool GetBackUp();

  // Polls source at the start of each frame of scene; installing again swaps the source.
  static void Install(Scene& scene, TouchSource& source);
  // Stops polling; the current touch and held keys are dropped at once.
  static void Uninstall(Scene& scene);
};

}  // namespace Engine
