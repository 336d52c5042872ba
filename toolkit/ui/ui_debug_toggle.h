#pragma once
// UIDebugToggle: opens and closes the testers' panel behind an invisible button.
//
// Tapping debugToggle tryOpenTapCount times, each within maxTryOpenDt seconds (real time) of the
// previous one, or holding holdUnlockButton, opens the panel; the part behind the password shows
// only once passInput holds the password. Once unlocked it stays so until the app restarts, and
// a single tap then opens or closes the panel.
//
// The password comes from the build (the TILTCRUSH_DEBUG_PASSWORD cache variable) and is not
// data, so no template or source file carries it. A build without one never unlocks on devices.
// In a development build (our authoring editor) nothing is locked unless lockInEditor asks.

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "toolkit/ui/ui_hold_button.h"

namespace Vorn::Toolkit::UI {

class UIDebugToggle : public Engine::Component {
 public:
  UIDebugToggle();

  Engine::Ref<Engine::CanvasGroup> debugToggle;
  Engine::Ref<Engine::GameObject> nonLockedPanel;
  Engine::Ref<Engine::GameObject> lockedPanel;
  bool lockInEditor = false;
  int32_t tryOpenTapCount = 4;
  float maxTryOpenDt = 0.25f;
  Engine::Ref<Engine::GameObject> passwordPanel;
  bool passwordLocked = false;
  std::string password;
  Engine::Ref<UIHoldButton> holdUnlockButton;
  Engine::Ref<Engine::InputField> passInput;
  Engine::Ref<Engine::Button> passSumbitButton;
  bool forceUnlockHideToggle = false;
  float lastTryOpenTime = 0;
  int32_t tryOpenCount = 0;
  bool isVisible = false;

  void SetEnabled(bool enabled);
  void ToggleClicked();
  void SubmitPassword();

  void Awake() override;

  // Not password: it is the build's, never a template's.
  static void Reflect(Engine::Fields<UIDebugToggle>& f) {
    f.Field("debugToggle", &UIDebugToggle::debugToggle)
        .Field("nonLockedPanel", &UIDebugToggle::nonLockedPanel)
        .Field("lockedPanel", &UIDebugToggle::lockedPanel)
        .Field("lockInEditor", &UIDebugToggle::lockInEditor)
        .Field("tryOpenTapCount", &UIDebugToggle::tryOpenTapCount)
        .Field("maxTryOpenDt", &UIDebugToggle::maxTryOpenDt)
        .Field("passwordPanel", &UIDebugToggle::passwordPanel)
        .Field("holdUnlockButton", &UIDebugToggle::holdUnlockButton)
        .Field("passInput", &UIDebugToggle::passInput)
        .Field("passSumbitButton", &UIDebugToggle::passSumbitButton)
        .Field("forceUnlockHideToggle", &UIDebugToggle::forceUnlockHideToggle)
        .Method("ToggleClicked", &UIDebugToggle::ToggleClicked)
        .Method("SubmitPassword", &UIDebugToggle::SubmitPassword);
  }

  // What the build configured; empty when it set none.
  static const char* BuildPassword();
};

}  // namespace Vorn::Toolkit::UI
