#include "engine/text.h"

#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace Engine {
namespace {

bool Same(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
  return a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.width == b.rect.width &&
         a.rect.height == b.rect.height && a.fontSize == b.fontSize && a.bestFit == b.bestFit &&
         a.minSize == b.minSize && a.maxSize == b.maxSize && a.horizontal == b.horizontal &&
         a.vertical == b.vertical && a.wrap == b.wrap && a.richText == b.richText && a.kerning == b.kerning &&
         a.lineSpacing == b.lineSpacing && a.pixelsPerUnit == b.pixelsPerUnit && Same(a.color, b.color) &&
         a.outlineWidth == b.outlineWidth && Same(a.outlineColor, b.outlineColor) &&
         a.shadowOffset == b.shadowOffset && Same(a.shadowColor, b.shadowColor);
}

}  // namespace

void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  ++revision_;
}

TextLayoutSettings Text::Settings(const RectTransform& rect) const {
  TextLayoutSettings s;
  const Rect local = rect.LocalRect();
  s.rect = {0, 0, local.width, local.height};
  s.fontSize = static_cast<float>(fontSize);
  s.bestFit = bestFit;
  s.minSize = minSize;
  s.maxSize = maxSize;
  s.horizontal = alignment == TextAlignment::Left    ? HorizontalAlignment::Left
                 : alignment == TextAlignment::Right ? HorizontalAlignment::Right
                                                     : HorizontalAlignment::Center;
  s.vertical = verticalAlignment == TextVerticalAlignment::Top      ? VerticalAlignment::Top
               : verticalAlignment == TextVerticalAlignment::Bottom ? VerticalAlignment::Bottom
                                                                    : VerticalAlignment::Middle;
  s.wrap = wrap;
  s.richText = richText;
  s.lineSpacing = lineSpacing;
  const Canvas* canvas = rect.GetCanvas();
  s.pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1;
  // White faces: the label's colour, tint and fade multiply in when the quads are written, so
  // a colour animation never lays the text out again.
  s.color = Color::White();
  s.outlineWidth = outlineWidth;
  s.outlineColor = outlineColor;
  s.shadowOffset = shadowOffset;
  s.shadowColor = shadowColor;
  return s;
}

const TextLayoutResult& Text::LayOut(const RectTransform& rect) const {
  const TextLayoutSettings settings = Settings(rect);
  if (laidOut_ && laidOutRevision_ == revision_ && SameSettings(settings, laidOutWith_)) return result_;
  layout_.Layout(Font::Shared(), text_, settings, result_);
  laidOutWith_ = settings;
  laidOutRevision_ = revision_;
  laidOut_ = true;
  return result_;
}

const TextLayoutResult& Text::Layout() const {
  if (const RectTransform* rect = GetRectTransform()) return LayOut(*rect);
  return result_;
}

void Text::OnPopulate(UIMesh& mesh, const RectTransform& rect, const Color& vertexColor) const {
  if (text_.empty()) return;
  const TextLayoutResult& laid = LayOut(rect);
  const Rect local = rect.LocalRect();
  // Layout runs y down from the rectangle's top; the element's own units run y up.
  auto at = [&](float x, float y) { return rect.LocalToScreen({local.x + x, local.y + local.height - y}); };
  for (const GlyphQuad& q : laid.quads) {
    Color c = q.color;
    if (q.layer == QuadLayer::Face) {
      c = {c.r * vertexColor.r, c.g * vertexColor.g, c.b * vertexColor.b, c.a * vertexColor.a};
    } else {
      c.a *= vertexColor.a;  // outlines and shadows fade with the label, whatever its colour
    }
    if (c.a <= 0) continue;
    mesh.BeginGlyphs(q.page);
    const uint32_t a = mesh.AddVertex(at(q.x0, q.y1), {q.u0, q.v1}, c);
    const uint32_t b = mesh.AddVertex(at(q.x1, q.y1), {q.u1, q.v1}, c);
    const uint32_t d = mesh.AddVertex(at(q.x1, q.y0), {q.u1, q.v0}, c);
    const uint32_t e = mesh.AddVertex(at(q.x0, q.y0), {q.u0, q.v0}, c);
    mesh.AddQuad(a, b, d, e);
  }
}

void Text::Reflect(Fields<Text>& f) {
  f.Inherit<Graphic>()
      .Field("text", &Text::text_)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("verticalAlignment", &Text::verticalAlignment)
      .Field("wrap", &Text::wrap)
      .Field("bestFit", &Text::bestFit)
      .Field("minSize", &Text::minSize)
      .Field("maxSize", &Text::maxSize)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("outlineWidth", &Text::outlineWidth)
      .Field("outlineColor", &Text::outlineColor)
      .Field("shadowOffset", &Text::shadowOffset)
      .Field("shadowColor", &Text::shadowColor)
      .Field("richText", &Text::richText);
}

}  // namespace Engine
