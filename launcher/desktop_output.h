#pragma once
// DesktopOutput: what the desktop game shows itself through: the window and its OpenGL ES 3
// renderer, opened together because the renderer needs the window's context.
//
//   DesktopOutput::Open(options, error) — both, or null with the reason (and the way out)
//   Attach(scene)                       — the scene draws into the window, its Screen is the
//                                          window's size, and it hears focus and pause
//   Detach()                            — before that scene is destroyed
//   Present()                           — shows the frame and pumps the window's events
//   Screenshot(path, error)             — the frame just drawn, as a PNG (call before Present)

#include <memory>
#include <string>

#include "engine/render/gles/gles_backend.h"
#include "engine/scene.h"
#include "engine/window/window.h"

namespace Launcher {

class DesktopOutput {
 public:
  static std::unique_ptr<DesktopOutput> Open(const Engine::WindowOptions& options, std::string& error);
  ~DesktopOutput();

  Engine::Window& Window() { return *window_; }
  Engine::RenderBackend& Backend() { return *backend_; }

  void Attach(Engine::Scene& scene);
  // Before the attached scene goes: the window stops calling into it.
  void Detach();
  void Present();
  [[nodiscard]] bool Screenshot(const std::string& path, std::string& error) const;

 private:
  DesktopOutput() = default;

  std::unique_ptr<Engine::Window> window_;
  std::unique_ptr<Engine::GlesRenderBackend> backend_;
};

}  // namespace Launcher
