/*
 * Counts a frame's draw calls, batches and instances in current_ between BeginFrame and EndFrame,
 * then publishes them as last_.
 */
#include "engine/render/null_render_backend.h"

#include "engine/ui/ui_mesh.h"

namespace Engine {

void NullRenderBackend::BeginFrame(const FrameView& frame) {
  frame_ = frame;
  current_ = {};
  if (frame.skybox) ++current_.drawCalls;
}

void NullRenderBackend::Draw(const DrawBatch& batch) {
  // A batch without instances adds neither a draw call nor a batch.
  if (batch.instances.empty()) return;
  ++current_.drawCalls;
  ++current_.batches;
  current_.instances += static_cast<int>(batch.instances.size());
}

void NullRenderBackend::DrawUI(const UIMesh& mesh, Font* /*font*/) {
  for (const UIBatch& run : mesh.Batches()) {
    if (run.indexCount == 0) continue;
    ++current_.drawCalls;
    ++current_.uiDrawCalls;
  }
}

void NullRenderBackend::EndFrame() {
  // Copied only here, so LastFrameStats() keeps the finished frame's numbers while the next is
  // being counted.
  last_ = current_;
  ++frames_;
}

}  // namespace Engine
