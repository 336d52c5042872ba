#pragma once
// Font: the game's typefaces, read from the system at run time, and the atlas their glyphs are
// baked into on demand.
//
//   Font(sources)          — loads the first readable font file of each source; a source with
//                            none logs a warning and the other faces serve its characters
//   Char(codepoint)        — which face draws a character and its advance; a character that no
//                            face has (or U+FFFD, which invalid UTF-8 decodes to) is the
//                            replacement box, never nothing
//   Bitmap(char, size, bold) — the character's pixels in the atlas at the size bucket of size,
//                            baked on first use; later calls only look it up
//   Shared()               — the one font every label draws with
//   Pages() / TakeDirty(page) — the single-channel atlas pages and the region of each changed
//                            since the renderer last uploaded it
//
// Sizes are pixels per em. Glyphs bake at the size rounded up to a bucket (SizeBucket), so a few
// bitmaps serve every size and a text drawn between buckets is scaled down a little, never up
// (except past the largest bucket). Bold is the face emboldened when baked: the base face is
// already a bold sans and the CJK face has no bold, so one rule serves both.
//
// Once a text's glyphs are baked, looking them up again allocates nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

struct FontSource {
  std::string name;                // as the logs name it
  std::vector<std::string> paths;  // tried in order; the first file that loads is used
};

// DejaVu Sans Bold for Latin, Greek and Cyrillic, then Droid Sans Fallback for Japanese and
// Chinese (see font.cpp for why that one).
std::vector<FontSource> DefaultFontSources();

struct AtlasRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

struct AtlasPage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // coverage, one byte per pixel, rows from the top
  AtlasRect dirty;              // changed since the last TakeDirty
  uint32_t revision = 0;        // bumped by every bake
};

// A character, whatever its size.
struct CharInfo {
  int face = -1;       // index among the loaded faces; -1 for the replacement box
  int glyph = 0;       // glyph index in that face
  float advance = 0;   // in ems
  bool blank = false;  // draws nothing (a space)
  bool replacement = false;
};

// A character's pixels at one size bucket.
struct GlyphBitmap {
  int page = 0;
  AtlasRect rect;  // in the page's pixels; empty for blanks
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int offsetX = 0, offsetY = 0;  // top left of the bitmap from the pen on the baseline, y down
  int bucket = 0;                // the pixel size it was baked at
  bool box = false;              // the replacement box: a missing glyph, or a full atlas
};

struct FontMetrics {
  float ascent = 0.8f, descent = 0.2f, lineGap = 0;  // in ems; descent is positive below the baseline
};

class Font {
 public:
  static constexpr char32_t kReplacementChar = 0xFFFD;

  explicit Font(const std::vector<FontSource>& sources = DefaultFontSources(), int pageSize = 1024,
                int maxPages = 4);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The game's font, every label's: loaded on first use and kept for the process, so the
  // atlas a renderer uploaded stays valid from one scene to the next.
  static Font& Shared();

  int FaceCount() const;
  const std::string& FaceName(int face) const;
  bool HasFace(std::string_view name) const;

  // The pixel size glyphs of this size bake at.
  static int SizeBucket(float pixels);
  // What <b> adds to a glyph's width, in pixels at a bucket.
  static int BoldExtra(int bucket);

  const CharInfo& Char(char32_t codepoint);
  // Advance of a character at a size in pixels, bold included.
  float Advance(const CharInfo& info, float pixels, bool bold) const;
  // Pair adjustment in ems; zero across faces.
  float Kerning(const CharInfo& left, const CharInfo& right) const;
  // Of the first face, which sets the lines of every face.
  const FontMetrics& Metrics() const { return metrics_; }

  const GlyphBitmap& Bitmap(char32_t codepoint, float pixels, bool bold);

  const std::vector<AtlasPage>& Pages() const { return pages_; }
  AtlasRect TakeDirty(int page);

 private:
  struct Face;
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  struct PageShelves {
    std::vector<Shelf> shelves;
    int bottom = 0;
  };

  bool Place(int width, int height, int& page, int& x, int& y);
  void Bake(const CharInfo& info, int bucket, bool bold, GlyphBitmap& out);
  void BakeBox(int bucket, GlyphBitmap& out);
  void MarkDirty(AtlasPage& page, const AtlasRect& rect);

  std::vector<std::unique_ptr<Face>> faces_;
  FontMetrics metrics_;
  int pageSize_;
  int maxPages_;
  bool fullWarned_ = false;
  std::vector<AtlasPage> pages_;
  std::vector<PageShelves> shelves_;
  std::unordered_map<char32_t, CharInfo> chars_;
  std::unordered_map<uint32_t, GlyphBitmap> bitmaps_;
  std::vector<uint8_t> scratch_;  // a glyph's pixels before they go into the atlas
};

}  // namespace Engine
