/*
 * Passes the panel's button presses to the application controller and builds the level list at run
 * time. Awake must find the controller before a command can act; without one, each forwarding
 * command does nothing. OpenLevels empties the list, shows its menu, then adds one button per
 * choice through AddSearchResult, which counts the surviving children to place the next one. The
 * choice travels in the core controller's debugForcedLevel, written just before Quit.
 */
#include "ui/ui_debug.h"

#include <vector>

#include "app/app_controller.h"
#include "engine/text.h"
#include "engine/ui/rect_transform.h"
#include "gameflow/core_controller.h"
#include "toolkit/ui/version_data.h"

void UIDebug::Awake() {
  app = Scene().FindObjectOfType<AppController>(true);
}

void UIDebug::UpdateInfo() {
  if (!infos) return;
  const Vorn::Toolkit::VersionData* version = Vorn::Toolkit::VersionUtils::GetVersionData();
  infos->SetText("Version : " + (version ? version->GetFullDebugVersion() : std::string()));
}

void UIDebug::ResetData() {
  if (app) app->ResetData();
}

void UIDebug::RestartLevel() {
  if (app) app->Restart();
}

void UIDebug::QuitLevel() {
  if (app) app->Quit();
}

void UIDebug::LevelUp() {
  if (app) app->DebugNextLevel();
}

void UIDebug::Rich() {
  if (app) app->DebugRich();
}

void UIDebug::Poor() {
  if (app) app->DebugPoor();
}

void UIDebug::ToggleUI(bool value) {
  if (ui) ui->alpha = value ? 1.0f : 0.0f;
}

void UIDebug::OpenLevels() {
  ClearSearchResult();
  if (searchResultMenu) searchResultMenu->Show();
  CoreController* core = app ? app->coreGame.Get() : nullptr;
  if (!core) return;
  // The buttons outlive no level: they hold the controllers weakly and check them when tapped.
  Engine::Ref<AppController> appRef = app;
  Engine::Ref<CoreController> coreRef = core;
  AddSearchResult(
      [appRef, coreRef] {
        // Cleared before Quit, so the return to the menu already finds no forced section.
        if (coreRef) coreRef->debugForcedLevel.clear();
        if (appRef) appRef->Quit();
      },
      "DEFAULT LEVELS");
  const ProgressionDef* progression = core->def ? core->def->GetProgression() : nullptr;
  if (!progression) return;
  for (const Engine::Ref<Section>& section : progression->sections) {
    if (!section) continue;
    AddSearchResult(
        [appRef, coreRef, section] {
          if (coreRef) coreRef->debugForcedLevel = {section};
          if (appRef) appRef->Quit();
        },
        section->GameObject().Name());
  }
}

void UIDebug::ClearSearchResult() {
  if (!searchResultList) return;
  // Counting up without skipping a child works because Destroy only flags the objects here; they
  // stay children until the frame ends.
  for (int i = 0; i < searchResultList->ChildCount(); ++i)
    Scene().Destroy(&searchResultList->GetChild(i)->GameObject());
}

void UIDebug::AddSearchResult(std::function<void()> action, const std::string& name) {
  if (!searchResultButtonPrefab || !searchResultList) return;
  // Results cleared this frame are still children until the frame ends: they hold no place.
  int index = 0;
  // Counted before the new button is instantiated, which would otherwise count itself and leave a
  // gap at the top.
  for (int i = 0; i < searchResultList->ChildCount(); ++i)
    index += searchResultList->GetChild(i)->GameObject().DestroyRequested() ? 0 : 1;
  Engine::Button& button = Scene().Instantiate(*searchResultButtonPrefab, searchResultList.Get());
  // No layout group: the results stack down from the list's top, a button's height apart.
  if (auto* rect = button.GetComponent<Engine::RectTransform>()) {
    // With a button 100 high the step is 116, so the third result, index 2, sits 232 below the
    // prefab's own position.
    const float step = rect->SizeDelta().y + kSearchResultGap;
    rect->SetAnchoredPosition(rect->AnchoredPosition() -
                              Engine::Vector2{0, step * static_cast<float>(index)});
  }
  button.onClick.Add(std::move(action), this);
  std::vector<Engine::Text*> labels;
  button.GameObject().GetComponentsInChildren(labels, true);
  // Only the first label with rich text takes the name; the prefab's other labels keep their text.
  for (Engine::Text* label : labels) {
    if (!label->richText) continue;
    label->SetText(name);
    return;
  }
}
