/*
 * Opens the GLFW window with its OpenGL ES context and turns GLFW's callbacks into calls on the
 * window's input and on the owner's hooks. Each callback finds its Window through the user pointer
 * kept on the GLFW handle, so that pointer is set before any callback is installed. Focus,
 * minimised state and framebuffer size are stored before the matching hook runs, so a hook that
 * asks the window sees the new state. A count of open windows decides when GLFW starts and stops.
 * In the browser, mouse, focus and size events come from StartWebEvents instead.
 */
#include "engine/window/window.h"

#include <algorithm>
#include <cmath>

#include <GLFW/glfw3.h>

#include "engine/log.h"
#include "engine/web/web_platform.h"

namespace Engine {
namespace {

// GLFW is process-wide: the first window initialises it, the last one closing terminates it.
int g_openWindows = 0;

void OnGlfwError(int code, const char* description) {
  Log::Warning("GLFW error " + std::to_string(code) + ": " + (description ? description : ""));
}

}  // namespace

// Letters, digits and function keys map by their offset, which needs Key to number each of these
// groups consecutively, as GLFW does: GLFW_KEY_C is two past GLFW_KEY_A, so it gives Key::A plus
// 2. When the result is false, out is left as it was.
bool KeyFromGlfw(int glfwKey, Key& out) {
  if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) {
    out = static_cast<Key>(static_cast<int>(Key::A) + (glfwKey - GLFW_KEY_A));
    return true;
  }
  if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) {
    out = static_cast<Key>(static_cast<int>(Key::Alpha0) + (glfwKey - GLFW_KEY_0));
    return true;
  }
  if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) {
    out = static_cast<Key>(static_cast<int>(Key::F1) + (glfwKey - GLFW_KEY_F1));
    return true;
  }
  switch (glfwKey) {
    case GLFW_KEY_ESCAPE:
      out = Key::Escape;
      return true;
    case GLFW_KEY_ENTER:
      out = Key::Return;
      return true;
    case GLFW_KEY_SPACE:
      out = Key::Space;
      return true;
    case GLFW_KEY_BACKSPACE:
      out = Key::Backspace;
      return true;
    case GLFW_KEY_TAB:
      out = Key::Tab;
      return true;
    case GLFW_KEY_LEFT_SHIFT:
      out = Key::LeftShift;
      return true;
    case GLFW_KEY_LEFT_CONTROL:
      out = Key::LeftControl;
      return true;
    case GLFW_KEY_LEFT:
      out = Key::LeftArrow;
      return true;
    case GLFW_KEY_RIGHT:
      out = Key::RightArrow;
      return true;
    case GLFW_KEY_UP:
      out = Key::UpArrow;
      return true;
    case GLFW_KEY_DOWN:
      out = Key::DownArrow;
      return true;
    default:
      return false;
  }
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  // GLFW allows this call before glfwInit, so a failure to start is logged too.
  glfwSetErrorCallback(OnGlfwError);
  if (g_openWindows == 0 && !glfwInit()) {
    error = "cannot start GLFW (is there a display? DISPLAY or WAYLAND_DISPLAY must be set)";
    return nullptr;
  }
  glfwDefaultWindowHints();
  // GL ES 3 through EGL: what phones and WebGL 2 give us, and what Mesa gives under Xvfb.
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);

  std::unique_ptr<Window> window(new Window());
  // GLFW rejects a width or height below 1.
  window->handle_ = glfwCreateWindow(std::max(1, options.width), std::max(1, options.height),
                                     options.title.c_str(), nullptr, nullptr);
  if (!window->handle_) {
    // This window was not counted and its destructor returns early on the null handle, so GLFW is
    // shut down here when no other window uses it.
    if (g_openWindows == 0) glfwTerminate();
    error = "cannot open a window with an OpenGL ES 3 context";
    return nullptr;
  }
  ++g_openWindows;
  GLFWwindow* h = window->handle_;
  glfwMakeContextCurrent(h);
  // The swap interval belongs to the current context, so the context is made current first.
  glfwSwapInterval(options.swapInterval);
  glfwSetWindowUserPointer(h, window.get());
  window->visible_ = options.visible;
  // A window opened hidden cannot take the keyboard, so it starts as focused.
  window->focused_ = glfwGetWindowAttrib(h, GLFW_FOCUSED) == GLFW_TRUE || !options.visible;

  // Reads the first sizes. The caller has had no chance to set onResize yet, so it must read them
  // from the getters.
  window->OnSizes();

  glfwSetKeyCallback(h, [](GLFWwindow* w, int glfwKey, int, int action, int) {
    Key key;
    // Repeats are dropped, so a held key gives one press and one release.
    if (action != GLFW_REPEAT && KeyFromGlfw(glfwKey, key)) From(w)->input_.OnKey(key, action == GLFW_PRESS);
  });
  glfwSetCharCallback(h, [](GLFWwindow* w, unsigned int codepoint) {
    From(w)->input_.OnCharacter(static_cast<char32_t>(codepoint));
  });
#ifdef __EMSCRIPTEN__
  // Returns before the GLFW mouse, focus and size callbacks below are installed, so a click is not
  // reported twice.
  window->StartWebEvents();
  return window;
#endif
  glfwSetMouseButtonCallback(h, [](GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    // The button callback carries no position, so the cursor is asked for it.
    glfwGetCursorPos(w, &x, &y);
    From(w)->input_.OnMouseButton(action == GLFW_PRESS, x, y);
  });
  glfwSetCursorPosCallback(h, [](GLFWwindow* w, double x, double y) { From(w)->input_.OnCursor(x, y); });
  glfwSetWindowFocusCallback(h, [](GLFWwindow* w, int focused) { From(w)->OnFocus(focused == GLFW_TRUE); });
  glfwSetWindowIconifyCallback(
      h, [](GLFWwindow* w, int iconified) { From(w)->OnIconify(iconified == GLFW_TRUE); });
  glfwSetFramebufferSizeCallback(h, [](GLFWwindow* w, int, int) { From(w)->OnSizes(); });
  glfwSetWindowSizeCallback(h, [](GLFWwindow* w, int, int) { From(w)->OnSizes(); });
  return window;
}

Window::~Window() {
  if (!handle_) return;
  glfwDestroyWindow(handle_);
  // The window goes before the count drops, since glfwTerminate must come last.
  if (--g_openWindows == 0) glfwTerminate();
}

Window* Window::From(GLFWwindow* handle) {
  return static_cast<Window*>(glfwGetWindowUserPointer(handle));
}

bool Window::ShouldClose() const {
  return glfwWindowShouldClose(handle_) == GLFW_TRUE;
}
void Window::RequestClose() {
  glfwSetWindowShouldClose(handle_, GLFW_TRUE);
}
void Window::PollEvents() {
  glfwPollEvents();
#ifdef __EMSCRIPTEN__
  // The browser's back button is the back key, pressed and released.
  for (int n = Web::TakeBackPresses(); n > 0; --n) {
    input_.OnKey(Key::Escape, true);
    input_.OnKey(Key::Escape, false);
  }
#endif
}
void Window::WaitEvents(double timeoutSeconds) {
  glfwWaitEventsTimeout(timeoutSeconds);
}
void Window::SwapBuffers() {
  glfwSwapBuffers(handle_);
}

void Window::OnFocus(bool focused) {
  focused_ = focused;
  input_.OnFocus(focused);
  if (onFocus) onFocus(focused);
}

void Window::OnIconify(bool iconified) {
  // Repeated reports of the same state stop here, so onPause fires once per change.
  if (iconified == iconified_) return;
  iconified_ = iconified;
  if (onPause) onPause(iconified);
}

void Window::OnSizes() {
#ifdef __EMSCRIPTEN__
  OnWebSizes();
  return;
#endif
  int windowWidth = 0, windowHeight = 0;
  glfwGetWindowSize(handle_, &windowWidth, &windowHeight);
  const int oldWidth = fbWidth_, oldHeight = fbHeight_;
  glfwGetFramebufferSize(handle_, &fbWidth_, &fbHeight_);
  input_.SetSizes(windowWidth, windowHeight, fbWidth_, fbHeight_);
  const bool changed = fbWidth_ != oldWidth || fbHeight_ != oldHeight;
  // A size of zero is stored, which makes Drawable() false, but not announced: going from 540 by
  // 960 to 0 by 0 and back calls onResize once, on the return.
  if (changed && onResize && fbWidth_ > 0 && fbHeight_ > 0) onResize(fbWidth_, fbHeight_);
}

}  // namespace Engine
