#pragma once
// The hidden window and GL ES backend the GL suites draw into. Without a display a suite skips,
// unless TILTCRUSH_REQUIRE_GL says this run must have OpenGL ES 3 (the ctest under a virtual
// display): then it fails, so a broken context cannot pass as skipped.

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/gles/gles_backend.h"
#include "engine/window/window.h"

namespace TestSupport {

struct GlContext {
  std::unique_ptr<Engine::Window> window;
  std::unique_ptr<Engine::GlesRenderBackend> backend;
  int width = 0;
  int height = 0;

  // From SetUp; the fixture returns at once when the test was skipped or failed.
  void Open(int requestedWidth, int requestedHeight) {
    const bool required = std::getenv("TILTCRUSH_REQUIRE_GL") != nullptr;
    Engine::WindowOptions options;
    options.width = requestedWidth;
    options.height = requestedHeight;
    options.visible = false;
    std::string error;
    window = Engine::Window::Open(options, error);
    if (!window) {
      if (required) FAIL() << error << ", and this run requires OpenGL ES 3";
      GTEST_SKIP() << error;
    }
    width = window->FramebufferWidth();
    height = window->FramebufferHeight();
    backend = std::make_unique<Engine::GlesRenderBackend>();
    ASSERT_TRUE(backend->Ok()) << backend->Error();
  }

  void Close() {
    backend.reset();
    window.reset();
  }
};

}  // namespace TestSupport
