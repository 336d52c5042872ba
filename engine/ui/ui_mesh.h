#pragma once
// The vertices the UI draws in one frame: positions in screen pixels (origin bottom-left, y up),
// texture coordinates and colours, with triangles grouped into runs of one texture.
//
//   BeginGraphic(texture) — the following triangles use texture (nullptr: plain colour); a
//                           graphic with the same texture as the one before joins its run, so
//                           a GPU backend draws each run with one call
//   AddVertex / AddTriangle / AddQuad — what graphics write
//   Clear()               — empties the mesh and keeps its memory, so a laid-out UI rebuilt
//                           every frame allocates nothing
//
// Runs keep the order graphics were written in (hierarchy order): only neighbours merge.

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace Engine {

class Texture;

struct UIVertex {
  Vector2 position{0, 0};
  Vector2 uv{0, 0};
  Color color;
};

struct UIBatch {
  const Texture* texture = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class UIMesh {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
  }

  void BeginGraphic(const Texture* texture) {
    if (!batches_.empty() && batches_.back().texture == texture) return;
    // A run left empty by a graphic that wrote nothing (an invisible touch area) is dropped, so
    // the pictures on either side of it still share one run when they share a texture.
    if (!batches_.empty() && batches_.back().indexCount == 0) batches_.pop_back();
    if (!batches_.empty() && batches_.back().texture == texture) return;
    batches_.push_back(UIBatch{texture, static_cast<uint32_t>(indices_.size()), 0});
  }

  uint32_t AddVertex(Vector2 position, Vector2 uv, const Color& color) {
    vertices_.push_back(UIVertex{position, uv, color});
    return static_cast<uint32_t>(vertices_.size() - 1);
  }

  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (batches_.empty()) BeginGraphic(nullptr);
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    batches_.back().indexCount += 3;
  }

  // Corners counter-clockwise from the bottom-left.
  void AddQuad(uint32_t bottomLeft, uint32_t bottomRight, uint32_t topRight, uint32_t topLeft) {
    AddTriangle(bottomLeft, bottomRight, topRight);
    AddTriangle(topRight, topLeft, bottomLeft);
  }

  const std::vector<UIVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<UIBatch>& Batches() const { return batches_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UIBatch> batches_;
};

}  // namespace Engine
