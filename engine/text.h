#pragma once
// Text: a label widget that shows one string. It only holds what a label shows; the UI renderer
// draws it.
//
//   text() / SetText(value) — the string shown
//   color, fontSize, alignment — designer settings of the look
//   richText                — the label reads markup tags (<b>, <color=...>) in its string;
//                             the label facade keeps these apart from plain labels
//
// The accessor is lower-case because a member function named Text would be the constructor.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace Engine {

enum class TextAlignment : int32_t { Left = 0, Center = 1, Right = 2 };

template <>
struct EnumNames<TextAlignment> {
  static std::vector<std::pair<std::string_view, TextAlignment>> Names() {
    return {
        {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}};
  }
};

class Text : public Component {
 public:
  Color color = Color::White();
  int32_t fontSize = 32;
  TextAlignment alignment = TextAlignment::Center;
  bool richText = false;

  const std::string& text() const { return text_; }
  void SetText(std::string value);

  // Bumped at every change of the string, so a renderer rebuilds its glyph run only when needed.
  uint32_t Revision() const { return revision_; }

  static void Reflect(Fields<Text>& f);

 private:
  std::string text_;
  uint32_t revision_ = 0;
};

}  // namespace Engine
