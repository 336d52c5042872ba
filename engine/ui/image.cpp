/*
 * Turns an image's local rectangle into textured vertices and triangles for the UI mesh.
 * OnPopulate picks one of three builders by type, and each reads the rectangle, maps positions to
 * the screen with ToScreen and appends to the mesh it is given. The simple and filled builders
 * take texture coordinates from a linear map over the whole rectangle, while the sliced one works
 * them out from the border. Nothing is cached between calls, so every populate follows the current
 * field values.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace Engine {
namespace {

// Texture coordinates of a point of the rectangle, linear across it.
struct UvMap {
  Vector2 rectMin;
  Vector2 rectSize;
  Vector2 uvMin;
  Vector2 uvSize;
  Vector2 operator()(Vector2 p) const {
    // A zero width or height divides by 1 instead, so a collapsed rectangle gives uvMin on that
    // axis and not a NaN.
    const Vector2 safe{rectSize.x != 0 ? rectSize.x : 1, rectSize.y != 0 ? rectSize.y : 1};
    return uvMin + (p - rectMin) / safe * uvSize;
  }
};

UvMap MapOf(const Rect& rect, const Vector4& uvRect) {
  return UvMap{rect.Min(), rect.Size(), {uvRect.x, uvRect.y}, {uvRect.z, uvRect.w}};
}

// Where a ray from the centre at the angle meets the rectangle's edge.
Vector2 EdgePoint(Vector2 center, Vector2 half, float degrees) {
  // The ray reaches a vertical edge after tx and a horizontal one after ty; the nearer is the hit.
  // With half (100, 50) at 45 degrees, tx is about 141 and ty about 71, so the point is center +
  // (50, 50). A ray parallel to an edge gets a huge distance, so the other edge wins.
  const Vector2 d{std::cos(degrees * Math::kDeg2Rad), std::sin(degrees * Math::kDeg2Rad)};
  const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
  const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
  return center + d * std::min(tx, ty);
}

}  // namespace

void Image::SetFillAmount(float amount) {
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::OnPopulate(UIMesh& mesh, const RectTransform& rect, const Color& vertexColor) const {
  switch (type) {
    case ImageType::Sliced:
      // PopulateSliced reads the sprite's size, so it must not run without one.
      if (sprite) return PopulateSliced(mesh, rect, vertexColor);
      return PopulateSimple(mesh, rect, vertexColor);
    case ImageType::Filled:
      return PopulateFilled(mesh, rect, vertexColor);
    case ImageType::Simple:
      break;
  }
  PopulateSimple(mesh, rect, vertexColor);
}

void Image::PopulateSimple(UIMesh& mesh, const RectTransform& rect, const Color& c) const {
  const Rect r = rect.LocalRect();
  const RectTransform::ScreenMapping toScreen = rect.ToScreen();
  const UvMap uv = MapOf(r, uvRect);
  const Vector2 lo = r.Min();
  const Vector2 hi = r.Max();
  mesh.AddCorners({toScreen(lo), toScreen({hi.x, lo.y}), toScreen(hi), toScreen({lo.x, hi.y})},
                  {uv(lo), uv({hi.x, lo.y}), uv(hi), uv({lo.x, hi.y})}, c);
}

void Image::PopulateSliced(UIMesh& mesh, const RectTransform& rect, const Color& c) const {
  const Rect r = rect.LocalRect();
  const RectTransform::ScreenMapping toScreen = rect.ToScreen();
  const float perUnit = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
  // Borders in canvas units, shrunk together when they do not fit the rectangle.
  float left = std::max(border.x, 0.0f) / perUnit;
  float bottom = std::max(border.y, 0.0f) / perUnit;
  float right = std::max(border.z, 0.0f) / perUnit;
  float top = std::max(border.w, 0.0f) / perUnit;
  // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the middle
  // column has no width. Requiring a positive sum keeps the division from a zero one.
  if (left + right > r.width && left + right > 0) {
    const float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    const float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float texW = static_cast<float>(sprite->Width());
  const float texH = static_cast<float>(sprite->Height());
  const std::array<float, 4> xs{r.x, r.x + left, r.x + r.width - right, r.x + r.width};
  const std::array<float, 4> ys{r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
  const float u0 = uvRect.x;
  const float u1 = uvRect.x + uvRect.z;
  const float v0 = uvRect.y;
  const float v1 = uvRect.y + uvRect.w;
  // These use the border in texture pixels, not the shrunk one, so a squeezed corner still shows
  // its whole piece of the picture. A border of 16 on a texture 64 wide moves u by 0.25.
  const std::array<float, 4> us{u0, u0 + border.x / texW, u1 - border.z / texW, u1};
  const std::array<float, 4> vs{v0, v0 + border.y / texH, v1 - border.w / texH, v1};

  // Sixteen corners, row by row from the bottom; nine quads between them.
  const uint32_t first = static_cast<uint32_t>(mesh.Vertices().size());
  for (std::size_t row = 0; row < 4; ++row)
    for (std::size_t col = 0; col < 4; ++col)
      mesh.AddVertex(toScreen({xs[col], ys[row]}), {us[col], vs[row]}, c);
  for (uint32_t row = 0; row < 3; ++row) {
    for (uint32_t col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      // Indices start at first because the mesh may already hold other vertices. Each row has
      // four, so the corner above bl is bl + 4.
      const uint32_t bl = first + row * 4 + col;
      mesh.AddQuad(bl, bl + 1, bl + 5, bl + 4);
    }
  }
}

void Image::PopulateFilled(UIMesh& mesh, const RectTransform& rect, const Color& c) const {
  // Assets write the field directly, so it is held to its range here too.
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  const Rect r = rect.LocalRect();
  const RectTransform::ScreenMapping toScreen = rect.ToScreen();
  const UvMap uv = MapOf(r, uvRect);
  Vector2 lo = r.Min();
  Vector2 hi = r.Max();

  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    // The map was built from the full rectangle, so moving a corner moves its texture coordinate
    // too. From 0 to 200 with amount 0.25 and origin 1, lo becomes 150.
    const float extent = (hi[axis] - lo[axis]) * amount;
    if (fillOrigin == 1)
      lo[axis] = hi[axis] - extent;
    else
      hi[axis] = lo[axis] + extent;
    mesh.AddCorners({toScreen(lo), toScreen({hi.x, lo.y}), toScreen(hi), toScreen({lo.x, hi.y})},
                    {uv(lo), uv({hi.x, lo.y}), uv(hi), uv({lo.x, hi.y})}, c);
    return;
  }

  // Radial: a fan from the centre through the edge points where the sweep starts and ends and
  // through every corner it passes.
  const Vector2 center = r.Center();
  const Vector2 half = r.Size() * 0.5f;
  static constexpr float kStartAngles[4] = {-90, 0, 90, 180};
  // Wraps any origin into 0..3, negatives included: 5 becomes 1 and -1 becomes 3.
  const float start = kStartAngles[((fillOrigin % 4) + 4) % 4];
  const float direction = fillClockwise ? -1.0f : 1.0f;
  const float sweep = amount * 360;

  // Degrees swept from the start, with room for the start, four corners and the end.
  std::array<float, 6> steps{};
  std::size_t count = 0;
  steps[count++] = 0;
  const Vector2 corners[4] = {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
  for (const Vector2& corner : corners) {
    const float angle = std::atan2(corner.y, corner.x) * Math::kRad2Deg;
    // Adding 720 keeps fmod's input positive. Clockwise from the bottom of a square, the corner at
    // -135 gives 45 + 720, so 45. Corners at either end of the sweep are dropped, as they would
    // only add slivers.
    const float along = std::fmod(direction * (angle - start) + 720.0f, 360.0f);
    if (along > 1e-4f && along < sweep - 1e-4f) steps[count++] = along;
  }
  // At most four corners to order.
  for (std::size_t i = 2; i < count; ++i)
    for (std::size_t j = i; j > 1 && steps[j - 1] > steps[j]; --j) std::swap(steps[j - 1], steps[j]);
  // Every kept corner lies before sweep, so appending it last keeps the order. Half of a square
  // from the bottom gives 0, 45, 135, 180: three triangles.
  steps[count++] = sweep;

  const uint32_t hub = mesh.AddVertex(toScreen(center), uv(center), c);
  uint32_t previous = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Vector2 p = EdgePoint(center, half, start + direction * steps[i]);
    const uint32_t index = mesh.AddVertex(toScreen(p), uv(p), c);
    // Counter-clockwise triangles whichever way the sweep turns.
    if (i > 0) {
      if (direction > 0)
        mesh.AddTriangle(hub, previous, index);
      else
        mesh.AddTriangle(hub, index, previous);
    }
    previous = index;
  }
}

void Image::Reflect(Fields<Image>& f) {
  f.Inherit<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("uvRect", &Image::uvRect)
      .Field("border", &Image::border)
      .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
      .Field("type", &Image::type)
      .Field("fillCenter", &Image::fillCenter)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillAmount", &Image::fillAmount);
}

}  // namespace Engine
