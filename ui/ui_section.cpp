/*
 * Shows a section marker's state through optional parts: a missing label, container or animator is
 * skipped.
 */
#include "ui/ui_section.h"

#include <string>

void UISection::SetLevel(int64_t level) {
  if (levelCont) levelCont->SetActive(true);
  if (levelTxt) levelTxt->SetText(std::to_string(level));
}

void UISection::Refresh(bool current, bool complete) {
  if (!anim) return;
  anim->SetBool("Current", current);
  anim->SetBool("Complete", complete);
}
