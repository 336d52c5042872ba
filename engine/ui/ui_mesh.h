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

#include <cstdint>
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
    vertices_.clear();
    indices_.clear();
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
    vertices_.push_back(UIVertex{position, uv, color, source_});
    return static_cast<uint32_t>(vertices_.size() - 1);
  }

  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (batches_.empty()) Open(nullptr, -1);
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

  // Corners counter-clockwise from the bottom-left, with their texture coordinates.
  void AddCorners(const Vector2 (&positions)[4], const Vector2 (&uvs)[4], const Color& color) {
    if (batches_.empty()) Open(nullptr, -1);
    const auto first = static_cast<uint32_t>(vertices_.size());
    // One element at a time: a range insert copies through memcpy, a call per quad in the
    // browser's build.
    for (int i = 0; i < 4; ++i) vertices_.push_back(UIVertex{positions[i], uvs[i], color, source_});
    for (const uint32_t corner : {0u, 1u, 2u, 2u, 3u, 0u}) indices_.push_back(first + corner);
    batches_.back().indexCount += 6;
  }

  const std::vector<UIVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<UIBatch>& Batches() const { return batches_; }

 private:
  UIBatch& Run() {
    // A run left empty by a graphic that wrote nothing (an invisible touch area) goes, so the
    // graphics on either side of it may still share the run before it.
    if (batches_.size() > 1 && batches_.back().indexCount == 0) batches_.pop_back();
    if (batches_.empty()) Open(nullptr, -1);
    return batches_.back();
  }
  void Open(const Texture* texture, int page) {
    // A run left empty by a graphic that wrote nothing is taken over rather than kept.
    if (!batches_.empty() && batches_.back().indexCount == 0) {
      batches_.back().texture = texture;
      batches_.back().fontPage = page;
      return;
    }
    batches_.push_back(UIBatch{texture, page, static_cast<uint32_t>(indices_.size()), 0});
  }

  UISource source_ = UISource::Plain;
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UIBatch> batches_;
};

}  // namespace Engine
