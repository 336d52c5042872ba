/*
 * Copies one text to two groups of labels, gathering them first if that has not happened yet.
 */
#include "toolkit/localization/text_wrapper.h"

#include "engine/game_object.h"

namespace Vorn::Toolkit::UI {

void TextWrapper::SetText(std::string value) {
  _text = std::move(value);
  AutoFind();
  for (const Engine::Ref<Engine::Text>& label : tmTexts)
    if (Engine::Text* t = label.Get()) t->SetText(_text);
  for (const Engine::Ref<Engine::Text>& label : uiTexts)
    if (Engine::Text* t = label.Get()) t->SetText(_text);
}

void TextWrapper::AutoFind() {
  if (!autoFind || autoFindDone) return;
  std::vector<Engine::Text*> found;
  GetComponentsInChildren(found, /*includeInactive=*/false);
  // A search replaces both lists, so labels assigned by hand survive only with autoFind off.
  uiTexts.clear();
  tmTexts.clear();
  for (Engine::Text* label : found) (label->richText ? tmTexts : uiTexts).emplace_back(label);
  // Set even when nothing was found, so labels added later are not collected unless this flag is
  // cleared.
  autoFindDone = true;
}

}  // namespace Vorn::Toolkit::UI
