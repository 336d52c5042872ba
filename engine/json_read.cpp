#include "engine/json_read.h"

#include <cstddef>
#include <exception>
#include <vector>

namespace Engine {
namespace {

// Follows the parser's events to know which member or element it is in, so an error can say
// where. A frame per open container: the key last read, or the number of elements begun.
class Tracker {
 public:
  explicit Tracker(int maxDepth) : maxDepth_(maxDepth) {}

  struct TooDeep {};

  template <class BasicJson>
  bool OnEvent(int depth, nlohmann::detail::parse_event_t event, BasicJson& parsed) {
    using Event = nlohmann::detail::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        if (depth >= maxDepth_) throw TooDeep{};  // before counting it: the pointer names it
        BeginElement();
        frames_.push_back({event == Event::array_start, {}, 0});
        break;
      case Event::object_end:
      case Event::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
      case Event::key:
        if (!frames_.empty() && parsed.is_string()) frames_.back().key = parsed.template get<std::string>();
        break;
      case Event::value:
        BeginElement();
        break;
    }
    return true;
  }

  // Where the parser stands: the open containers, then the member or element being read.
  std::string Pointer() const {
    std::string pointer;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      const bool innermost = i + 1 == frames_.size();
      // Below the innermost frame the current element is the container that is open; in the
      // innermost one an error comes before its element was counted.
      pointer += "/" + (f.isArray ? std::to_string(innermost ? f.elements : f.elements - 1) : Escaped(f.key));
    }
    return pointer;
  }

 private:
  struct Frame {
    bool isArray;
    std::string key;
    std::size_t elements;
  };

  void BeginElement() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().elements;
  }

  static std::string Escaped(const std::string& key) {
    std::string out;
    for (const char c : key) {
      if (c == '~')
        out += "~0";
      else if (c == '/')
        out += "~1";
      else
        out += c;
    }
    return out;
  }

  int maxDepth_;
  std::vector<Frame> frames_;
};

template <class BasicJson>
bool Parse(std::string_view text, BasicJson& out, JsonError& error, int maxDepth) {
  Tracker tracker(maxDepth);
  try {
    out = BasicJson::parse(text.begin(), text.end(),
                           [&tracker](int depth, nlohmann::detail::parse_event_t event, BasicJson& parsed) {
                             return tracker.OnEvent(depth, event, parsed);
                           });
    return true;
  } catch (const Tracker::TooDeep&) {
    error = {"arrays and objects nest more than " + std::to_string(maxDepth) + " levels deep",
             tracker.Pointer()};
  } catch (const nlohmann::json::out_of_range& e) {
    // The parser's only range error: a number that no double holds.
    error = {std::string("number out of range: ") + e.what(), tracker.Pointer()};
  } catch (const std::exception& e) {
    // The parser's message has the byte where the text broke, which says more than a pointer.
    error = {std::string("malformed JSON: ") + e.what(), ""};
  }
  out = BasicJson();
  return false;
}
}  // namespace

bool ParseJson(std::string_view text, nlohmann::json& out, JsonError& error, int maxDepth) {
  return Parse(text, out, error, maxDepth);
}

bool ParseJson(std::string_view text, nlohmann::ordered_json& out, JsonError& error, int maxDepth) {
  return Parse(text, out, error, maxDepth);
}

}  // namespace Engine
