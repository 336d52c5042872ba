#include "engine/window/window_input.h"

#include "engine/utf8.h"

namespace Engine {

void WindowInput::SetSizes(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight) {
  windowWidth_ = windowWidth;
  windowHeight_ = windowHeight;
  fbWidth_ = framebufferWidth;
  fbHeight_ = framebufferHeight;
}

void WindowInput::OnMouseButton(bool down, double x, double y) {
  // The press itself may come before any motion inside the window: it carries its own place.
  OnCursor(x, y);
  pointerDown_ = down;
}

void WindowInput::OnCursor(double x, double y) {
  const double sx = windowWidth_ > 0 ? static_cast<double>(fbWidth_) / windowWidth_ : 1.0;
  const double sy = windowHeight_ > 0 ? static_cast<double>(fbHeight_) / windowHeight_ : 1.0;
  pointer_ = Vector2(static_cast<float>(x * sx), static_cast<float>(fbHeight_ - y * sy));
}

void WindowInput::OnKey(Key key, bool down) {
  const auto bit = static_cast<std::size_t>(key);
  if (down) {
    keysHeld_.set(bit);
    keysPressed_.set(bit);
  } else {
    keysHeld_.reset(bit);
    keysReleased_.set(bit);
  }
}

void WindowInput::OnCharacter(char32_t character) {
  const auto code = static_cast<uint32_t>(character);
  if (code < 0x20 || code == 0x7F) return;
  AppendUtf8(typed_, character);
}

void WindowInput::OnFocus(bool focused) {
  if (focused) return;
  OnCancel();
  // Held keys are let go of, so none sticks; Escape silently, because its release is the back
  // action, which a player switching windows did not ask for.
  KeySet released = keysHeld_;
  released.reset(static_cast<std::size_t>(Key::Escape));
  keysReleased_ |= released;
  keysHeld_.reset();
}

void WindowInput::OnCancel() {
  if (!pointerDown_) return;
  pointerDown_ = false;
  cancelPending_ = true;
}

void WindowInput::Poll(InputFrame& out) {
  out.pointerDown = pointerDown_;
  out.pointerPosition = pointer_;
  out.cancel = cancelPending_;
  out.keysHeld = keysHeld_;
  out.keysPressed = keysPressed_;
  out.keysReleased = keysReleased_;
  out.typed.append(typed_);
  typed_.clear();
  cancelPending_ = false;
  keysPressed_.reset();
  keysReleased_.reset();
}

}  // namespace Engine
