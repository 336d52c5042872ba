#pragma once
// Texture: an RGBA8 image, as a data asset built from a recipe or filled by code.
//
//   Recipes (JSON "recipe"): "solid" (colors[0]), "gradient" (bottom colors[0] to top
//   colors[1]), "panorama" (an equirectangular sky: ground colors[0], horizon colors[1],
//   zenith colors[2]), "checker" (colors[0] and colors[1], `cells` squares a side), "disc"
//   (colors[0] inside a circle filling the image, softening to colors[1] at its rim and beyond:
//   a particle's puff), "rounded" (colors[0] inside a rectangle filling the image whose corners
//   are quarter circles of `radius` pixels, colors[1] outside, with a one-pixel soft edge: the
//   nine-slice sprite of panels and buttons, its border the radius).
//   Pixels() builds the image on first use; a GPU backend uploads it again whenever
//   Revision() has moved since its last upload.
//
// Images are generated rather than shipped so the repository holds no binaries.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace Engine {

class Texture : public Asset {
 public:
  // Big enough for any sky we draw, small enough that a typo cannot exhaust memory.
  static constexpr int kMaxSide = 4096;

  Texture() = default;
  // A blank (transparent black) image that code fills with SetPixel.
  Texture(int width, int height);

  // The designer's size, held to 1..kMaxSide.
  int Width() const;
  int Height() const;
  // Row-major from the bottom row, four bytes a pixel.
  const std::vector<uint8_t>& Pixels() const;
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);  // ignored outside the image
  uint32_t Revision() const { return revision_; }

  static void Reflect(Fields<Texture>& f);
  void Validate(std::vector<std::string>& problems) const override;

 private:
  void Generate() const;

  std::string recipe = "solid";
  int32_t width = 4;
  int32_t height = 4;
  std::vector<Color> colors;
  int32_t cells = 8;
  float radius = 16;

  mutable std::vector<uint8_t> pixels_;
  mutable bool generated_ = false;
  uint32_t revision_ = 1;
};

}  // namespace Engine
