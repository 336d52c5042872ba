/*
 * Turns a recipe and a few colours into RGBA8 pixels, and lets code read or overwrite single ones.
 * Pixels(), GetPixel and SetPixel all make sure the image exists, and generated_ keeps a second
 * use from building it again. The sized constructor sets that flag at once, so its blank image is
 * not painted over by a recipe. Buffer size and pixel index both come from the clamped Width() and
 * Height(), not from the raw fields.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

bool KnownRecipe(const std::string& recipe) {
  return recipe == "solid" || recipe == "gradient" || recipe == "panorama" || recipe == "checker" ||
         recipe == "disc" || recipe == "rounded";
}

// An unknown recipe also gives 1, so callers test KnownRecipe first.
int ColorsNeeded(const std::string& recipe) {
  if (recipe == "panorama") return 3;
  if (recipe == "gradient" || recipe == "checker" || recipe == "disc" || recipe == "rounded") return 2;
  return 1;
}

// Clamps before scaling, so the result fits a byte, and rounds to nearest: 0.5 becomes 127.5 and
// is stored as 128.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(Math::Clamp01(v) * 255.0f));
}

Color Mix(const Color& a, const Color& b, float t) {
  return {Math::Lerp(a.r, b.r, t), Math::Lerp(a.g, b.g, t), Math::Lerp(a.b, b.b, t), Math::Lerp(a.a, b.a, t)};
}

}  // namespace

Texture::Texture(int w, int h)
    : width(std::clamp(w, 1, kMaxSide)), height(std::clamp(h, 1, kMaxSide)), generated_(true) {
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

void Texture::Reflect(Fields<Texture>& f) {
  f.Field("recipe", &Texture::recipe)
      .Field("width", &Texture::width)
      .Field("height", &Texture::height)
      .Field("colors", &Texture::colors)
      .Field("cells", &Texture::cells)
      .Field("radius", &Texture::radius);
}

// Colours are counted only for a known recipe, while the size is checked in either case, so one
// texture can report two problems.
void Texture::Validate(std::vector<std::string>& problems) const {
  if (!KnownRecipe(recipe)) {
    problems.push_back("unknown texture recipe \"" + recipe + "\"");
  } else if (static_cast<int>(colors.size()) < ColorsNeeded(recipe)) {
    problems.push_back("recipe \"" + recipe + "\" needs " + std::to_string(ColorsNeeded(recipe)) + " colors");
  }
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    problems.push_back("texture size must lie in 1.." + std::to_string(kMaxSide));
}

int Texture::Width() const {
  return std::clamp(width, 1, kMaxSide);
}

int Texture::Height() const {
  return std::clamp(height, 1, kMaxSide);
}

const std::vector<uint8_t>& Texture::Pixels() const {
  if (!generated_) Generate();
  return pixels_;
}

Color Texture::GetPixel(int x, int y) const {
  const auto& p = Pixels();
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Color::Clear();
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)) * 4;
  return {p[i] / 255.0f, p[i + 1] / 255.0f, p[i + 2] / 255.0f, p[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
  // The image must exist before a pixel is written: pixels_ is empty until then, and a later
  // Generate would replace the whole buffer.
  if (!generated_) Generate();
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)) * 4;
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
  // Moves only for a write inside the image; the early return above leaves it alone.
  ++revision_;
}

void Texture::Generate() const {
  // Bad designer data still gives an image of the right size (the asset check has reported
  // it): magenta, the colour nobody mistakes for intended.
  const int w = Width();
  const int h = Height();
  generated_ = true;
  pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  // Also guards the colors[] reads below: with too few colours kind stays empty, no branch matches
  // and c keeps its magenta.
  const bool usable = KnownRecipe(recipe) && static_cast<int>(colors.size()) >= ColorsNeeded(recipe);
  const std::string kind = usable ? recipe : "";
  // At least one cell, so zero or a negative count gives a single plain square.
  const int side = std::max(1, cells);
  // No more than half the shorter side, or opposite corners would overlap: a radius of 40 on a 64
  // by 32 image becomes 16.
  const float corner = std::clamp(radius, 0.0f, 0.5f * static_cast<float>(std::min(w, h)));
  for (int y = 0; y < h; ++y) {
    // 0 on the bottom row and 1 on the top one. A single row takes 0, which avoids dividing by
    // zero.
    const float v = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f;
    for (int x = 0; x < w; ++x) {
      Color c{1, 0, 1, 1};
      if (kind == "solid") {
        c = colors[0];
      } else if (kind == "gradient") {
        c = Mix(colors[0], colors[1], v);
      } else if (kind == "panorama") {
        // Each half of the height has its own blend: v = 0.25 lies midway between colors[0] and
        // colors[1], v = 0.75 midway between colors[1] and colors[2].
        c = v < 0.5f ? Mix(colors[0], colors[1], v * 2.0f) : Mix(colors[1], colors[2], v * 2.0f - 1.0f);
      } else if (kind == "checker") {
        // Integer division gives the cell on each axis. With w = h = 8 and 4 cells, pixel (5, 2)
        // is in cell (2, 1); the sum 3 is odd, so it takes colors[1].
        c = colors[static_cast<std::size_t>((x * side / w + y * side / h) % 2)];
      } else if (kind == "disc") {
        // Pixel centres against the image's inscribed circle; the edge softens over its outer
        // third so a particle reads as a puff, not a square.
        const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2.0f - 1.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float t = Math::Clamp01((r - 0.66f) / 0.34f);
        // Smoothstep, so the fade has no visible edge at either end: t is 0 up to r = 0.66 and 1
        // from r = 1.
        c = Mix(colors[0], colors[1], t * t * (3.0f - 2.0f * t));
      } else if (kind == "rounded") {
        // The distance of the pixel centre outside the rounded rectangle, over one pixel of
        // soft edge: panels and buttons stay smooth when their sliced corners are scaled.
        const float hx = 0.5f * static_cast<float>(w);
        const float hy = 0.5f * static_cast<float>(h);
        // Distance of the pixel centre past the inner rectangle, which is the image shrunk by the
        // corner radius on each side; negative within it.
        const float qx = std::fabs(static_cast<float>(x) + 0.5f - hx) - (hx - corner);
        const float qy = std::fabs(static_cast<float>(y) + 0.5f - hy) - (hy - corner);
        const float ox = std::max(qx, 0.0f);
        const float oy = std::max(qy, 0.0f);
        // Negative inside the shape, positive outside. For 32 by 32 with corner 8, pixel (0, 16)
        // has qx = 7.5 and gives -0.5, so it is fully colors[0]; pixel (0, 0) has 7.5 on both axes
        // and gives about 2.6, so it is colors[1].
        const float outside = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - corner;
        c = Mix(colors[0], colors[1], Math::Clamp01(outside + 0.5f));
      }
      const std::size_t i =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
      pixels_[i] = ToByte(c.r);
      pixels_[i + 1] = ToByte(c.g);
      pixels_[i + 2] = ToByte(c.b);
      pixels_[i + 3] = ToByte(c.a);
    }
  }
}

}  // namespace Engine
