/*
 * Routes taps, a held button and password entry into SetEnabled, which decides from passwordLocked
 * what becomes visible. Awake settles the lock before its first SetEnabled call, because both the
 * panels and the toggle's alpha depend on it. A matching password clears the lock, after which
 * ToggleClicked skips tap counting.
 */
#include "toolkit/ui/ui_debug_toggle.h"

#include "engine/platform.h"
#include "engine/time.h"

#ifndef TILTCRUSH_DEBUG_PASSWORD
#error "the build passes TILTCRUSH_DEBUG_PASSWORD (empty for none) to this file"
#endif

namespace Vorn::Toolkit::UI {

const char* UIDebugToggle::BuildPassword() {
  return TILTCRUSH_DEBUG_PASSWORD;
}

UIDebugToggle::UIDebugToggle() : password(BuildPassword()) {}

void UIDebugToggle::Awake() {
  passwordLocked = Engine::Platform::IsDevelopmentBuild() ? lockInEditor : true;
  SetEnabled(false);
  if (debugToggle) {
    if (auto* button = debugToggle->GetComponent<Engine::Button>())
      button->onClick.Add(this, &UIDebugToggle::ToggleClicked);
  }
  if (passSumbitButton) passSumbitButton->onClick.Add(this, &UIDebugToggle::SubmitPassword);
  if (holdUnlockButton) holdUnlockButton->onHold.Add([this] { SetEnabled(true); }, this);
  // The field's own text is read, so what the event carries does not matter.
  if (passInput) passInput->onEndEdit.Add([this](const std::string&) { SubmitPassword(); }, this);
}

void UIDebugToggle::SetEnabled(bool enabled) {
  if (lockedPanel) lockedPanel->SetActive(enabled && !passwordLocked);
  if (passwordPanel) passwordPanel->SetActive(enabled && passwordLocked);
  if (nonLockedPanel) nonLockedPanel->SetActive(enabled);
  // Only the alpha changes and the object stays active, so the toggle can still be tapped while it
  // is invisible.
  if (debugToggle) debugToggle->alpha = enabled || (!passwordLocked && !forceUnlockHideToggle) ? 1.0f : 0.0f;
  isVisible = enabled;
}

void UIDebugToggle::ToggleClicked() {
  if (isVisible) {
    SetEnabled(false);
    return;
  }
  if (!passwordLocked) {
    SetEnabled(true);
    return;
  }
  const float now = Engine::Time::UnscaledTime();
  // With the defaults of 4 taps and 0.25 s, taps at 10.0, 10.2, 10.4 and 10.6 count 1 to 4 and
  // open the panel; a fourth at 10.7 would restart the count at 1.
  if (now - lastTryOpenTime > maxTryOpenDt) {
    tryOpenCount = 1;
  } else {
    ++tryOpenCount;
  }
  if (tryOpenCount >= tryOpenTapCount) SetEnabled(true);
  lastTryOpenTime = now;
}

void UIDebugToggle::SubmitPassword() {
  // A build without a password must not open to an empty field.
  if (!passInput || password.empty() || passInput->text() != password) return;
  passwordLocked = false;
  SetEnabled(true);
}

}  // namespace Vorn::Toolkit::UI
