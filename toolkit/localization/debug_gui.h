#pragma once
// DebugGui: the immediate-mode drawing surface that testers' overlays draw on, one call per
// widget per frame.
//
//   BeginHorizontal / EndHorizontal — lay the widgets between them out in one row box
//   Label(text)                      — a caption
//   Button(caption, color) → bool    — true on the frame the button was pressed

#include <string_view>

#include "engine/math.h"

namespace Vorn::Toolkit::Localization {

class DebugGui {
 public:
  virtual ~DebugGui() = default;
  virtual void BeginHorizontal() = 0;
  virtual void EndHorizontal() = 0;
  virtual void Label(std::string_view text) = 0;
  virtual bool Button(std::string_view caption, const Engine::Color& color) = 0;
};

}  // namespace Vorn::Toolkit::Localization
