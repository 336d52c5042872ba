#pragma once
// TextWrapper: the label facade of the user interface. One text, written at once to any number
// of plain and rich-text labels (Engine::Text; richText tells the two kinds apart).
//
//   SetText(value) — remembers value and writes it to every rich-text label, then every plain one
//   text()         — the last text written
//   AutoFind()     — with autoFind on, collects the labels of the active objects from this one
//                    down, once; runs at creation or at the first write, whichever comes first
//
// Labels that were destroyed since they were collected are skipped.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/text.h"

namespace Vorn::Toolkit::UI {

class TextWrapper : public Engine::Component {
 public:
  bool autoFind = true;
  std::vector<Engine::Ref<Engine::Text>> uiTexts;
  std::vector<Engine::Ref<Engine::Text>> tmTexts;
  bool autoFindDone = false;

  const std::string& text() const { return _text; }
  void SetText(std::string value);
  void AutoFind();

  void Awake() override { AutoFind(); }

  static void Reflect(Engine::Fields<TextWrapper>& f) {
    f.Field("autoFind", &TextWrapper::autoFind)
        .Field("uiTexts", &TextWrapper::uiTexts)
        .Field("tmTexts", &TextWrapper::tmTexts);
  }

 private:
  std::string _text;
};

}  // namespace Vorn::Toolkit::UI
