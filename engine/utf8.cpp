/*
 * Converts between code points and UTF-8 bytes, one code point per call, with no state kept
 * between calls. The encoder appends one to four bytes to a string. The decoder reads from an
 * index the caller owns and moves on, so a loop over a text calls it until the index reaches the
 * size.
 */
#include "engine/utf8.h"

#include <cstdint>

namespace Engine {

void AppendUtf8(std::string& out, char32_t c) {
  const auto u = static_cast<uint32_t>(c);
  if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return;
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    // U+00E9 becomes C3 A9: the top bits give 3, the low six give 29 hex.
    out.push_back(static_cast<char>(0xC0u | (u >> 6)));
    out.push_back(static_cast<char>(0x80u | (u & 0x3Fu)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0u | (u >> 12)));
    out.push_back(static_cast<char>(0x80u | ((u >> 6) & 0x3Fu)));
    out.push_back(static_cast<char>(0x80u | (u & 0x3Fu)));
  } else {
    out.push_back(static_cast<char>(0xF0u | (u >> 18)));
    out.push_back(static_cast<char>(0x80u | ((u >> 12) & 0x3Fu)));
    out.push_back(static_cast<char>(0x80u | ((u >> 6) & 0x3Fu)));
    out.push_back(static_cast<char>(0x80u | (u & 0x3Fu)));
  }
}

char32_t NextUtf8(std::string_view text, std::size_t& at) {
  // The index must be below text.size(). The lead is passed before any check, so a bad byte still
  // makes progress.
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t codepoint = 0;
  unsigned lo = 0x80, hi = 0xBF;  // allowed second byte: excludes overlongs, surrogates, > U+10FFFF
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codepoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codepoint = lead & 0x0Fu;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codepoint = lead & 0x07u;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return kUtf8Replacement;
  }
  for (int k = 1; k < length; ++k) {
    if (at >= text.size()) return kUtf8Replacement;
    const auto next = static_cast<unsigned char>(text[at]);
    // The offending byte is not consumed and is decoded next as a lead: E2 41 gives U+FFFD, then
    // 'A'.
    if (next < lo || next > hi) return kUtf8Replacement;
    // Only the second byte has a narrowed range.
    lo = 0x80;
    hi = 0xBF;
    codepoint = (codepoint << 6) | (next & 0x3Fu);
    ++at;
  }
  return codepoint;
}

}  // namespace Engine
