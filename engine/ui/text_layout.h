#pragma once
// TextLayout: places the glyphs of a UTF-8 string in a rectangle, as quads a renderer draws
// from the font atlas.
//
//   Layout(font, text, settings, result) — fills result: quads in drawing order, the lines, the
//                                          measured size and the size used
//
// Coordinates are canvas units with y growing downward; the rect is where the text goes.
// Lines break at explicit newlines and, with wrap on, at spaces and between CJK characters
// (never before closing punctuation such as 。 or after opening brackets); a word longer than
// the line breaks where it must. Best fit picks the largest whole size between minSize and
// maxSize whose text fits the rect without breaking a word (minSize when none does).
//
// Rich text (richText on): <b>...</b>, <color=#RRGGBB>...</color> (or #RRGGBBAA),
// <size=N>...</size>. Tags nest; N is in the same units as fontSize and scales with best fit.
// A tag that is unknown, malformed or closes nothing is shown as typed.
//
// Outline and shadow are extra quads of the same glyphs in their own colour, placed before the
// glyphs themselves: all shadows, then all outlines, then all faces, so one plain textured
// shader draws every quad in order. The outline is eight copies around the glyph.
//
// Invalid UTF-8 shows one replacement box per bad sequence. A text laid out again into the
// same result allocates nothing once its glyphs are baked.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui/font.h"

namespace Engine {

enum class HorizontalAlignment : uint8_t { Left, Center, Right };
enum class VerticalAlignment : uint8_t { Top, Middle, Bottom };

struct TextRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct TextLayoutSettings {
  TextRect rect;
  float fontSize = 32;
  bool bestFit = false;
  float minSize = 10, maxSize = 72;
  HorizontalAlignment horizontal = HorizontalAlignment::Center;
  VerticalAlignment vertical = VerticalAlignment::Middle;
  bool wrap = true;
  bool richText = false;
  bool kerning = true;
  float lineSpacing = 1;    // times the font's line height
  float pixelsPerUnit = 1;  // screen pixels per canvas unit: glyphs bake at the size they show at
  Color color = Color::White();
  float outlineWidth = 0;  // in canvas units; 0 for none
  Color outlineColor = Color::Black();
  Vector2 shadowOffset{0, 0};  // in canvas units, y down; zero for none
  Color shadowColor{0, 0, 0, 0.5f};
};

enum class QuadLayer : uint8_t { Shadow, Outline, Face };

struct GlyphQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // canvas rectangle, y down
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas page
  Color color;
  int page = 0;
  char32_t codepoint = 0;
  QuadLayer layer = QuadLayer::Face;
  bool replacement = false;
};

struct TextLine {
  float x = 0, baseline = 0, width = 0;  // left edge, baseline and width, in canvas units
  int glyphs = 0;                        // how many of the face quads, in order, are on this line
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;  // in drawing order
  std::vector<TextLine> lines;
  Vector2 size{0, 0};  // widest line by the height of all lines
  float fontSize = 0;  // the base size used, best fit's choice
  bool fits = true;    // within the rect and no word broken
};

class TextLayout {
 public:
  void Layout(Font& font, std::string_view text, const TextLayoutSettings& settings,
              TextLayoutResult& result);

 private:
  struct Style {
    float size = 0;  // relative to the label's fontSize
    Color color;
    bool bold = false;
  };
  struct Item {
    char32_t codepoint = 0;
    const CharInfo* info = nullptr;  // null for a newline
    uint16_t style = 0;
  };
  struct Line {
    std::size_t begin = 0, end = 0;  // items, trailing spaces left out
    float width = 0, ascent = 0, descent = 0;
  };
  struct Measure {
    float width = 0, height = 0;
    bool brokeWord = false;
  };

  void Parse(Font& font, std::string_view text, const TextLayoutSettings& settings);
  bool ParseTag(std::string_view text, std::size_t& at, const TextLayoutSettings& settings);
  void Push(Font& font, char32_t codepoint);
  Measure BreakLines(Font& font, const TextLayoutSettings& settings, float size);
  void Emit(Font& font, const TextLayoutSettings& settings, float size, const Measure& measure,
            TextLayoutResult& result);

  std::vector<Style> styles_;
  std::vector<Color> colorStack_;
  std::vector<float> sizeStack_;
  int boldDepth_ = 0;
  std::vector<Item> items_;
  std::vector<float> advances_, kerns_;
  std::vector<Line> lines_;
};

}  // namespace Engine
