#pragma once
// The hidden window and GL ES backend the GL suites draw into. Without a display a suite skips,
// unless TILTCRUSH_REQUIRE_GL says this run must have OpenGL ES 3 (the ctest under a virtual
// display): then it fails, so a broken context cannot pass as skipped.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "engine/png_file.h"
#include "engine/render/gles/gles_backend.h"
#include "engine/window/window.h"

namespace TestSupport {

struct GlContext {
  std::unique_ptr<Engine::Window> window;
  std::unique_ptr<Engine::GlesRenderBackend> backend;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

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

  // The frame just drawn, for Pixel and KeepArtefact.
  void ReadBack() { ASSERT_TRUE(backend->ReadPixels(width, height, pixels)); }

  // RGBA of a pixel of the last read-back frame, y up as screen rects are.
  const uint8_t* Pixel(int x, int y) const {
    const auto row = static_cast<std::size_t>(height - 1 - y);
    return &pixels[(row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  }

  // Writes the last read-back frame into the artefact folder the ctest names, if any.
  void KeepArtefact(const std::string& name) const {
    const char* folder = std::getenv("TILTCRUSH_ARTIFACTS");
    if (!folder) return;
    std::error_code ignored;  // a folder that cannot be made shows as the write's failure
    std::filesystem::create_directories(folder, ignored);
    Engine::RgbaImage image{width, height, pixels};
    std::string error;
    EXPECT_TRUE(Engine::WritePng(std::string(folder) + "/" + name, image, error)) << error;
  }

  void Close() {
    backend.reset();
    window.reset();
  }
};

}  // namespace TestSupport
