#pragma once
// UILevelSectionsProgression: the row of a level's section markers between the current level's
// number (startSection) and the next one's (on the last marker).
//
//   Setup(app)                     — keeps app and follows its game's section events: a section
//                                    completed marks its marker complete, a section changed
//                                    moves the current marker on
//   InitSections()                 — rebuilds the markers for the level warmed up now
//   RefreshSections(currentComplete) — marker i is current when i is the current section, and
//                                    complete before it (or at it, when currentComplete)
//
// The markers share the row of sectionsCont evenly, one share each, so a level of two sections
// and one of six both fill it. The game screen sets the row up and rebuilds it each time a level
// starts (UICoreGame.sections).

#include <cstddef>
#include <vector>

#include "app/app_controller.h"
#include "engine/engine.h"
#include "ui/ui_section.h"

class UILevelSectionsProgression : public Engine::Component {
 public:
  Engine::Ref<UISection> startSection;
  Engine::Ref<UISection> sectionPrefab;
  Engine::Ref<Engine::Transform> sectionsCont;
  std::vector<Engine::Ref<UISection>> sections;
  Engine::Ref<AppController> appController;

  void Setup(AppController& app);
  void InitSections();
  void RefreshSections(bool currentComplete);
  static void ShareRow(UISection& marker, std::size_t index, std::size_t count);

  static void Reflect(Engine::Fields<UILevelSectionsProgression>& f) {
    f.Field("startSection", &UILevelSectionsProgression::startSection)
        .Field("sectionPrefab", &UILevelSectionsProgression::sectionPrefab)
        .Field("sectionsCont", &UILevelSectionsProgression::sectionsCont);
  }
};
