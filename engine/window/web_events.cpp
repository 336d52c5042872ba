// The window's events in the browser. Emscripten's GLFW sees the mouse but not touches, and
// knows nothing of high-density screens, so the page's own events feed the window's input:
// the first finger down is the game's touch until it lifts (other fingers are ignored), the
// mouse is the same touch on a desktop browser, and the canvas is drawn at devicePixelRatio.
#include "engine/window/window.h"

#ifdef __EMSCRIPTEN__
#include <cmath>

#include <emscripten/html5.h>

#include "engine/web/web_platform.h"

namespace Engine {
namespace {

constexpr const char* kCanvas = "#canvas";

Window* WindowOf(void* userData) {
  return static_cast<Window*>(userData);
}

}  // namespace

// Registers the page's event handlers with this window as their user data, so the window must stay
// alive and at the same address while events can arrive. The lambdas capture nothing, because
// Emscripten takes plain function pointers.
void Window::StartWebEvents() {
  Web::WatchBrowserBack();
  const auto touch = [](int type, const EmscriptenTouchEvent* e, void* data) -> EM_BOOL {
    Window& w = *WindowOf(data);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      // The event also lists fingers that did not move or lift; only the changed ones concern it.
      if (!t.isChanged) continue;
      const auto id = static_cast<int>(t.identifier);
      // Canvas-relative CSS pixels, the same units as the window size that OnWebSizes gives to
      // SetSizes.
      const auto x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        // While one finger is followed, a second one's start is passed over here, and its moves
        // and lift fail the identifier test below.
        if (w.webTouch_ >= 0) continue;
        w.webTouch_ = id;
        w.input_.OnMouseButton(true, x, y);
      } else if (id == w.webTouch_) {
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
          w.input_.OnCursor(x, y);
        } else {
          // Cleared for a lift and a cancel alike, so the next finger down can be followed. A
          // cancel is reported apart from a release, since the player did not lift the finger.
          w.webTouch_ = -1;
          if (type == EMSCRIPTEN_EVENT_TOUCHEND)
            w.input_.OnMouseButton(false, x, y);
          else
            w.input_.OnCancel();
        }
      }
    }
    // Handled: no scrolling, zooming, or mouse events made up from the touch afterwards.
    return EM_TRUE;
  };
  emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, touch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, touch);
  emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, touch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, touch);

  const auto mouse = [](int type, const EmscriptenMouseEvent* e, void* data) -> EM_BOOL {
    Window& w = *WindowOf(data);
    // The button field has meaning only for presses and releases, so moves pass whatever it holds.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const auto x = static_cast<double>(e->targetX), y = static_cast<double>(e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
      w.input_.OnMouseButton(true, x, y);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
      w.input_.OnMouseButton(false, x, y);
    else
      w.input_.OnCursor(x, y);
    return EM_TRUE;
  };
  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, mouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, mouse);
  emscripten_set_mouseup_callback(kCanvas, this, EM_FALSE, mouse);

  const auto focus = [](int type, const EmscriptenFocusEvent*, void* data) -> EM_BOOL {
    WindowOf(data)->OnFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
  };
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, focus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, focus);

  emscripten_set_visibilitychange_callback(
      this, EM_FALSE, [](int, const EmscriptenVisibilityChangeEvent* e, void* data) -> EM_BOOL {
        // A hidden tab counts as minimised: Drawable() turns false and onPause hears of it.
        WindowOf(data)->OnIconify(e->hidden == EM_TRUE);
        return EM_FALSE;
      });
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                 [](int, const EmscriptenUiEvent*, void* data) -> EM_BOOL {
                                   WindowOf(data)->OnWebSizes();
                                   return EM_FALSE;
                                 });
}

// Sizes the canvas's pixel buffer as its CSS size times the device pixel ratio: 360 by 640 at
// ratio 3 gives 1080 by 1920. Runs once while the window opens, through OnSizes, and then on each
// browser resize.
void Window::OnWebSizes() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int oldWidth = fbWidth_, oldHeight = fbHeight_;
  fbWidth_ = static_cast<int>(std::lround(cssWidth * ratio));
  fbHeight_ = static_cast<int>(std::lround(cssHeight * ratio));
  // Setting a canvas's size clears it even when the size is the same, so it is set only on a
  // change.
  if (fbWidth_ != oldWidth || fbHeight_ != oldHeight)
    emscripten_set_canvas_element_size(kCanvas, fbWidth_, fbHeight_);
  // Passed on even when the pixel size stands still, because the CSS size may have changed alone:
  // 800 wide at ratio 1 and 400 wide at ratio 2 are both 800 pixels.
  input_.SetSizes(static_cast<int>(std::lround(cssWidth)), static_cast<int>(std::lround(cssHeight)), fbWidth_,
                  fbHeight_);
  const bool changed = fbWidth_ != oldWidth || fbHeight_ != oldHeight;
  if (changed && onResize && fbWidth_ > 0 && fbHeight_ > 0) onResize(fbWidth_, fbHeight_);
}

}  // namespace Engine
#endif
