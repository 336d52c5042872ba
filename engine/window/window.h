#pragma once
// Window: the desktop game's one window, through GLFW, with an OpenGL ES 3 context.
//
//   Window::Open(options, error) — the window and its current context, or null with the reason
//                                  (no display, no GL ES 3)
//   Touches()                    — the mouse as the first touch, keys as keys (a TouchSource)
//   PollEvents / WaitEvents      — pumps the platform's events; callbacks fire from inside
//   SwapBuffers                  — shows the frame just drawn
//   FramebufferWidth / Height    — the drawable size in pixels (what Screen reports)
//   Drawable()                   — false while minimised or hidden: the game stops drawing
//   Focused()                    — whether the window has the keyboard
//   onFocus / onPause / onResize — what the application's hooks need to hear
//
// A touch screen arrives as the mouse: the display server emulates the pointer from the first
// touch. WindowInput (window_input.h) turns the events into touches and keys. The back key is
// Escape: it reaches the menus as the back action and never closes the window, which closes
// from its close button only.

#include <functional>
#include <memory>
#include <string>

#include "engine/input.h"
#include "engine/window/window_input.h"

struct GLFWwindow;

namespace Engine {

struct WindowOptions {
  // Portrait 9:16 by default, small enough for a laptop screen.
  int width = 540;
  int height = 960;
  std::string title = "Tiltcrush";
  bool visible = true;
  // 1: wait for the display's refresh; 0: never (benchmarks). The frame pacer sleeps either way
  // when the display does not hold the swap back.
  int swapInterval = 1;
};

class Window {
 public:
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  TouchSource& Touches() { return input_; }

  bool ShouldClose() const;
  void RequestClose();
  void PollEvents();
  // Blocks until an event or the timeout: how a minimised game idles without spinning.
  void WaitEvents(double timeoutSeconds);
  void SwapBuffers();

  int FramebufferWidth() const { return fbWidth_; }
  int FramebufferHeight() const { return fbHeight_; }
  bool Drawable() const { return !iconified_ && visible_ && fbWidth_ > 0 && fbHeight_ > 0; }
  bool Focused() const { return focused_; }

  std::function<void(bool focused)> onFocus;
  std::function<void(bool paused)> onPause;
  std::function<void(int width, int height)> onResize;

 private:
  Window() = default;
  static Window* From(GLFWwindow* handle);
  void OnFocus(bool focused);
  void OnIconify(bool iconified);
  void OnSizes();
  // The browser's touches, mouse, focus, visibility and size (web_events.cpp): its GLFW has no
  // touches and no high-density canvas.
  void StartWebEvents();
  void OnWebSizes();

  GLFWwindow* handle_ = nullptr;
  WindowInput input_;
  int fbWidth_ = 0;
  int fbHeight_ = 0;
  bool iconified_ = false;
  bool visible_ = true;
  bool focused_ = true;
  int webTouch_ = -1;  // the browser's identifier of the touch the game follows; -1: none
};

// The GLFW key code's engine key, or false when the game has no use for it.
bool KeyFromGlfw(int glfwKey, Key& out);

}  // namespace Engine
