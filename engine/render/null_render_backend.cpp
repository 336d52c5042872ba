#include "engine/render/null_render_backend.h"

namespace Engine {

void NullRenderBackend::BeginFrame(const FrameView& frame) {
  frame_ = frame;
  current_ = {};
  if (frame.skybox) ++current_.drawCalls;
}

void NullRenderBackend::Draw(const DrawBatch& batch) {
  if (batch.instances.empty()) return;
  ++current_.drawCalls;
  ++current_.batches;
  current_.instances += static_cast<int>(batch.instances.size());
}

void NullRenderBackend::EndFrame() {
  last_ = current_;
  ++frames_;
}

}  // namespace Engine
