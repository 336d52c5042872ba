#include "ui/ui_level_sections_progression.h"

#include <cstddef>
#include <cstdint>

#include "gameflow/core_controller.h"

void UILevelSectionsProgression::Setup(AppController& app) {
  appController = &app;
  CoreController* core = app.coreGame.Get();
  if (!core) return;
  core->onSectionCompleted.Add([this] { RefreshSections(true); }, this);
  core->onSectionChanged.Add([this] { RefreshSections(false); }, this);
}

void UILevelSectionsProgression::InitSections() {
  AppController* app = appController.Get();
  if (!app) return;
  const int64_t level = app->GetPlayerLevel();
  if (startSection) {
    startSection->SetLevel(level + 1);
    startSection->Refresh(false, true);
  }

  if (Engine::Transform* cont = sectionsCont.Get()) {
    for (int i = 0; i < cont->ChildCount(); ++i) Scene().Destroy(&cont->GetChild(i)->GameObject());
  }
  sections.clear();

  const CoreController* core = app->coreGame.Get();
  if (core && sectionPrefab) {
    const std::size_t count = core->CurrentLevelPrefabs().size();
    for (std::size_t i = 0; i < count; ++i) {
      UISection& section = Scene().Instantiate(*sectionPrefab, sectionsCont.Get());
      if (i + 1 == count) section.SetLevel(level + 2);
      sections.emplace_back(&section);
    }
  }
  RefreshSections(false);
}

void UILevelSectionsProgression::RefreshSections(bool currentComplete) {
  const AppController* app = appController.Get();
  const CoreController* core = app ? app->coreGame.Get() : nullptr;
  if (!core) return;
  const int32_t current = core->CurrentSectionIndex();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    UISection* section = sections[i].Get();
    if (!section) continue;
    const auto index = static_cast<int32_t>(i);
    section->Refresh(index == current, index < current || (index == current && currentComplete));
  }
}
