#pragma once
// NullRenderBackend: draws nothing and counts what a GPU backend would draw, for the headless
// runner and the tests: one draw call per batch, plus one for the sky box when the frame has
// one, as the OpenGL ES backend draws it; one UI draw call per run of the UI mesh that has
// triangles.

#include "engine/render/render_backend.h"

namespace Engine {

class NullRenderBackend final : public RenderBackend {
 public:
  void BeginFrame(const FrameView& frame) override;
  void Draw(const DrawBatch& batch) override;
  void DrawUI(const UIMesh& mesh, Font* font) override;
  void EndFrame() override;
  RenderStats LastFrameStats() const override { return last_; }

  int FramesDrawn() const { return frames_; }
  // The view of the last frame begun, for tests that check what the frame was lit and fogged
  // with; its pointers are only meaningful while the scene's assets live.
  const FrameView& LastFrame() const { return frame_; }

 private:
  FrameView frame_;
  RenderStats current_;
  RenderStats last_;
  int frames_ = 0;
};

}  // namespace Engine
