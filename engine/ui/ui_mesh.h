#pragma once
// The vertices the UI draws in one frame: positions in screen pixels (origin bottom-left, y up),
// texture coordinates and colours, with triangles grouped into runs a GPU backend draws with
// one call each.
//
//   BeginGraphic(texture) — the following vertices sample texture (nullptr: plain colour)
//   BeginGlyphs(page)     — the following vertices sample a page of the font atlas as coverage
//   AddVertex / AddTriangle / AddQuad — what graphics write
//   AddCorners            — a quad's four vertices and two triangles at once (labels write one
//                           per glyph, outline and shadow, every frame)
//   Clear()               — empties the mesh and keeps its memory, so a laid-out UI rebuilt
//                           every frame allocates nothing
//
// A run binds at most one texture and one font page at once, and each vertex says which of the
// two it samples (UIVertex::source). So a graphic joins the run before it unless it needs a
// different texture or page than the run already holds: plain colour joins anything, and a
// label over a panel over a label stays one draw. Runs keep the order graphics were written in
// (hierarchy order): only neighbours merge.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math.h"

namespace Engine {

class Texture;

// What a vertex samples: nothing (white), the run's texture, or the run's font page as alpha.
enum class UISource : uint32_t { Plain = 0, Texture = 1, Glyphs = 2 };

struct UIVertex {
  Vector2 position{0, 0};
  Vector2 uv{0, 0};
  Color color;
  UISource source = UISource::Plain;
};

struct UIBatch {
  const Texture* texture = nullptr;  // nullptr: none bound
  int fontPage = -1;                 // -1: none bound
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class UIMesh {
 public:
  void Clear() {
    vertexCount_ = 0;
    indexCount_ = 0;
    batches_.clear();
    source_ = UISource::Plain;
  }

  void BeginGraphic(const Texture* texture) {
    source_ = texture ? UISource::Texture : UISource::Plain;
    if (!texture) {
      if (batches_.empty()) Open(nullptr, -1);
      return;
    }
    UIBatch& run = Run();
    if (run.texture == texture) return;
    if (!run.texture || run.indexCount == 0) {
      run.texture = texture;
      return;
    }
    Open(texture, -1);
  }

  void BeginGlyphs(int page) {
    source_ = UISource::Glyphs;
    UIBatch& run = Run();
    if (run.fontPage == page) return;
    if (run.fontPage < 0 || run.indexCount == 0) {
      run.fontPage = page;
      return;
    }
    Open(nullptr, page);
  }

  uint32_t AddVertex(Vector2 position, Vector2 uv, const Color& color) {
    if (vertexCount_ == vertices_.size()) Grow(vertices_, vertexCount_ + 1);
    vertices_[vertexCount_] = UIVertex{position, uv, color, source_};
    return static_cast<uint32_t>(vertexCount_++);
  }

  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (batches_.empty()) Open(nullptr, -1);
    if (indexCount_ + 3 > indices_.size()) Grow(indices_, indexCount_ + 3);
    uint32_t* out = indices_.data() + indexCount_;
    out[0] = a;
    out[1] = b;
    out[2] = c;
    indexCount_ += 3;
    batches_.back().indexCount += 3;
  }

  // Corners counter-clockwise from the bottom-left.
  void AddQuad(uint32_t bottomLeft, uint32_t bottomRight, uint32_t topRight, uint32_t topLeft) {
    AddTriangle(bottomLeft, bottomRight, topRight);
    AddTriangle(topRight, topLeft, bottomLeft);
  }

  // Corners counter-clockwise from the bottom-left, with their texture coordinates.
  void AddCorners(const Vector2 (&positions)[4], const Vector2 (&uvs)[4], const Color& color) {
    if (batches_.empty()) Open(nullptr, -1);
    MakeRoom(4, 6);
    const auto first = static_cast<uint32_t>(vertexCount_);
    UIVertex* corner = vertices_.data() + vertexCount_;
    for (int i = 0; i < 4; ++i) corner[i] = UIVertex{positions[i], uvs[i], color, source_};
    uint32_t* out = indices_.data() + indexCount_;
    out[0] = first;
    out[1] = first + 1;
    out[2] = first + 2;
    out[3] = first + 2;
    out[4] = first + 3;
    out[5] = first;
    vertexCount_ += 4;
    indexCount_ += 6;
    batches_.back().indexCount += 6;
  }

  std::span<const UIVertex> Vertices() const { return {vertices_.data(), vertexCount_}; }
  std::span<const uint32_t> Indices() const { return {indices_.data(), indexCount_}; }
  const std::vector<UIBatch>& Batches() const { return batches_; }

 private:
  UIBatch& Run() {
    // A run left empty by a graphic that wrote nothing (an invisible touch area) goes, so the
    // graphics on either side of it may still share the run before it.
    if (batches_.size() > 1 && batches_.back().indexCount == 0) batches_.pop_back();
    if (batches_.empty()) Open(nullptr, -1);
    return batches_.back();
  }
  // The lists are kept at their largest size and filled from the front: a label writes its
  // quads with one check for room each rather than one per vertex and index (a call per element
  // in the browser's build).
  void MakeRoom(std::size_t vertices, std::size_t indices) {
    if (vertexCount_ + vertices > vertices_.size()) Grow(vertices_, vertexCount_ + vertices);
    if (indexCount_ + indices > indices_.size()) Grow(indices_, indexCount_ + indices);
  }
  template <class List>
  static void Grow(List& list, std::size_t atLeast) {
    list.resize(std::max(atLeast, 2 * list.size()));
  }
  void Open(const Texture* texture, int page) {
    // A run left empty by a graphic that wrote nothing is taken over rather than kept.
    if (!batches_.empty() && batches_.back().indexCount == 0) {
      batches_.back().texture = texture;
      batches_.back().fontPage = page;
      return;
    }
    batches_.push_back(UIBatch{texture, page, static_cast<uint32_t>(indexCount_), 0});
  }

  UISource source_ = UISource::Plain;
  std::vector<UIVertex> vertices_;  // the first vertexCount_ are this frame's
  std::vector<uint32_t> indices_;   // the first indexCount_ are this frame's
  std::size_t vertexCount_ = 0;
  std::size_t indexCount_ = 0;
  std::vector<UIBatch> batches_;
};

}  // namespace Engine
