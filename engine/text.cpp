/*
 * Turns a label's string and look into glyph quads and writes them, with an optional caret bar,
 * into a UI mesh. OnPopulate asks LayOut for the quads, maps them from layout space to the screen
 * and applies the vertex colour. LayOut and the public Layout share one mutable result, keyed by
 * the string's revision and the settings built from the public fields, so drawing a const label
 * may rewrite it. Caret positions count decoded UTF-8 characters, not bytes.
 */
#include "engine/text.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"
#include "engine/utf8.h"

namespace Engine {
namespace {

bool Same(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Decides whether a kept layout is still good, by exact comparison. A layout setting that is not
// compared here can change without the label being laid out again.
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
  // An equal string leaves the revision alone, so setting the same text every frame costs no new
  // layout.
  if (value == text_) return;
  text_ = std::move(value);
  ++revision_;
}

TextLayoutSettings Text::Settings(const RectTransform& rect) const {
  TextLayoutSettings s;
  const Rect local = rect.LocalRect();
  // The origin is dropped, so only a change of size reaches the cache comparison; OnPopulate adds
  // the real origin back when it places the quads.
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
  // laidOut_ covers the first call, when both revisions may still be 0. The returned reference is
  // to result_, which the next layout overwrites.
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

// Measures the run of spaces that ends at the caret; any other character resets the count. For "ab
// " caret 3 gives one space and caret 4 two, while "a b" with caret 3 gives none.
float Text::TrailingSpacesWidth(std::size_t caret, float size) const {
  int spaces = 0;
  for (std::size_t at = 0, n = 0; at < text_.size() && n < caret; ++n) {
    const char32_t c = NextUtf8(text_, at);
    spaces = c == U' ' ? spaces + 1 : 0;
  }
  if (spaces == 0) return 0;
  Font& font = Font::Shared();
  return static_cast<float>(spaces) * font.Advance(font.Char(U' '), size, false);
}

Rect Text::CaretRect(const TextLayoutResult& laid, const Rect& local) const {
  const FontMetrics& metrics = Font::Shared().Metrics();
  // With bestFit the size used can differ from fontSize, so the laid-out size comes first.
  const float size = laid.fontSize > 0 ? laid.fontSize : static_cast<float>(fontSize);
  float x = 0, baseline = 0;
  if (laid.lines.empty()) {
    // Nothing typed yet: where the first character will appear.
    const float alignX = alignment == TextAlignment::Left ? 0 : alignment == TextAlignment::Right ? 1 : 0.5f;
    const float alignY = verticalAlignment == TextVerticalAlignment::Top      ? 0
                         : verticalAlignment == TextVerticalAlignment::Bottom ? 1
                                                                              : 0.5f;
    x = local.width * alignX;
    // Aligns a box one line high, then steps down to its baseline. In a height of 100 with a 40
    // high line, Middle puts the top at 30.
    baseline = (local.height - (metrics.ascent + metrics.descent) * size) * alignY + metrics.ascent * size;
  } else {
    // Spaces and line ends have no face quad: count the characters before the caret that do.
    int faces = 0;
    for (std::size_t at = 0, n = 0; at < text_.size() && n < static_cast<std::size_t>(caret_); ++n) {
      const char32_t c = NextUtf8(text_, at);
      if (c != U' ' && c != U'\t' && c != U'\n' && c != U'\r' && c != U'\u3000') ++faces;
    }
    // The end of the last line stands unless the loop below finds a face after the caret.
    const TextLine* line = &laid.lines.back();
    // The layout leaves trailing spaces out of a line's width, but a player who just typed one
    // expects the caret after it.
    x = line->x + line->width + TrailingSpacesWidth(static_cast<std::size_t>(caret_), size);
    int face = 0;
    for (const TextLine& l : laid.lines) {
      // The caret goes before the face numbered faces, counted from 0. Two lines of two glyphs and
      // faces = 2: 2 < 2 fails, face becomes 2, then 2 < 4 picks the second line.
      if (faces < face + l.glyphs) {
        line = &l;
        int k = 0;
        for (const GlyphQuad& q : laid.quads) {
          if (q.layer != QuadLayer::Face) continue;
          // k runs over the faces of all lines, as faces does, so it must not restart per line.
          if (k++ == faces) {
            x = q.x0;
            break;
          }
        }
        break;
      }
      face += l.glyphs;
    }
    baseline = line->baseline;
  }
  const float width = std::max(2.0f, size * 0.08f);
  // The bar is centred on x: at size 50 it is 4 wide and starts 2 to the left. Up to size 25 the
  // minimum width of 2 applies.
  return {x - width * 0.5f, baseline - metrics.ascent * size, width,
          (metrics.ascent + metrics.descent) * size};
}

void Text::OnPopulate(UIMesh& mesh, const RectTransform& rect, const Color& vertexColor) const {
  // An empty label with a caret still goes on, so an empty field shows where typing starts.
  if (text_.empty() && caret_ < 0) return;
  const TextLayoutResult& laid = LayOut(rect);
  const Rect local = rect.LocalRect();
  // Layout runs y down from the rectangle's top; the element's own units run y up.
  const RectTransform::ScreenMapping toScreen = rect.ToScreen();
  // Example: a local rectangle with y = -20 and height 40 has its top at 20, so layout y 10 lands
  // at -20 + 40 - 10 = 10.
  auto at = [&](float x, float y) { return toScreen({local.x + x, local.y + local.height - y}); };
  for (const GlyphQuad& q : laid.quads) {
    Color c = q.color;
    if (q.layer == QuadLayer::Face) {
      c = {c.r * vertexColor.r, c.g * vertexColor.g, c.b * vertexColor.b, c.a * vertexColor.a};
    } else {
      c.a *= vertexColor.a;  // outlines and shadows fade with the label, whatever its colour
    }
    if (c.a <= 0) continue;
    mesh.BeginGlyphs(q.page);
    // y1 is a glyph's lower edge. Corners run bottom left, bottom right, top right, top left, and
    // the texture coordinates must keep the same order.
    mesh.AddCorners({at(q.x0, q.y1), at(q.x1, q.y1), at(q.x1, q.y0), at(q.x0, q.y0)},
                    {{q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}, {q.u0, q.v0}}, c);
  }
  if (caret_ >= 0 && vertexColor.a > 0) {
    const Rect bar = CaretRect(laid, local);
    mesh.BeginGraphic(nullptr);
    mesh.AddCorners({at(bar.x, bar.y + bar.height), at(bar.x + bar.width, bar.y + bar.height),
                     at(bar.x + bar.width, bar.y), at(bar.x, bar.y)},
                    {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, vertexColor);
  }
}

// The caret, revision and cached layout are not listed: they are working state, not settings of
// the label.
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
