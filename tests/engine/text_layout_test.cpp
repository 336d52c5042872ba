/*
 * Lays out short texts with real fonts and checks the lines and glyph quads that come back, from
 * line breaks, alignment and size fitting to tags, boxes for bad text, effects and the atlas the
 * glyphs are baked into. A typical test fills in Settings, passes them to Lay and reduces the
 * result with Faces or LineTexts before comparing. Most tests share one Font, whose atlas keeps
 * what earlier tests baked, so the tests that watch bakes, page limits or font loading construct
 * their own. Tests built on FontTest first check that both expected faces are installed.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui/font.h"
#include "support/expect_color.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

constexpr const char* kLatinFace = "DejaVu Sans Bold";
constexpr const char* kCjkFace = "Droid Sans Fallback";

// Built on the first call and kept for the whole run, so the fonts load once. Glyphs baked by one
// test are still in the atlas for the next, and a test must not count on an untouched atlas here.
Font& SharedFont() {
  static Font font;
  return font;
}

// The game's fonts come from the system; scripts/setup.sh installs them. A machine without
// them fails here, plainly, rather than passing on boxes.
class FontTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes the test framework skip the test body, so a missing face gives
  // this one message instead of a string of odd layout mismatches.
  void SetUp() override {
    ASSERT_TRUE(SharedFont().HasFace(kLatinFace))
        << kLatinFace << " is not installed (package fonts-dejavu-core; run scripts/setup.sh)";
    ASSERT_TRUE(SharedFont().HasFace(kCjkFace))
        << kCjkFace << " is not installed (package fonts-droid-fallback; run scripts/setup.sh)";
  }
};

// Joins the font check to a table of cases: SetUp comes from FontTest and GetParam from
// WithParamInterface.
template <typename Case>
class FontCaseTest : public FontTest, public ::testing::WithParamInterface<Case> {};

TextLayoutSettings Settings(float width, float height, float size = 40) {
  TextLayoutSettings s;
  s.rect = {0, 0, width, height};
  s.fontSize = size;
  return s;
}

// The TextLayout is new on each call, so the font is the one thing that carries state between two
// calls.
TextLayoutResult Lay(std::string_view text, const TextLayoutSettings& settings, Font& font = SharedFont()) {
  TextLayout layout;
  TextLayoutResult result;
  layout.Layout(font, text, settings, result);
  return result;
}

// With wrapping off and a rect of 100000 units, the measured width is that of the text itself.
// Callers that turn it into a rect width add 0.5, so that rounding cannot push the text out of a
// rect made to its own measure.
float NaturalWidth(std::string_view text, float size = 40) {
  TextLayoutSettings s = Settings(1e5f, 1e5f, size);
  s.wrap = false;
  return Lay(text, s).size.x;
}

// Drops shadow and outline copies but keeps the order, which leaves one quad per drawn glyph. The
// tests index the result by the glyph's place in the text, counted without spaces and newlines.
std::vector<GlyphQuad> Faces(const TextLayoutResult& result) {
  std::vector<GlyphQuad> faces;
  for (const GlyphQuad& q : result.quads) {
    if (q.layer == QuadLayer::Face) faces.push_back(q);
  }
  return faces;
}

// The ranges pick one to four bytes: the lead byte takes the top bits and each byte after it six
// more. For U+306F that is 0xE0 | 3 = E3, then 0x80 | 1 = 81, then 0x80 | 0x2F = AF, the same
// bytes as the ValidThreeBytes case below.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// What each line shows, boxes as "□"; spaces draw nothing and so are not there.
std::vector<std::string> LineTexts(const TextLayoutResult& result) {
  const std::vector<GlyphQuad> faces = Faces(result);
  std::vector<std::string> lines;
  // Runs on across lines, since the faces are one flat list in line order and a line knows just
  // how many of them are its own. The glyph counts of the lines must therefore add up to no more
  // than the number of face quads.
  std::size_t next = 0;
  for (const TextLine& line : result.lines) {
    std::string text;
    for (int k = 0; k < line.glyphs; ++k, ++next) {
      if (faces[next].replacement) {
        text += "□";
      } else {
        AppendUtf8(text, faces[next].codepoint);
      }
    }
    lines.push_back(text);
  }
  return lines;
}

// Brings an expected text to the form LineTexts gives, so the tables can be written with their
// spaces in place.
std::string WithoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// Sum of the atlas coverage under a quad.
int Coverage(const Font& font, const GlyphQuad& q) {
  // The checked at() turns a wrong page number into an exception rather than a read past the end.
  const AtlasPage& page = font.Pages().at(static_cast<std::size_t>(q.page));
  // Texture coordinates are fractions of the page. Multiplying back can land a hair under the
  // whole texel, and plain truncation would turn 17.9999 into 17 and shift the edge by one, hence
  // the rounding.
  const int x0 = static_cast<int>(std::lround(q.u0 * static_cast<float>(page.width)));
  const int x1 = static_cast<int>(std::lround(q.u1 * static_cast<float>(page.width)));
  const int y0 = static_cast<int>(std::lround(q.v0 * static_cast<float>(page.height)));
  const int y1 = static_cast<int>(std::lround(q.v1 * static_cast<float>(page.height)));
  int sum = 0;
  // The right and bottom edges are exclusive and the pixels lie row after row, so texel (x, y) is
  // at y * width + x.
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) sum += page.pixels[static_cast<std::size_t>(y * page.width + x)];
  }
  return sum;
}

void ExpectColor(const Color& actual, const Color& expected) {
  TestSupport::ExpectColorNear(actual, expected, 1e-3f);
}

// ---- line breaks ----------------------------------------------------------------------------

struct BreakCase {
  const char* name;
  const char* text;
  const char* widthOf;  // the rect is as wide as this text; null for a wide rect
  bool wrap;
  // Written with spaces for reading; the test strips them before it compares.
  std::vector<std::string> lines;
  // False in two situations below: a line is wider than the rect because wrapping is off, or a
  // word had to be split to stay inside it.
  bool fits;
};

// The test framework finds this by argument-dependent lookup, so it has to sit in the same
// namespace as the type. Without it a failed case would be reported as raw bytes.
void PrintTo(const BreakCase& c, std::ostream* os) {
  *os << c.name;
}

using LineBreakTest = FontCaseTest<BreakCase>;

TEST_P(LineBreakTest, BreaksWhereExpected) {
  const BreakCase& c = GetParam();
  TextLayoutSettings s = Settings(c.widthOf ? NaturalWidth(c.widthOf) + 0.5f : 2000, 2000);
  s.wrap = c.wrap;
  const TextLayoutResult r = Lay(c.text, s);
  std::vector<std::string> expected;
  for (const std::string& line : c.lines) expected.push_back(WithoutSpaces(line));
  EXPECT_EQ(LineTexts(r), expected);
  EXPECT_EQ(r.fits, c.fits);
  // Without wrapping a line may well exceed the rect, as "Hello world" does in a rect made for
  // "Hello". With it the bound holds even for SpacesHangPastTheEdge, so a line's width must leave
  // out the spaces it ends with.
  if (c.wrap) {
    for (const TextLine& line : r.lines) EXPECT_LE(line.width, s.rect.width);
  }
}

// In the closing punctuation case the rect holds three characters. 日本語 would fill the first line,
// but 。 may not begin the next, so 語 moves down with it and the lines become 日本, 語。日 and 本語. The
// opening bracket works the other way: 日本「 fits, yet 「 may not end a line and goes down to its
// word. The names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreakTest,
    ::testing::Values(
        BreakCase{"AtTheLastSpaceThatFits",
                  "Hello world again",
                  "Hello world",
                  true,
                  {"Hello world", "again"},
                  true},
        BreakCase{"CyrillicAtSpaces", "Играть снова", "Играть", true, {"Играть", "снова"}, true},
        BreakCase{"SpacesHangPastTheEdge", "Hello     Hello", "Hello", true, {"Hello", "Hello"}, true},
        BreakCase{"AtNewlines", "one\ntwo", nullptr, true, {"one", "two"}, true},
        BreakCase{"CrLfIsOneNewline", "one\r\ntwo", nullptr, true, {"one", "two"}, true},
        BreakCase{"EmptyLinesStay", "a\n\nb", nullptr, true, {"a", "", "b"}, true},
        BreakCase{"OnlyAtNewlinesWithoutWrap",
                  "Hello world\nagain",
                  "Hello",
                  false,
                  {"Hello world", "again"},
                  false},
        BreakCase{"LongWordWhereItMust", "Einstellungen", "Einstell", true, {"Einstell", "ungen"}, false},
        BreakCase{
            "BetweenCjkCharacters", "日本語のテキスト", "日本語の", true, {"日本語の", "テキスト"}, true},
        BreakCase{"NeverBeforeClosingPunctuation",
                  "日本語。日本語",
                  "日本語",
                  true,
                  {"日本", "語。日", "本語"},
                  true},
        BreakCase{"NeverAfterOpeningBracket", "日本「語」", "日本「", true, {"日本", "「語」"}, true},
        BreakCase{"BetweenLatinAndCjk", "Level 10クリア", "Level 10ク", true, {"Level 10ク", "リア"}, true}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- alignment ------------------------------------------------------------------------------

struct AlignCase {
  HorizontalAlignment horizontal;
  float fx;
  VerticalAlignment vertical;
  float fy;
};

void PrintTo(const AlignCase& c, std::ostream* os) {
  *os << "horizontal " << c.fx << ", vertical " << c.fy;
}

using AlignmentTest = FontCaseTest<AlignCase>;

TEST_P(AlignmentTest, PlacesEachLineAndTheBlockInTheRect) {
  const AlignCase& c = GetParam();
  TextLayoutSettings s = Settings(400, 300);
  // Away from the origin, because at (0, 0) a layout that ignored the rect's position would pass
  // as well.
  s.rect.x = 100;
  s.rect.y = 200;
  s.horizontal = c.horizontal;
  s.vertical = c.vertical;
  const TextLayoutResult r = Lay("Hi\nHello", s);
  ASSERT_EQ(r.lines.size(), 2u);
  // The lines must differ in width, or aligning the block as a whole would look the same as
  // aligning each line by itself.
  ASSERT_LT(r.lines[0].width, r.lines[1].width);
  for (const TextLine& line : r.lines) {
    EXPECT_NEAR(line.x, s.rect.x + (s.rect.width - line.width) * c.fx, 1e-3f);
  }
  // The metrics are for a font size of 1, so the ascent is scaled before it is taken from the
  // first baseline to reach the top of the block.
  const float top = r.lines[0].baseline - SharedFont().Metrics().ascent * s.fontSize;
  EXPECT_NEAR(top, s.rect.y + (s.rect.height - r.size.y) * c.fy, 1e-3f);
  // The glyphs are where the lines say.
  const std::vector<GlyphQuad> faces = Faces(r);
  // Index 0 is the H of "Hi" and index 2 the H of "Hello". A glyph's ink does not begin exactly at
  // its pen position, so 0.15 of the size, 6 units at 40, is allowed.
  EXPECT_NEAR(faces[0].x0, r.lines[0].x, 0.15f * s.fontSize);
  EXPECT_NEAR(faces[2].x0, r.lines[1].x, 0.15f * s.fontSize);
  // The y axis points down: the second H starts above its own baseline and ends below the first
  // line's, which places it on the second line.
  EXPECT_LT(faces[2].y0, r.lines[1].baseline);
  EXPECT_GT(faces[2].y1, r.lines[0].baseline);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, AlignmentTest,
    ::testing::Values(AlignCase{HorizontalAlignment::Left, 0, VerticalAlignment::Top, 0},
                      AlignCase{HorizontalAlignment::Center, 0.5f, VerticalAlignment::Top, 0},
                      AlignCase{HorizontalAlignment::Right, 1, VerticalAlignment::Top, 0},
                      AlignCase{HorizontalAlignment::Left, 0, VerticalAlignment::Middle, 0.5f},
                      AlignCase{HorizontalAlignment::Center, 0.5f, VerticalAlignment::Middle, 0.5f},
                      AlignCase{HorizontalAlignment::Right, 1, VerticalAlignment::Bottom, 1}));

// ---- best fit -------------------------------------------------------------------------------

TEST_F(FontTest, BestFitTakesTheLargestSizeThatFits) {
  TextLayoutSettings s = Settings(300, 120);
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 100;
  const char* text = "Tap to play and crush the whole crowd";
  const TextLayoutResult r = Lay(text, s);
  // Strictly between the bounds, so the size came from the fit and not from hitting a limit.
  ASSERT_GT(r.fontSize, s.minSize);
  ASSERT_LT(r.fontSize, s.maxSize);
  EXPECT_TRUE(r.fits);
  EXPECT_LE(r.size.y, s.rect.height);

  // Checks the answer from both sides with best fit off: the chosen size has to fit by itself, and
  // the next whole size up must not.
  TextLayoutSettings fixed = s;
  fixed.bestFit = false;
  fixed.fontSize = r.fontSize;
  EXPECT_TRUE(Lay(text, fixed).fits);
  fixed.fontSize = r.fontSize + 1;
  EXPECT_FALSE(Lay(text, fixed).fits) << "a size one larger fits too";
}

TEST_F(FontTest, BestFitStaysWithinItsBounds) {
  TextLayoutSettings s = Settings(600, 300);
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 72;
  const TextLayoutResult roomy = Lay("Play", s);
  EXPECT_EQ(roomy.fontSize, 72);
  EXPECT_TRUE(roomy.fits);

  // Far too small for the text even at 10. The lower bound wins over the rect, and the result
  // reports that through fits.
  s.rect = {0, 0, 20, 5};
  const TextLayoutResult cramped = Lay("Tap to play and crush the whole crowd", s);
  EXPECT_EQ(cramped.fontSize, 10);
  EXPECT_FALSE(cramped.fits);
}

TEST_F(FontTest, BestFitShrinksRatherThanBreakAWord) {
  // At a larger size the word would fit the height on two lines, split.
  TextLayoutSettings s = Settings(NaturalWidth("Einstellungen", 40) + 0.5f, 400);
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 100;
  const TextLayoutResult r = Lay("Einstellungen", s);
  // The rect is as wide as the word at size 40 plus half a unit. At 41 the word grows by a
  // fortieth of its width, more than that slack, while the height of 400 would still leave room
  // for a second line.
  EXPECT_EQ(r.fontSize, 40);
  EXPECT_EQ(r.lines.size(), 1u);
}

// ---- rich text ------------------------------------------------------------------------------

struct LiteralCase {
  const char* text;
  bool richText;
};

void PrintTo(const LiteralCase& c, std::ostream* os) {
  *os << '"' << c.text << '"' << (c.richText ? "" : " as plain text");
}

using LiteralTagTest = FontCaseTest<LiteralCase>;

TEST_P(LiteralTagTest, ShowsTheTagAsTyped) {
  TextLayoutSettings s = Settings(4000, 200);
  s.richText = GetParam().richText;
  const TextLayoutResult r = Lay(GetParam().text, s);
  // Brackets and all have to appear, so a tag that is refused is neither swallowed nor cut short.
  EXPECT_EQ(LineTexts(r), std::vector<std::string>{WithoutSpaces(GetParam().text)});
  // White is what the text gets when no colour is set, so a tag that was shown and also applied
  // would be caught here.
  for (const GlyphQuad& q : Faces(r)) ExpectColor(q.color, Color::White());
}

// Four and ten hex digits are refused, while six and eight are accepted in the next test. Sizes
// that are zero, negative, huge or not a number stay as text, and so does a closing tag with
// nothing open. The last case is well formed and stays literal because rich text is off.
INSTANTIATE_TEST_SUITE_P(
    UnknownOrMalformed, LiteralTagTest,
    ::testing::Values(LiteralCase{"<color=red>x", true}, LiteralCase{"<colour=#FF0000>x", true},
                      LiteralCase{"<color=#FF00>x", true}, LiteralCase{"<color=#GG0000>x", true},
                      LiteralCase{"<color=#FF0000FF00>x", true}, LiteralCase{"<size=-3>x", true},
                      LiteralCase{"<size=0>x", true}, LiteralCase{"<size=abc>x", true},
                      LiteralCase{"<size=5000>x", true}, LiteralCase{"</b>x", true},
                      LiteralCase{"</color>x", true}, LiteralCase{"<B>x", true}, LiteralCase{"<b x", true},
                      LiteralCase{"a < b > c", true}, LiteralCase{"<>x", true},
                      LiteralCase{"<b>x</b>", false}));

TEST_F(FontTest, ColourTagsNestAndTakeAlpha) {
  TextLayoutSettings s = Settings(1000, 200);
  s.richText = true;
  // Grey differs from both tag colours and from white, so the final "d" shows a return to the
  // settings' colour and not to a default.
  s.color = {0.5f, 0.5f, 0.5f, 1};
  const TextLayoutResult r = Lay("<color=#FF0000>a<color=#0000FFcc>b</color>c</color>d", s);
  const std::vector<GlyphQuad> faces = Faces(r);
  ASSERT_EQ(LineTexts(r), std::vector<std::string>{"abcd"});
  ExpectColor(faces[0].color, {1, 0, 0, 1});
  // The last two digits are alpha: 0xCC is 204, and 204 / 255 = 0.8.
  ExpectColor(faces[1].color, {0, 0, 1, 0.8f});
  // Closing the inner tag goes back to the enclosing red, not to the base colour, so open colours
  // have to be kept as a stack.
  ExpectColor(faces[2].color, {1, 0, 0, 1});
  ExpectColor(faces[3].color, s.color);
}

TEST_F(FontTest, SizeTagsScaleTheirRunAndTheLine) {
  TextLayoutSettings s = Settings(1000, 400);
  s.richText = true;
  // The middle H has the plain size of 40, so the runs at 20 and 80 should come out half and twice
  // as tall. An H stands flat on the baseline, which is why comparing the bottom edges below is
  // enough to check that the runs share one.
  const TextLayoutResult r = Lay("<size=20>H</size>H<size=80>H</size>", s);
  const std::vector<GlyphQuad> faces = Faces(r);
  ASSERT_EQ(faces.size(), 3u);
  const float plain = faces[1].y1 - faces[1].y0;
  EXPECT_NEAR((faces[0].y1 - faces[0].y0) / plain, 0.5f, 0.1f);
  EXPECT_NEAR((faces[2].y1 - faces[2].y0) / plain, 2.0f, 0.2f);
  // One baseline, as tall as its tallest run.
  EXPECT_NEAR(faces[0].y1, faces[2].y1, 1.5f);
  EXPECT_NEAR(r.size.y, (SharedFont().Metrics().ascent + SharedFont().Metrics().descent) * 80, 0.5f);
}

TEST_F(FontTest, BoldTagsThickenTheirRun) {
  TextLayoutSettings s = Settings(1000, 200);
  s.richText = true;
  const TextLayoutResult r = Lay("<b>l</b>l", s);
  const std::vector<GlyphQuad> faces = Faces(r);
  ASSERT_EQ(faces.size(), 2u);
  // The same letter in both runs makes them directly comparable: bold has to be wider and carry
  // more ink.
  EXPECT_GT(faces[0].x1 - faces[0].x0, faces[1].x1 - faces[1].x0 + 0.5f);
  EXPECT_GT(Coverage(SharedFont(), faces[0]), Coverage(SharedFont(), faces[1]));
  // The advance has to grow too, or bold letters would crowd into each other while the measured
  // width stayed the same.
  EXPECT_GT(Lay("<b>lll</b>", s).size.x, NaturalWidth("lll") + 1);
}

TEST_F(FontTest, ALayoutReusedForAnotherTextCarriesNothingOver) {
  TextLayoutSettings s = Settings(1000, 200);
  s.richText = true;
  TextLayout layout;
  TextLayoutResult result;
  // Leaves three tags open and two lines behind, so any style or line not reset would show in the
  // layout of "y" that follows.
  layout.Layout(SharedFont(), "<b><size=80><color=#FF0000>Unclosed tags\nand two lines", s, result);
  layout.Layout(SharedFont(), "y", s, result);
  const TextLayoutResult fresh = Lay("y", s);
  ASSERT_EQ(result.quads.size(), fresh.quads.size());
  ASSERT_EQ(result.lines.size(), 1u);
  EXPECT_EQ(result.size, fresh.size);
  // Compared with a layout from a fresh TextLayout, so a leftover offset shows even if the size
  // happens to agree.
  EXPECT_EQ(result.quads[0].x0, fresh.quads[0].x0);
  ExpectColor(result.quads[0].color, Color::White());
}

// ---- invalid text and missing glyphs --------------------------------------------------------

struct BoxCase {
  const char* name;
  std::string bytes;
  std::string shown;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << c.name;
}

using ReplacementTest = FontCaseTest<BoxCase>;

TEST_P(ReplacementTest, ShowsAVisibleBox) {
  const TextLayoutResult r = Lay(GetParam().bytes, Settings(2000, 200));
  EXPECT_EQ(LineTexts(r), std::vector<std::string>{GetParam().shown});
  for (const GlyphQuad& q : Faces(r)) {
    // A box must take up room and have ink, so that bad text is noticed on screen instead of
    // leaving a gap.
    EXPECT_GT(q.x1 - q.x0, 0);
    EXPECT_GT(Coverage(SharedFont(), q), 0) << "U+" << std::hex << static_cast<uint32_t>(q.codepoint);
  }
}

// The number of boxes follows how far a sequence could still have been valid. E3 81 is a proper
// start cut short and gives one box. In ED A0 80 the second byte is already not allowed after ED,
// so each of the three bytes gives its own, and F4 90 80 80 gives four in the same way. The
// StrayByte literal is split in two because a hex escape would otherwise take in the "b" after it.
INSTANTIATE_TEST_SUITE_P(Texts, ReplacementTest,
                         ::testing::Values(BoxCase{"StrayByte",
                                                   "a\xFF"
                                                   "b",
                                                   "a□b"},
                                           BoxCase{"Overlong", "\xC0\xAF", "□□"},
                                           BoxCase{"TruncatedAtTheEnd", "x\xE3\x81", "x□"},
                                           BoxCase{"TruncatedBeforeAscii", "\xE3\x81x", "□x"},
                                           BoxCase{"Surrogate", "\xED\xA0\x80", "□□□"},
                                           BoxCase{"BeyondUnicode", "\xF4\x90\x80\x80", "□□□□"},
                                           BoxCase{"ValidThreeBytes", "\xE3\x81\xAF", "は"},
                                           BoxCase{"ReplacementCharacter", "\xEF\xBF\xBD", "□"},
                                           BoxCase{"ControlCharacter", "a\x01z", "a□z"},
                                           BoxCase{"NoFaceHasIt", "ༀ\U0010FFFD", "□□"}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- the installed fonts --------------------------------------------------------------------

struct ScriptCase {
  const char* language;
  const char* text;
  // The face that has to supply each drawn character, compared by name because the index depends
  // on which fonts were loaded.
  const char* face;
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
  *os << c.language;
}

using ScriptTest = FontCaseTest<ScriptCase>;

TEST_P(ScriptTest, DrawsRealGlyphsFromTheRightFace) {
  Font& font = SharedFont();
  const TextLayoutResult r = Lay(GetParam().text, Settings(2000, 200));
  const std::vector<GlyphQuad> faces = Faces(r);
  ASSERT_FALSE(faces.empty());
  for (const GlyphQuad& q : faces) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(q.codepoint));
    EXPECT_FALSE(q.replacement);
    const CharInfo& info = font.Char(q.codepoint);
    // Stops before FaceName is asked for a negative index.
    ASSERT_GE(info.face, 0);
    EXPECT_EQ(font.FaceName(info.face), GetParam().face);
    const int area =
        static_cast<int>(std::lround((q.u1 - q.u0) * static_cast<float>(font.Pages()[0].width) *
                                     (q.v1 - q.v0) * static_cast<float>(font.Pages()[0].height)));
    // At least a twentieth of full coverage: a glyph of 20 by 30 texels has an area of 600 and
    // needs more than 600 * 255 / 20 = 7650. This catches a glyph that has a quad but an almost
    // blank bitmap. The area is worked out with the size of page 0, so it relies on the pages
    // being equally large.
    EXPECT_GT(Coverage(font, q), area * 255 / 20) << "almost nothing drawn";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScriptTest,
                         ::testing::Values(ScriptCase{"English", "Play again", kLatinFace},
                                           ScriptCase{"Russian", "Играть снова", kLatinFace},
                                           ScriptCase{"Greek", "Παίξε", kLatinFace},
                                           ScriptCase{"Japanese", "もう一度プレイ", kCjkFace},
                                           ScriptCase{"Chinese", "再玩一次", kCjkFace}),
                         [](const auto& test) { return std::string(test.param.language); });

TEST_F(FontTest, KerningTightensPairs) {
  TextLayoutSettings s = Settings(1000, 200);
  // Kerning is left at its default here, so the test also depends on that default being on.
  const float kerned = Lay("AVAV", s).size.x;
  s.kerning = false;
  EXPECT_LT(kerned, Lay("AVAV", s).size.x - 1);
}

// ---- effects --------------------------------------------------------------------------------

TEST_F(FontTest, ShadowsThenOutlinesThenFaces) {
  TextLayoutSettings s = Settings(1000, 200);
  s.color = {1, 1, 0, 0.5f};
  s.outlineWidth = 2;
  s.outlineColor = {0, 0, 0, 1};
  s.shadowOffset = {3, 4};
  s.shadowColor = {0, 0, 1, 0.5f};
  const TextLayoutResult r = Lay("H i", s);
  // Two drawn glyphs, as the space has no quad, with one shadow, eight outline copies and one face
  // each. That gives 2 shadows, 16 outlines and 2 faces, hence the starts at 0, 2 and 18. Grouping
  // by layer and not by glyph keeps one letter's outline from being drawn over its neighbour's
  // face.
  ASSERT_EQ(r.quads.size(), 2u * 10);
  const GlyphQuad* shadows = &r.quads[0];
  const GlyphQuad* outlines = &r.quads[2];
  const GlyphQuad* faces = &r.quads[18];
  for (int g = 0; g < 2; ++g) {
    EXPECT_EQ(shadows[g].layer, QuadLayer::Shadow);
    EXPECT_EQ(faces[g].layer, QuadLayer::Face);
    EXPECT_EQ(shadows[g].codepoint, faces[g].codepoint);
    EXPECT_FLOAT_EQ(shadows[g].x0, faces[g].x0 + 3);
    EXPECT_FLOAT_EQ(shadows[g].y1, faces[g].y1 + 4);
    // The shadow is the same bitmap moved, so it takes no atlas space of its own.
    EXPECT_EQ(shadows[g].u0, faces[g].u0);
    // An effect's alpha is multiplied by the text's, so faded text fades whole: 0.5 * 0.5 = 0.25
    // for the shadow and 1 * 0.5 = 0.5 for the outline.
    ExpectColor(shadows[g].color, {0, 0, 1, 0.25f});
    float spread = 0;
    for (int d = 0; d < 8; ++d) {
      const GlyphQuad& o = outlines[g * 8 + d];
      EXPECT_EQ(o.layer, QuadLayer::Outline);
      EXPECT_EQ(o.codepoint, faces[g].codepoint);
      ExpectColor(o.color, {0, 0, 0, 0.5f});
      const float distance = std::hypot(o.x0 - faces[g].x0, o.y0 - faces[g].y0);
      // The distance is measured along a straight line, so a diagonal copy may not sit 2 away on
      // both axes; it has about 1.41 on each.
      EXPECT_NEAR(distance, 2, 1e-4f);
      // Offsets on opposite sides cancel, so a ring that is even all round adds up to zero.
      spread += o.x0 - faces[g].x0 + o.y0 - faces[g].y0;
    }
    EXPECT_NEAR(spread, 0, 1e-4f) << "the outline leans to one side";
  }
}

// ---- the atlas ------------------------------------------------------------------------------

TEST_F(FontTest, BakesEachBucketOnceAndReportsWhatChanged) {
  // Starts from a new font, because the shared one may already hold this glyph and would then have
  // nothing to bake.
  Font font;
  ASSERT_FALSE(font.TakeDirty(0).Empty()) << "the boxes are baked up front";
  // Taking the changed rect also clears it, so a second call with no bake in between comes back
  // empty.
  EXPECT_TRUE(font.TakeDirty(0).Empty());

  TextLayoutSettings s = Settings(1000, 200, 32);
  const TextLayoutResult first = Lay("A", s, font);
  const uint32_t revision = font.Pages()[0].revision;
  const AtlasRect dirty = font.TakeDirty(0);
  const AtlasPage& page = font.Pages()[0];
  const GlyphQuad& a = first.quads[0];
  // The rect may be larger than the glyph but has to cover it, or a partial upload of the page
  // would miss some of its texels.
  EXPECT_LE(dirty.x0, std::lround(a.u0 * static_cast<float>(page.width)));
  EXPECT_GE(dirty.x1, std::lround(a.u1 * static_cast<float>(page.width)));
  EXPECT_LE(dirty.y0, std::lround(a.v0 * static_cast<float>(page.height)));
  EXPECT_GE(dirty.y1, std::lround(a.v1 * static_cast<float>(page.height)));

  s.fontSize = 27;  // the same bucket: the same bitmap, drawn a little smaller
  const TextLayoutResult smaller = Lay("A", s, font);
  EXPECT_EQ(font.Pages()[0].revision, revision);
  EXPECT_TRUE(font.TakeDirty(0).Empty());
  EXPECT_EQ(smaller.quads[0].u0, a.u0);
  // The bitmap is shared, so the smaller size has to come from the quad's corners.
  EXPECT_LT(smaller.quads[0].x1 - smaller.quads[0].x0, a.x1 - a.x0);

  // Falls in another bucket than 32, so the glyph is baked anew and the page's revision goes up.
  s.fontSize = 40;
  Lay("A", s, font);
  EXPECT_GT(font.Pages()[0].revision, revision);
}

TEST_F(FontTest, BakesAtTheSizeOnScreen) {
  TextLayoutSettings s = Settings(1000, 200, 32);
  // Copied by value: the result is a temporary, and a reference into its quads would dangle after
  // this line.
  const GlyphQuad one = Lay("W", s).quads[0];
  s.pixelsPerUnit = 2;
  const GlyphQuad two = Lay("W", s).quads[0];
  EXPECT_NEAR(two.x1 - two.x0, one.x1 - one.x0, 1.0f);
  // Twice the pixels per unit leaves the quad as large as before in layout units but needs twice
  // the texels across, so the text stays sharp.
  EXPECT_NEAR((two.u1 - two.u0) / (one.u1 - one.u0), 2.0f, 0.15f);
}

TEST_F(FontTest, AFullAtlasSpillsToNewPagesThenDrawsBoxes) {
  LogCapture log;
  Font font(DefaultFontSources(), 512, 2);
  // Wide enough, with wrapping off, to put the whole text on one line.
  TextLayoutSettings s = Settings(100000, 400, 128);
  s.wrap = false;
  // More ideographs at the largest bucket than two small pages hold.
  const TextLayoutResult r = Lay(
      "的是不了人我在有他这为之大来以个中上们到说国和地也子时道出而要于就下得可生自会那后能对着事其里所去行过"
      "家十用发天如然作方成者多",
      s, font);
  EXPECT_EQ(font.Pages().size(), 2u);
  const std::vector<GlyphQuad> faces = Faces(r);
  // All 63 characters still get a quad. Those that no longer fit are replaced and not dropped, so
  // the text keeps its length.
  ASSERT_EQ(faces.size(), 63u);
  EXPECT_FALSE(faces.front().replacement);
  EXPECT_EQ(faces.front().page, 0);
  EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), [](const GlyphQuad& q) { return q.page == 1; }));
  EXPECT_TRUE(faces.back().replacement);
  // Boxes are baked when the font is made, so they can still be drawn once the pages are full.
  EXPECT_GT(Coverage(font, faces.back()), 0);
  // One warning for the whole overflow, however many glyphs it turns into boxes.
  EXPECT_EQ(log.Count(LogLevel::Warning, "The font atlas is full: glyphs not yet baked draw as boxes"), 1);
}

// ---- finding the fonts ----------------------------------------------------------------------

TEST(FontFiles, AMissingOrForeignFileLeavesTheOtherFaces) {
  TestSupport::TempDir dir;
  const std::string junk = dir.File("junk.ttf");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // font reads it.
  std::ofstream(junk) << "not a font at all, only some text";
  LogCapture log;
  // The paths of a source are tried in turn, and both fail here for different reasons: one does
  // not exist, the other is no font. The log capture has to be in place first, because the
  // warnings come from this constructor.
  Font font({{"Missing Sans", {"/nonexistent/a.ttf", junk}}, DefaultFontSources()[0]});
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Font Missing Sans: " + junk + " is not a TrueType font"));
  EXPECT_TRUE(
      log.Has(LogLevel::Warning, "Font Missing Sans not found (tried /nonexistent/a.ttf, " + junk + ")"));
  ASSERT_EQ(font.FaceCount(), 1) << kLatinFace << " is not installed (run scripts/setup.sh)";
  // A source that fails takes no index, so the second source becomes face 0.
  EXPECT_EQ(font.FaceName(0), kLatinFace);
  EXPECT_FALSE(font.Char(U'A').replacement);
}

TEST(FontFiles, WithNoFontEveryCharacterIsABox) {
  LogCapture log;
  // An empty list is passed explicitly, since a Font made without arguments finds the installed
  // faces. No fixture is used either, so this runs on a machine with no fonts.
  Font font(std::vector<FontSource>{});
  EXPECT_TRUE(log.Has(LogLevel::Warning, "No font could be loaded: every character draws as a box"));
  const TextLayoutResult r = Lay("Hi", Settings(1000, 200), font);
  EXPECT_EQ(LineTexts(r), std::vector<std::string>{"□□"});
  // The boxes do not come from a font file, so they have ink even with no face loaded.
  for (const GlyphQuad& q : r.quads) EXPECT_GT(Coverage(font, q), 0);
}

}  // namespace
