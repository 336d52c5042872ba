#pragma once
// UTF-8 in both directions, for typed text (the window's character stream, input fields).
//
//   AppendUtf8(out, c)  — c encoded onto out; surrogates and values past U+10FFFF are dropped
//   NextUtf8(text, at)  — the code point at text[at], moving at past it; a malformed sequence
//                         gives U+FFFD and moves past its longest valid start (at least a byte)

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

inline constexpr char32_t kUtf8Replacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c);
char32_t NextUtf8(std::string_view text, std::size_t& at);

}  // namespace Engine
