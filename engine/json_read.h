#pragma once
// JSON text from files we do not control (saved records, preferences, designers' assets).
//
//   ParseJson(text, out, error)  — true with the document in out; false with what went wrong,
//                                  and for a number out of range or nesting too deep the JSON
//                                  pointer of where (malformed text: the byte, in the message)
//   kMaxJsonDepth                — how deeply arrays and objects may nest
//
// Whatever the text holds, parsing returns: malformed text, a number too large for a double
// ("1e400") and nesting deeper than kMaxJsonDepth are reported, never thrown. The depth bound is
// what keeps every reader above safe: the parser itself keeps its own stack on the heap, but
// copying, comparing, writing and walking a document (template children, nested settings) recurse
// once per level, and a file of a few kilobytes of brackets would overflow the thread's stack.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// Our deepest asset nests 18 levels; a template object costs two (its "children" list and itself).
inline constexpr int kMaxJsonDepth = 128;

struct JsonError {
  std::string message;
  std::string pointer;
};

bool ParseJson(std::string_view text, nlohmann::json& out, JsonError& error, int maxDepth = kMaxJsonDepth);
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, JsonError& error,
               int maxDepth = kMaxJsonDepth);

}  // namespace Engine
