/*
 * Opens a window with its renderer, ties one scene to it through three callbacks, and then shows
 * or saves the drawn frames. The callbacks hold the scene by reference, so Detach has to clear
 * them while that scene still lives. Present pumps the events that can fire them, and so belongs
 * between Attach and Detach.
 */
#include "launcher/desktop_output.h"

#include "engine/png_file.h"
#include "engine/screen.h"

namespace Launcher {

std::unique_ptr<DesktopOutput> DesktopOutput::Open(const Engine::WindowOptions& options, std::string& error) {
  std::unique_ptr<DesktopOutput> out(new DesktopOutput());
  out->window_ = Engine::Window::Open(options, error);
  if (!out->window_) {
    // Adds the hint to the reason Window::Open left in error; a renderer failure below replaces
    // the text instead.
    error += "\ntiltcrush: without a display, use --headless";
    return nullptr;
  }
  out->backend_ = std::make_unique<Engine::GlesRenderBackend>();
  if (!out->backend_->Ok()) {
    error = "the OpenGL ES 3 renderer did not start: " + out->backend_->Error();
    return nullptr;
  }
  return out;
}

DesktopOutput::~DesktopOutput() {
  // The renderer frees its GL objects while the window's context still exists.
  backend_.reset();
  window_.reset();
}

void DesktopOutput::Attach(Engine::Scene& scene) {
  Engine::Window& w = *window_;
  Engine::Screen::SetResolution(w.FramebufferWidth(), w.FramebufferHeight());
  // SetResolution takes no scene, so this one is made current first for the new size to land on
  // it.
  w.onResize = [&scene](int width, int height) {
    scene.MakeCurrent();
    Engine::Screen::SetResolution(width, height);
  };
  w.onFocus = [&scene](bool focused) { scene.SetFocused(focused); };
  w.onPause = [&scene](bool paused) { scene.SetPaused(paused); };
}

void DesktopOutput::Detach() {
  window_->onResize = nullptr;
  window_->onFocus = nullptr;
  window_->onPause = nullptr;
}

void DesktopOutput::Present() {
  window_->SwapBuffers();
  window_->PollEvents();
}

bool DesktopOutput::Screenshot(const std::string& path, std::string& error) const {
  Engine::RgbaImage image;
  image.width = window_->FramebufferWidth();
  image.height = window_->FramebufferHeight();
  if (!backend_->ReadPixels(image.width, image.height, image.pixels)) {
    error = "cannot read the window's pixels";
    return false;
  }
  return Engine::WritePng(path, image, error);
}

}  // namespace Launcher
