#include "launcher/desktop_output.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/png_file.h"
#include "engine/screen.h"

namespace Launcher {

namespace {

// A software GL driver (Mesa's llvmpipe, what a machine without a GPU draws with) bins every
// triangle of a frame into blocks it mallocs and frees once the frame is drawn. glibc gives the
// top of the heap back to the kernel whenever more than 128 KB lie free there, so each frame
// faulted all those pages in again: a third of a 1,000-character frame went to the kernel. The
// heap keeps what it freed instead, and grows in steps large enough for a frame's bins.
void KeepFreedHeap() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  // Setting the trim threshold fixes the mmap threshold too: blocks up to 32 MB come from the
  // heap, not from a mapping of their own that each free unmaps.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

}  // namespace

std::unique_ptr<DesktopOutput> DesktopOutput::Open(const Engine::WindowOptions& options, std::string& error) {
  KeepFreedHeap();
  std::unique_ptr<DesktopOutput> out(new DesktopOutput());
  out->window_ = Engine::Window::Open(options, error);
  if (!out->window_) {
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
