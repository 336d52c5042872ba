#pragma once
// Text: a label, the graphic that shows one string in its rectangle.
//
//   text() / SetText(value) — the string shown
//   color (of Graphic), fontSize, alignment, verticalAlignment — the look; fontSize in canvas
//                             units
//   wrap                    — breaks lines at the rectangle's width
//   bestFit                 — the largest size between minSize and maxSize that fits, instead
//                             of fontSize
//   outlineWidth / outlineColor, shadowOffset / shadowColor — readable on a bright sky; zero
//                             width or offset draws none
//   richText                — the label reads markup tags (<b>, <color=...>, <size=N>) in its
//                             string; the label facade keeps these apart from plain labels
//   raycastTarget (of Graphic) — a label takes touches in its rectangle unless cleared
//
// Glyphs come from the shared font (Font::Shared) and lay out through TextLayout. The layout
// is kept and only redone when the string, a setting, the rectangle or the canvas scale moves,
// so a label drawn every frame allocates nothing once laid out.
//
// The accessor is lower-case because a member function named Text would be the constructor.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_layout.h"

namespace Engine {

enum class TextAlignment : int32_t { Left = 0, Center = 1, Right = 2 };
enum class TextVerticalAlignment : int32_t { Top = 0, Middle = 1, Bottom = 2 };

template <>
struct EnumNames<TextAlignment> {
  static std::vector<std::pair<std::string_view, TextAlignment>> Names() {
    return {
        {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}};
  }
};

template <>
struct EnumNames<TextVerticalAlignment> {
  static std::vector<std::pair<std::string_view, TextVerticalAlignment>> Names() {
    return {{"Top", TextVerticalAlignment::Top},
            {"Middle", TextVerticalAlignment::Middle},
            {"Bottom", TextVerticalAlignment::Bottom}};
  }
};

class Text : public Graphic {
 public:
  int32_t fontSize = 32;
  TextAlignment alignment = TextAlignment::Center;
  TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
  bool wrap = true;
  bool bestFit = false;
  float minSize = 10;
  float maxSize = 72;
  float lineSpacing = 1;
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
  Vector2 shadowOffset{0, 0};
  Color shadowColor{0, 0, 0, 0.5f};
  bool richText = false;

  const std::string& text() const { return text_; }
  void SetText(std::string value);

  // Bumped at every change of the string, so a renderer rebuilds its glyph run only when needed.
  uint32_t Revision() const { return revision_; }

  // A caret drawn before the character at index (-1: none; past the end: after the text), a bar
  // of the label's colour written after its glyphs, so it joins the label's draw. The input
  // field sets it each frame it blinks on.
  void SetCaret(int index) { caret_ = index; }
  int Caret() const { return caret_; }

  // The layout as last drawn (or laid out now, for the label's rectangle and canvas).
  const TextLayoutResult& Layout() const;

  static void Reflect(Fields<Text>& f);

 protected:
  void OnPopulate(UIMesh& mesh, const RectTransform& rect, const Color& vertexColor) const override;

 private:
  TextLayoutSettings Settings(const RectTransform& rect) const;
  const TextLayoutResult& LayOut(const RectTransform& rect) const;
  // The caret's rectangle in layout units (y down from the rectangle's top).
  Rect CaretRect(const TextLayoutResult& laid, const Rect& local) const;
  float TrailingSpacesWidth(std::size_t caret, float size) const;

  std::string text_;
  uint32_t revision_ = 0;
  int caret_ = -1;

  mutable TextLayout layout_;
  mutable TextLayoutResult result_;
  mutable TextLayoutSettings laidOutWith_;
  mutable uint32_t laidOutRevision_ = 0;
  mutable bool laidOut_ = false;
};

}  // namespace Engine
