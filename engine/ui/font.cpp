#include "engine/ui/font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <stb/stb_truetype.h>

#include "engine/files.h"
#include "engine/log.h"

namespace Engine {
namespace {

// Steps of about a quarter: a glyph is never shrunk by more than that from its bitmap, which
// keeps it sharp without a bitmap per size.
constexpr std::array<int, 10> kBuckets = {16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
constexpr int kPadding = 1;  // empty pixels around each glyph, so filtering never reads a neighbour
constexpr float kBoldEm = 1.0f / 28.0f;

// The replacement box, in ems.
constexpr float kBoxAdvance = 0.6f, kBoxLeft = 0.05f, kBoxWidth = 0.5f, kBoxHeight = 0.7f;

int BucketIndex(int bucket) {
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    if (kBuckets[i] == bucket) return static_cast<int>(i);
  }
  return static_cast<int>(kBuckets.size()) - 1;
}

uint32_t BitmapKey(char32_t codepoint, int bucket, bool bold) {
  return static_cast<uint32_t>(codepoint) | (static_cast<uint32_t>(BucketIndex(bucket)) << 21) |
         (bold ? 1u << 25 : 0u);
}

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

uint32_t ReadU32(const std::string& data, std::size_t at) {
  const auto byte = [&](std::size_t k) {
    return static_cast<uint32_t>(static_cast<unsigned char>(data[at + k]));
  };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// stb_truetype trusts the file's table directory and would read past the end of a truncated
// or foreign file; this checks that the directory and every table it names lie inside the file.
bool LooksLikeFont(const std::string& data) {
  if (data.size() < 12) return false;
  std::size_t start = 0;
  if (ReadU32(data, 0) == 0x74746366) {  // 'ttcf', a collection: check its first font
    if (data.size() < 16) return false;
    start = ReadU32(data, 12);
    if (start > data.size() - 12) return false;
  }
  const uint32_t version = ReadU32(data, start);
  if (version != 0x00010000 && version != 0x74727565 && version != 0x4F54544F)
    return false;  // 1.0, 'true', 'OTTO'
  const std::size_t tables = ReadU32(data, start + 4) >> 16;
  if (data.size() - start - 12 < tables * 16) return false;
  for (std::size_t t = 0; t < tables; ++t) {
    const std::size_t entry = start + 12 + t * 16;
    const std::size_t offset = ReadU32(data, entry + 8), length = ReadU32(data, entry + 12);
    if (offset > data.size() || length > data.size() - offset) return false;
  }
  return true;
}

void PlaceIn(const AtlasPage& page, int index, const AtlasRect& rect, GlyphBitmap& out) {
  out.page = index;
  out.rect = rect;
  const float w = static_cast<float>(page.width), h = static_cast<float>(page.height);
  out.u0 = static_cast<float>(rect.x0) / w;
  out.v0 = static_cast<float>(rect.y0) / h;
  out.u1 = static_cast<float>(rect.x1) / w;
  out.v1 = static_cast<float>(rect.y1) / h;
}

}  // namespace

std::vector<FontSource> DefaultFontSources() {
  // Droid Sans Fallback covers Japanese kana and the Chinese ideographs in one 4 MB file (2.1 MB
  // gzipped), a fifth smaller than WenQuanYi Micro Hei: it matters on a phone and in the web
  // download.
  return {
      {"DejaVu Sans Bold",
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"}},
      {"Droid Sans Fallback",
       {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf"}},
  };
}

struct Font::Face {
  std::string name;
  std::string data;  // stb_truetype reads the file in place, so it lives as long as the face
  stbtt_fontinfo info{};
  float emScale = 0;  // font units to ems
};

Font::Font(const std::vector<FontSource>& sources, int pageSize, int maxPages)
    : pageSize_(std::max(pageSize, 256)), maxPages_(std::max(maxPages, 1)) {
  for (const FontSource& source : sources) {
    std::string tried;
    bool loaded = false;
    for (const std::string& path : source.paths) {
      auto face = std::make_unique<Face>();
      face->name = source.name;
      const Files::ReadStatus status = Files::ReadAllText(path, face->data);
      if (!tried.empty()) tried += ", ";
      tried += path;
      if (status != Files::ReadStatus::Ok) continue;
      const auto* bytes = reinterpret_cast<const unsigned char*>(face->data.data());
      const int offset = LooksLikeFont(face->data) ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
      if (offset < 0 || !stbtt_InitFont(&face->info, bytes, offset)) {
        Log::Warning("Font " + source.name + ": " + path + " is not a TrueType font");
        continue;
      }
      face->emScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
      faces_.push_back(std::move(face));
      loaded = true;
      break;
    }
    if (!loaded) Log::Warning("Font " + source.name + " not found (tried " + tried + ")");
  }
  if (faces_.empty()) {
    Log::Warning("No font could be loaded: every character draws as a box");
  } else {
    const Face& first = *faces_.front();
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&first.info, &ascent, &descent, &lineGap);
    metrics_ = {static_cast<float>(ascent) * first.emScale, static_cast<float>(-descent) * first.emScale,
                static_cast<float>(lineGap) * first.emScale};
  }
  // The boxes go in first, so even a full atlas has something to show.
  for (int bucket : kBuckets) Bitmap(kReplacementChar, static_cast<float>(bucket), false);
}

Font::~Font() = default;

Font& Font::Shared() {
  static Font font;
  return font;
}

int Font::FaceCount() const {
  return static_cast<int>(faces_.size());
}

const std::string& Font::FaceName(int face) const {
  return faces_.at(static_cast<std::size_t>(face))->name;
}

bool Font::HasFace(std::string_view name) const {
  return std::any_of(faces_.begin(), faces_.end(), [&](const auto& face) { return face->name == name; });
}

int Font::SizeBucket(float pixels) {
  for (int bucket : kBuckets) {
    if (pixels <= static_cast<float>(bucket) + 0.01f) return bucket;
  }
  return kBuckets.back();
}

int Font::BoldExtra(int bucket) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(bucket) * kBoldEm)));
}

const CharInfo& Font::Char(char32_t codepoint) {
  auto found = chars_.find(codepoint);
  if (found != chars_.end()) return found->second;
  CharInfo info;
  info.replacement = true;
  info.advance = kBoxAdvance;
  if (codepoint != kReplacementChar && !IsControl(codepoint)) {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
      const Face& face = *faces_[i];
      const int glyph = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
      if (glyph == 0) continue;
      int advance = 0, leftBearing = 0;
      stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &leftBearing);
      info = {static_cast<int>(i), glyph, static_cast<float>(advance) * face.emScale,
              stbtt_IsGlyphEmpty(&face.info, glyph) != 0, false};
      break;
    }
  }
  return chars_.emplace(codepoint, info).first->second;
}

float Font::Advance(const CharInfo& info, float pixels, bool bold) const {
  return (info.advance + (bold ? kBoldEm : 0.0f)) * pixels;
}

float Font::Kerning(const CharInfo& left, const CharInfo& right) const {
  if (left.face < 0 || left.face != right.face) return 0;
  const Face& face = *faces_[static_cast<std::size_t>(left.face)];
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&face.info, left.glyph, right.glyph)) * face.emScale;
}

const GlyphBitmap& Font::Bitmap(char32_t codepoint, float pixels, bool bold) {
  const int bucket = SizeBucket(pixels);
  const uint32_t key = BitmapKey(codepoint, bucket, bold);
  auto found = bitmaps_.find(key);
  if (found != bitmaps_.end()) return found->second;
  const CharInfo& info = Char(codepoint);
  GlyphBitmap bitmap;
  bitmap.bucket = bucket;
  if (info.replacement) {
    // Every box of a bucket is the same picture, whatever it stands for.
    const uint32_t boxKey = BitmapKey(kReplacementChar, bucket, false);
    auto box = bitmaps_.find(boxKey);
    if (box != bitmaps_.end()) {
      bitmap = box->second;
    } else {
      BakeBox(bucket, bitmap);
    }
  } else if (!info.blank) {
    Bake(info, bucket, bold, bitmap);
  }
  return bitmaps_.emplace(key, bitmap).first->second;
}

void Font::Bake(const CharInfo& info, int bucket, bool bold, GlyphBitmap& out) {
  const Face& face = *faces_[static_cast<std::size_t>(info.face)];
  const float scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(bucket));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face.info, info.glyph, scale, scale, &x0, &y0, &x1, &y1);
  const int extra = bold ? BoldExtra(bucket) : 0;
  const int limit = pageSize_ - 2 * kPadding;
  const int width = std::min(x1 - x0 + extra, limit);
  const int height = std::min(y1 - y0, limit);
  if (width <= extra || height <= 0) return;  // nothing drawn, as a blank

  int page = 0, x = 0, y = 0;
  if (!Place(width, height, page, x, y)) {
    if (!fullWarned_) {
      Log::Warning("The font atlas is full: glyphs not yet baked draw as boxes");
      fullWarned_ = true;
    }
    out = bitmaps_.at(BitmapKey(kReplacementChar, bucket, false));
    return;
  }

  scratch_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  stbtt_MakeGlyphBitmap(&face.info, scratch_.data(), width - extra, height, width, scale, scale, info.glyph);
  if (extra > 0) {
    // Each pixel takes the strongest of the pixels up to extra to its left: strokes thicken
    // to the right. Going right to left reads only pixels not yet rewritten.
    for (int row = 0; row < height; ++row) {
      uint8_t* line = scratch_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
      for (int col = width - 1; col >= 0; --col) {
        uint8_t strongest = line[col];
        for (int k = 1; k <= extra && col - k >= 0; ++k) strongest = std::max(strongest, line[col - k]);
        line[col] = strongest;
      }
    }
  }

  AtlasPage& target = pages_[static_cast<std::size_t>(page)];
  for (int row = 0; row < height; ++row) {
    std::memcpy(&target.pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(target.width) +
                               static_cast<std::size_t>(x)],
                &scratch_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)],
                static_cast<std::size_t>(width));
  }
  PlaceIn(target, page, {x, y, x + width, y + height}, out);
  out.offsetX = x0;
  out.offsetY = y0;
  MarkDirty(target, out.rect);
}

void Font::BakeBox(int bucket, GlyphBitmap& out) {
  const float size = static_cast<float>(bucket);
  const int width = std::max(3, static_cast<int>(std::lround(size * kBoxWidth)));
  const int height = std::max(4, static_cast<int>(std::lround(size * kBoxHeight)));
  const int stroke = std::max(1, static_cast<int>(std::lround(size / 14.0f)));
  int page = 0, x = 0, y = 0;
  if (!Place(width, height, page, x, y)) return;  // only with a page too small for any glyph
  AtlasPage& target = pages_[static_cast<std::size_t>(page)];
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const bool edge = row < stroke || row >= height - stroke || col < stroke || col >= width - stroke;
      target.pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(target.width) +
                    static_cast<std::size_t>(x + col)] = edge ? 255 : 0;
    }
  }
  PlaceIn(target, page, {x, y, x + width, y + height}, out);
  out.offsetX = static_cast<int>(std::lround(size * kBoxLeft));
  out.offsetY = -height;
  out.box = true;
  MarkDirty(target, out.rect);
}

// Shelves: rows as tall as the first glyph put on them, each glyph to the right of the last.
// Glyphs of one size are of similar heights, so little is wasted, and placing is a short walk.
bool Font::Place(int width, int height, int& page, int& x, int& y) {
  const int w = width + kPadding, h = height + kPadding;
  for (std::size_t p = 0;; ++p) {
    if (p == pages_.size()) {
      if (static_cast<int>(p) == maxPages_) return false;
      AtlasPage fresh;
      fresh.width = fresh.height = pageSize_;
      fresh.pixels.assign(static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_), 0);
      pages_.push_back(std::move(fresh));
      shelves_.push_back({{}, kPadding});
    }
    PageShelves& layout = shelves_[p];
    Shelf* best = nullptr;
    for (Shelf& shelf : layout.shelves) {
      // A glyph takes a shelf at most twice its height, so small marks do not waste tall rows.
      if (shelf.height >= h && shelf.height <= 2 * h && shelf.used + w <= pageSize_ &&
          (!best || shelf.height < best->height)) {
        best = &shelf;
      }
    }
    if (!best && layout.bottom + h <= pageSize_ && kPadding + w <= pageSize_) {
      layout.shelves.push_back({layout.bottom, h, kPadding});
      layout.bottom += h;
      best = &layout.shelves.back();
    }
    if (best) {
      page = static_cast<int>(p);
      x = best->used;
      y = best->y;
      best->used += w;
      return true;
    }
  }
}

void Font::MarkDirty(AtlasPage& page, const AtlasRect& rect) {
  if (page.dirty.Empty()) {
    page.dirty = rect;
  } else {
    page.dirty = {std::min(page.dirty.x0, rect.x0), std::min(page.dirty.y0, rect.y0),
                  std::max(page.dirty.x1, rect.x1), std::max(page.dirty.y1, rect.y1)};
  }
  ++page.revision;
}

AtlasRect Font::TakeDirty(int page) {
  AtlasRect taken;
  std::swap(taken, pages_.at(static_cast<std::size_t>(page)).dirty);
  return taken;
}

}  // namespace Engine
