#pragma once
// WindowInput: what the window's events mean as touches and keys, kept apart from GLFW so the
// mapping can be tested without a display.
//
//   SetSizes(window, framebuffer) — the two sizes; on high-density screens they differ
//   OnMouseButton / OnCursor      — the left button and the cursor, in window coordinates
//                                   (origin top-left, y down), become the first touch in
//                                   framebuffer pixels (origin bottom-left, y up)
//   OnKey                         — an engine key went down or up
//   OnCharacter                   — a character was typed (the text, not the key: a layout's
//                                   letters, dead keys and input methods are the system's)
//   OnFocus                       — losing the focus cancels a held touch and lets go of every
//                                   held key: the release would happen in another window
//   OnCancel                      — the system took the touch away (a browser's touchcancel)
//   Poll                          — the TouchSource side: the state, plus the edges and the
//                                   cancel seen since the last poll (then forgotten)

#include <string>

#include "engine/input.h"

namespace Engine {

class WindowInput : public TouchSource {
 public:
  void SetSizes(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);
  void OnMouseButton(bool down, double x, double y);
  void OnCursor(double x, double y);
  void OnKey(Key key, bool down);
  void OnCharacter(char32_t character);
  void OnFocus(bool focused);
  void OnCancel();

  void Poll(InputFrame& out) override;

 private:
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  int fbWidth_ = 0;
  int fbHeight_ = 0;
  bool pointerDown_ = false;
  bool cancelPending_ = false;
  Vector2 pointer_{0, 0};  // framebuffer pixels, y up
  KeySet keysHeld_;
  KeySet keysPressed_;
  KeySet keysReleased_;
  std::string typed_;  // UTF-8, since the last poll
};

}  // namespace Engine
