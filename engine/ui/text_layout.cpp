/*
 * Turns a UTF-8 string with optional tags into positioned glyph quads. Parse flattens the text
 * into items, each pointing at a style; BreakLines measures the items at one font size and splits
 * them into lines; Emit places the quads. Parsing happens once, while best fit may run BreakLines
 * many times, so style sizes are kept as factors of the label's size. The stages hand data on
 * through members (items_, styles_, advances_, kerns_, lines_), so Emit must follow a BreakLines
 * at the same size.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/utf8.h"

namespace Engine {
namespace {

// Longer than any tag the labels use; a '<' with no '>' this close is a literal '<'.
constexpr std::size_t kMaxTagLength = 24;
constexpr float kMaxTagSize = 1000;

// One bad byte shows one box and the text after it survives: the shared decoder's replacement
// is the font's.
static_assert(kUtf8Replacement == Font::kReplacementChar);

// The no-break space is not listed, so it is laid out as an ordinary glyph and offers no break.
bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\u3000';
}

// Ideographs, kana and the full-width forms: lines may break between any two of them.
// Hangul is left out, since Korean breaks at its spaces.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool Among(char32_t c, std::u32string_view set) {
  return set.find(c) != std::u32string_view::npos;
}

// Closing punctuation and small kana never start a line; opening brackets never end one.
bool CanBreakBetween(char32_t left, char32_t right) {
  // One CJK side is enough: a line may also break between a Latin letter and an ideograph.
  if (!IsCjk(left) && !IsCjk(right)) return false;
  if (Among(right,
            U"、。，．・：；？！ー」』）】〕〉》〟ゝゞ々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ〜…‥！？"
            U"）],.!?:;)"))
    return false;
  return !Among(left, U"「『（【〔〈《〝（[(");
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes RRGGBB or RRGGBBAA; without the last pair alpha stays 1. "FF8000" gives 1, 128 / 255
// (about 0.5) and 0. On failure the output is left alone.
bool ParseColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    // Both accepted lengths are even, so i + 1 stays inside the string.
    const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// Digits with an optional fraction, nothing else: "48", "12.5".
bool ParseSize(std::string_view digits, float& out) {
  // A scale of 0 means the point has not been met. For "12.5" the value goes 1, 12, then scale
  // drops from 1 to 0.1 and adds 0.5. A second point finds scale nonzero and fails.
  float value = 0, scale = 0;
  bool any = false;
  for (char c : digits) {
    if (c == '.' && scale == 0) {
      scale = 1;
    } else if (c >= '0' && c <= '9') {
      any = true;
      if (scale == 0) {
        value = value * 10 + static_cast<float>(c - '0');
      } else {
        scale /= 10;
        value += scale * static_cast<float>(c - '0');
      }
    } else {
      return false;
    }
  }
  // Refuses a lone point, zero and anything above the limit; the tag then shows as plain text.
  if (!any || value <= 0 || value > kMaxTagSize) return false;
  out = value;
  return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // The substring is cut to what the text has, so a text shorter than the prefix just compares
  // unequal.
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

void TextLayout::Layout(Font& font, std::string_view text, const TextLayoutSettings& settings,
                        TextLayoutResult& result) {
  Parse(font, text, settings);
  float size = settings.fontSize;
  Measure measure;
  if (settings.bestFit) {
    // Bounds are rounded to whole sizes of at least 1, and an upper bound below the lower one is
    // raised to it. If no size fits, best keeps the lower bound.
    int lo = std::max(1, static_cast<int>(std::lround(settings.minSize)));
    int hi = std::max(lo, static_cast<int>(std::lround(settings.maxSize)));
    int best = lo;
    // Taller text needs more room, so the sizes that fit come first and one halving search finds
    // the largest.
    while (lo <= hi) {
      // From 10 to 40 with 28 the largest that fits, the trials are 25 (fits), 33 and 29 (too
      // big), 27 and 28 (fit).
      const int mid = lo + (hi - lo) / 2;
      const Measure trial = BreakLines(font, settings, static_cast<float>(mid));
      // The slack of 0.01 absorbs float rounding. A size that splits a word is refused even if the
      // result would fit the rectangle.
      const bool fits = trial.width <= settings.rect.width + 0.01f &&
                        trial.height <= settings.rect.height + 0.01f && !trial.brokeWord;
      if (fits) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  // Runs again after a search because the last trial may not have been the best one, and Emit
  // reads the lines and advances left by the latest call.
  measure = BreakLines(font, settings, size);
  Emit(font, settings, size, measure, result);
}

void TextLayout::Parse(Font& font, std::string_view text, const TextLayoutSettings& settings) {
  items_.clear();
  styles_.clear();
  colorStack_.clear();
  sizeStack_.clear();
  boldDepth_ = 0;
  // Style 0 is the label's own look, so size() - 1 is a valid index before any tag is met.
  styles_.push_back({1, settings.color, false});
  for (std::size_t at = 0; at < text.size();) {
    // An accepted tag moves past its '>' and adds no item. A refused one leaves the position
    // alone, and '<' is then read as an ordinary character.
    if (settings.richText && text[at] == '<' && ParseTag(text, at, settings)) continue;
    const char32_t c = NextUtf8(text, at);
    if (c == U'\r') {
      if (at < text.size() && text[at] == '\n') continue;  // \r\n is one line end
      // An item without glyph info marks a line end; BreakLines and Emit test for that rather than
      // for the character.
      items_.push_back({U'\n', nullptr, static_cast<uint16_t>(styles_.size() - 1)});
    } else if (c == U'\n') {
      items_.push_back({c, nullptr, static_cast<uint16_t>(styles_.size() - 1)});
    } else {
      Push(font, c == U'\t' ? U' ' : c);
    }
  }
}

void TextLayout::Push(Font& font, char32_t codepoint) {
  // Items keep a pointer to the font's glyph record, so those records must stay in place until
  // Emit has finished.
  items_.push_back({codepoint, &font.Char(codepoint), static_cast<uint16_t>(styles_.size() - 1)});
}

bool TextLayout::ParseTag(std::string_view text, std::size_t& at, const TextLayoutSettings& settings) {
  // Items store the style index in 16 bits, so once the table is full further tags are shown as
  // text instead of wrapping the index.
  if (styles_.size() >= std::numeric_limits<uint16_t>::max()) return false;
  const std::size_t close = text.find('>', at + 1);
  if (close == std::string_view::npos || close - at > kMaxTagLength) return false;
  const std::string_view tag = text.substr(at + 1, close - at - 1);
  Color color;
  float size = 0;
  // A closing tag counts only while something of its kind is open; otherwise it falls through to
  // the end and is shown literally. Each kind has its own stack or depth, so tags of different
  // kinds may overlap without being nested.
  if (tag == "b") {
    ++boldDepth_;
  } else if (tag == "/b" && boldDepth_ > 0) {
    --boldDepth_;
  } else if (StartsWith(tag, "color=#") && ParseColor(tag.substr(7), color)) {
    colorStack_.push_back(color);
  } else if (tag == "/color" && !colorStack_.empty()) {
    colorStack_.pop_back();
  } else if (StartsWith(tag, "size=") && ParseSize(tag.substr(5), size)) {
    // Relative to the label's own size, so best fit scales tagged runs with the rest.
    sizeStack_.push_back(settings.fontSize > 0 ? size / settings.fontSize : 1);
  } else if (tag == "/size" && !sizeStack_.empty()) {
    sizeStack_.pop_back();
  } else {
    return false;
  }
  // Each accepted tag appends a style built from what is open now. Existing entries are never
  // edited, since earlier items still point at them.
  styles_.push_back({sizeStack_.empty() ? 1 : sizeStack_.back(),
                     colorStack_.empty() ? settings.color : colorStack_.back(), boldDepth_ > 0});
  at = close + 1;
  return true;
}

TextLayout::Measure TextLayout::BreakLines(Font& font, const TextLayoutSettings& settings, float size) {
  const std::size_t count = items_.size();
  advances_.resize(count);
  // kerns_[i] is the gap between item i - 1 and item i. It is left out when i starts a line,
  // because its neighbour is then on the line above.
  kerns_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Item& item = items_[i];
    advances_[i] = kerns_[i] = 0;
    if (!item.info) continue;
    const Style& style = styles_[item.style];
    const float pixels = size * style.size;
    advances_[i] = font.Advance(*item.info, pixels, style.bold);
    // No kerning is applied across a line end, which has no glyph info.
    if (settings.kerning && i > 0 && items_[i - 1].info) {
      kerns_[i] = font.Kerning(*items_[i - 1].info, *item.info) * pixels;
    }
  }

  Measure measure;
  lines_.clear();
  const FontMetrics& metrics = font.Metrics();
  // Closes the line [begin, end). Trailing spaces are trimmed before measuring, so they affect
  // neither alignment nor the fit. Ascent and descent follow the largest style left on the line.
  auto finish = [&](std::size_t begin, std::size_t end, std::size_t sizeFrom) {
    Line line{begin, end, 0, 0, 0};
    while (line.end > line.begin && IsSpace(items_[line.end - 1].codepoint)) --line.end;
    float tallest = 0;
    for (std::size_t i = begin; i < line.end; ++i) {
      line.width += advances_[i] + (i > begin ? kerns_[i] : 0);
      tallest = std::max(tallest, styles_[items_[i].style].size);
    }
    // An empty line is as tall as the text where it stands.
    if (tallest == 0) tallest = sizeFrom < count ? styles_[items_[sizeFrom].style].size : 1;
    line.ascent = metrics.ascent * size * tallest;
    line.descent = metrics.descent * size * tallest;
    lines_.push_back(line);
    measure.width = std::max(measure.width, line.width);
  };

  // Without wrapping no width exceeds the limit, so only line ends split the text.
  const float limit = settings.wrap ? settings.rect.width : std::numeric_limits<float>::infinity();
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  // Lines fill greedily. lastBreak is the latest index at which the next line could start, and on
  // overflow the line is cut there. With glyphs and spaces 20 wide and a limit of 100, "ab cdef"
  // overflows at 'e': the line ends as "ab", the next one starts at 'c', and pen is counted again
  // as 40.
  std::size_t begin = 0, lastBreak = kNone;
  float pen = 0;  // width of items [begin, i), trailing spaces included
  for (std::size_t i = 0; i < count; ++i) {
    const Item& item = items_[i];
    if (!item.info) {
      finish(begin, i, i);
      begin = i + 1;
      pen = 0;
      lastBreak = kNone;
      continue;
    }
    if (IsSpace(item.codepoint)) {
      // Spaces hang past the edge instead of wrapping; the line may break after them.
      pen += advances_[i] + (i > begin ? kerns_[i] : 0);
      // The break lies after the space, so the space stays at the end of the old line, where
      // finish trims it.
      lastBreak = i + 1;
      continue;
    }
    // Must come before the overflow test, so that a break right in front of this character can be
    // used for it.
    if (i > begin && CanBreakBetween(items_[i - 1].codepoint, item.codepoint)) lastBreak = i;
    // The first glyph of a line is taken whatever its width; without that condition, one wider
    // than the rectangle would leave an empty line before it.
    if (i > begin && pen + kerns_[i] + advances_[i] > limit) {
      if (lastBreak != kNone && lastBreak > begin) {
        finish(begin, lastBreak, begin);
        begin = lastBreak;
        pen = 0;
        for (std::size_t k = begin; k < i; ++k) pen += advances_[k] + (k > begin ? kerns_[k] : 0);
      }
      // The break has been used or there was none. If the rest of the word still overflows, the
      // test below cuts it right before this glyph.
      lastBreak = kNone;
      if (i > begin && pen + kerns_[i] + advances_[i] > limit) {
        // No break left in this word: it breaks here.
        finish(begin, i, begin);
        begin = i;
        pen = 0;
        measure.brokeWord = true;
      }
    }
    pen += advances_[i] + (i > begin ? kerns_[i] : 0);
  }
  // Runs even with nothing left over, so empty text has one line and text ending in a line end has
  // an empty last line.
  finish(begin, count, begin);

  // Line spacing and gap apply between lines, not above the first. Two lines of ascent 16 and
  // descent 4 with spacing 1.5 and gap 2 give 20 + 20 + 10 + 2 = 52. Emit steps its baselines by
  // the same terms, so the two must change together.
  const float gap = metrics.lineGap * size;
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    measure.height += lines_[k].ascent + lines_[k].descent;
    if (k > 0) {
      measure.height += (settings.lineSpacing - 1) * (lines_[k].ascent + lines_[k].descent) + gap;
    }
  }
  return measure;
}

void TextLayout::Emit(Font& font, const TextLayoutSettings& settings, float size, const Measure& measure,
                      TextLayoutResult& result) {
  // This count sizes the quad array, so its test must match the one that advances g below.
  std::size_t visible = 0;
  for (const Line& line : lines_) {
    for (std::size_t i = line.begin; i < line.end; ++i) {
      if (items_[i].info && !items_[i].info->blank) ++visible;
    }
  }
  const bool outline = settings.outlineWidth > 0;
  const bool shadow = settings.shadowOffset.x != 0 || settings.shadowOffset.y != 0;
  const std::size_t shadowBase = 0;
  // Shadows come first, then eight outline copies per glyph, then faces. Three visible glyphs with
  // both effects take 0 to 2, 3 to 26 and 27 to 29.
  const std::size_t outlineBase = shadow ? visible : 0;
  const std::size_t faceBase = outlineBase + (outline ? visible * 8 : 0);
  // Resizing does not clear quads from an earlier layout; the loop below writes every slot by
  // index.
  result.quads.resize(faceBase + visible);
  result.size = {measure.width, measure.height};
  result.fontSize = size;
  result.lines.clear();
  result.fits = measure.width <= settings.rect.width + 0.01f &&
                measure.height <= settings.rect.height + 0.01f && !measure.brokeWord;

  const TextRect& rect = settings.rect;
  // The fraction of the spare height that goes above the text; y grows downward here. For text
  // taller than the rectangle the spare height is negative, so Middle spills over at both ends.
  const float alignY = settings.vertical == VerticalAlignment::Top      ? 0
                       : settings.vertical == VerticalAlignment::Middle ? 0.5f
                                                                        : 1;
  const float alignX = settings.horizontal == HorizontalAlignment::Left     ? 0
                       : settings.horizontal == HorizontalAlignment::Center ? 0.5f
                                                                            : 1;
  const float gap = font.Metrics().lineGap * size;
  // The outline width divided by the square root of 2, which puts the diagonal copies as far from
  // the face as the straight ones.
  const float diagonal = settings.outlineWidth * 0.70710678f;
  const Vector2 around[8] = {{settings.outlineWidth, 0}, {-settings.outlineWidth, 0},
                             {0, settings.outlineWidth}, {0, -settings.outlineWidth},
                             {diagonal, diagonal},       {-diagonal, diagonal},
                             {diagonal, -diagonal},      {-diagonal, -diagonal}};

  // Holds the top edge of the text block until the first line adds its ascent.
  float baseline = rect.y + (rect.height - measure.height) * alignY;
  std::size_t g = 0;
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    const Line& line = lines_[k];
    if (k > 0) {
      const Line& above = lines_[k - 1];
      baseline +=
          above.descent + gap + line.ascent + (settings.lineSpacing - 1) * (line.ascent + line.descent);
    } else {
      baseline += line.ascent;
    }
    float pen = rect.x + (rect.width - line.width) * alignX;
    const std::size_t firstGlyph = g;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Item& item = items_[i];
      if (i > line.begin) pen += kerns_[i];
      if (item.info && !item.info->blank) {
        const Style& style = styles_[item.style];
        const float pixels = size * style.size;
        // The bitmap is requested at its size in device pixels, while the quad stays in layout
        // units. The scale converts between them: a bucket of 32 drawn at 24 gives 0.75, so a
        // bitmap 20 wide covers 15 units.
        const GlyphBitmap& bitmap = font.Bitmap(item.codepoint, pixels * settings.pixelsPerUnit, style.bold);
        const float scale = pixels / static_cast<float>(bitmap.bucket);
        GlyphQuad face;
        face.x0 = pen + static_cast<float>(bitmap.offsetX) * scale;
        face.y0 = baseline + static_cast<float>(bitmap.offsetY) * scale;
        face.x1 = face.x0 + static_cast<float>(bitmap.rect.x1 - bitmap.rect.x0) * scale;
        face.y1 = face.y0 + static_cast<float>(bitmap.rect.y1 - bitmap.rect.y0) * scale;
        face.u0 = bitmap.u0;
        face.v0 = bitmap.v0;
        face.u1 = bitmap.u1;
        face.v1 = bitmap.v1;
        face.color = style.color;
        face.page = bitmap.page;
        face.codepoint = item.codepoint;
        face.replacement = bitmap.box;
        result.quads[faceBase + g] = face;

        // A see-through glyph takes its outline and shadow with it.
        auto copy = [&](QuadLayer layer, Color color, Vector2 offset) {
          GlyphQuad quad = face;
          quad.layer = layer;
          quad.color = {color.r, color.g, color.b, color.a * face.color.a};
          quad.x0 += offset.x;
          quad.x1 += offset.x;
          quad.y0 += offset.y;
          quad.y1 += offset.y;
          return quad;
        };
        if (shadow)
          result.quads[shadowBase + g] = copy(QuadLayer::Shadow, settings.shadowColor, settings.shadowOffset);
        if (outline) {
          for (std::size_t d = 0; d < 8; ++d) {
            result.quads[outlineBase + g * 8 + d] =
                copy(QuadLayer::Outline, settings.outlineColor, around[d]);
          }
        }
        // Counts visible glyphs only; one index serves the shadow, outline and face slots of the
        // same glyph.
        ++g;
      }
      // Blank glyphs also move the pen, though they get no quad.
      pen += advances_[i];
    }
    result.lines.push_back({rect.x + (rect.width - line.width) * alignX, baseline, line.width,
                            static_cast<int>(g - firstGlyph)});
  }
}

}  // namespace Engine
