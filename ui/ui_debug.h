#pragma once
// UIDebug: the commands of the testers' panel, bound to its buttons in data.
//
// Most forward to the application controller's debug operations. The level browser lists
// "DEFAULT LEVELS" and then every section template of the progression; choosing a template
// forces a level of that one section at the next warm-up and returns to the main menu, and
// "DEFAULT LEVELS" gives generation back.

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "toolkit/localization/text_wrapper.h"
#include "ui/ui_menu.h"

class AppController;

class UIDebug : public Engine::Component {
 public:
  Engine::Ref<Vorn::Toolkit::UI::TextWrapper> infos;
  Engine::Ref<Engine::CanvasGroup> ui;
  Engine::Ref<AppController> app;
  Engine::Ref<Engine::Transform> searchResultList;
  Engine::Ref<UIMenu> searchResultMenu;
  Engine::Ref<Engine::Button> searchResultButtonPrefab;

  static constexpr float kSearchResultGap = 16;

  void UpdateInfo();
  void ResetData();
  void RestartLevel();
  void QuitLevel();
  void LevelUp();
  void Rich();
  void Poor();
  void ToggleUI(bool value);
  void OpenLevels();
  void ClearSearchResult();
  void AddSearchResult(std::function<void()> action, const std::string& name);

  void Awake() override;
  void Start() override { UpdateInfo(); }

  static void Reflect(Engine::Fields<UIDebug>& f) {
    f.Field("infos", &UIDebug::infos)
        .Field("ui", &UIDebug::ui)
        .Field("searchResultList", &UIDebug::searchResultList)
        .Field("searchResultMenu", &UIDebug::searchResultMenu)
        .Field("searchResultButtonPrefab", &UIDebug::searchResultButtonPrefab)
        .Method("UpdateInfo", &UIDebug::UpdateInfo)
        .Method("ResetData", &UIDebug::ResetData)
        .Method("RestartLevel", &UIDebug::RestartLevel)
        .Method("QuitLevel", &UIDebug::QuitLevel)
        .Method("LevelUp", &UIDebug::LevelUp)
        .Method("Rich", &UIDebug::Rich)
        .Method("Poor", &UIDebug::Poor)
        .Method("ToggleUI", &UIDebug::ToggleUI)
        .Method("OpenLevels", &UIDebug::OpenLevels)
        .Method("ClearSearchResult", &UIDebug::ClearSearchResult);
  }
};
