#pragma once
// UISection: one marker of the row that shows a level's sections, optionally carrying a level
// number (the markers at both ends show the current and the next level).
//
//   SetLevel(level)            — shows levelCont with the level's number
//   Refresh(current, complete) — the animator's bools "Current" and "Complete"

#include <cstdint>

#include "engine/animator.h"
#include "engine/engine.h"
#include "toolkit/localization/text_wrapper.h"

class UISection : public Engine::Component {
 public:
  Engine::Ref<Engine::Animator> anim;
  Engine::Ref<Vorn::Toolkit::UI::TextWrapper> levelTxt;
  Engine::Ref<Engine::GameObject> levelCont;

  void SetLevel(int64_t level);
  void Refresh(bool current, bool complete);
  void Setup() {}

  static void Reflect(Engine::Fields<UISection>& f) {
    f.Field("anim", &UISection::anim)
        .Field("levelTxt", &UISection::levelTxt)
        .Field("levelCont", &UISection::levelCont);
  }
};
