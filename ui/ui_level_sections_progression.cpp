/*
 * Rebuilds a row of markers from the core's current level prefabs and refreshes their state as
 * sections are completed or changed. Setup must come first, since InitSections and RefreshSections
 * do nothing without the controller it stores. The sections list links the two: InitSections fills
 * it in level order, and RefreshSections compares each position in it with the core's current
 * index.
 */
#include "ui/ui_level_sections_progression.h"

#include <cstddef>
#include <cstdint>

#include "engine/ui/rect_transform.h"
#include "gameflow/core_controller.h"

void UILevelSectionsProgression::Setup(AppController& app) {
  appController = &app;
  CoreController* core = app.coreGame.Get();
  if (!core) return;
  core->onSectionCompleted.Add([this] { RefreshSections(true); }, this);
  core->onSectionChanged.Add([this] { RefreshSections(false); }, this);
}

// The markers share the row's width evenly, whatever the level's count: marker i spans the
// i-th share, and the template's own size delta and vertical anchors place it inside it.
void UILevelSectionsProgression::ShareRow(UISection& marker, std::size_t index, std::size_t count) {
  auto* rect = marker.GetComponent<Engine::RectTransform>();
  if (!rect || count == 0) return;
  const float n = static_cast<float>(count);
  const float i = static_cast<float>(index);
  // Of 4 markers, index 1 spans anchors 0.25 to 0.5, and index 2 starts exactly where it ends.
  rect->SetAnchorMin({i / n, rect->AnchorMin().y});
  rect->SetAnchorMax({(i + 1) / n, rect->AnchorMax().y});
}

void UILevelSectionsProgression::InitSections() {
  AppController* app = appController.Get();
  if (!app) return;
  const int64_t level = app->GetPlayerLevel();
  if (startSection) {
    // The player level counts from zero here: a level of 4 shows 5 on this marker and 6 on the
    // last one.
    startSection->SetLevel(level + 1);
    startSection->Refresh(false, true);
  }

  if (Engine::Transform* cont = sectionsCont.Get()) {
    // Hidden at once: the destruction waits for the end of the frame, which draws first.
    for (int i = 0; i < cont->ChildCount(); ++i) {
      Engine::GameObject& old = cont->GetChild(i)->GameObject();
      old.SetActive(false);
      Scene().Destroy(&old);
    }
  }
  // Dropped with the old markers, so that RefreshSections cannot reach objects awaiting
  // destruction.
  sections.clear();

  const CoreController* core = app->coreGame.Get();
  if (core && sectionPrefab) {
    const std::size_t count = core->CurrentLevelPrefabs().size();
    for (std::size_t i = 0; i < count; ++i) {
      UISection& section = Scene().Instantiate(*sectionPrefab, sectionsCont.Get());
      ShareRow(section, i, count);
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
    // With section 2 current, markers 0 and 1 are complete, 2 is current and 3 is neither; with
    // currentComplete, 2 is both.
    section->Refresh(index == current, index < current || (index == current && currentComplete));
  }
}
