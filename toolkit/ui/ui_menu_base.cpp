/*
 * Switches a menu on or off, either directly or through an animator, and reports each change to
 * listeners and then to the controller's stack. Show activates the object before it looks for
 * parameters, because GetAnimParameter finds none on an inactive animator. Hide leaves the stack
 * before its animation starts, so a menu still fading out no longer receives the back action from
 * it.
 */
#include "toolkit/ui/ui_menu_base.h"

#include "toolkit/ui/ui_menus_controller.h"

namespace Vorn::Toolkit::UI {

void UIMenuBase::SetMenuController(UIMenusController* controller) {
  menuController = controller;
}

void UIMenuBase::Show() {
  GameObject().SetActive(true);
  if (toEnableOnShow) toEnableOnShow->SetActive(true);
  // Clears a Hide trigger still pending, which could otherwise play after the menu has been shown
  // again.
  ResetTrigger("Hide");
  // A returned hash implies that animator is set, so it needs no null check of its own.
  if (const std::optional<int32_t> show = GetAnimParameter("Show")) animator->SetTrigger(*show);
  onShow.Invoke(GameObject().Name());
  if (UIMenusController* controller = menuController.Get()) controller->PushPopup(*this);
}

void UIMenuBase::Hide() {
  onHide.Invoke(GameObject().Name());
  if (UIMenusController* controller = menuController.Get()) controller->PopPopup(*this);
  ResetTrigger("Show");
  if (const std::optional<int32_t> hide = GetAnimParameter("Hide")) {
    animator->SetTrigger(*hide);
    return;
  }
  GameObject().SetActive(false);
}

bool UIMenuBase::OnBack() {
  // False passes the back action on to the next menu down the stack.
  if (!hideOnBack) return false;
  Hide();
  return true;
}

void UIMenuBase::DisableNow() {
  GameObject().SetActive(false);
}

void UIMenuBase::ResetTrigger(std::string_view id) {
  if (const std::optional<int32_t> hash = GetAnimParameter(id)) animator->ResetTrigger(*hash);
}

std::optional<int32_t> UIMenuBase::GetAnimParameter(std::string_view name) const {
  // An animator whose object is switched off has no parameters to offer, so such a menu is
  // switched on and off like one without an animator.
  const Engine::Animator* anim = animator.Get();
  if (!anim || !anim->GameObject().ActiveSelf()) return std::nullopt;
  for (const Engine::AnimatorControllerParameter& parameter : anim->Parameters())
    if (parameter.name == name) return parameter.NameHash();
  return std::nullopt;
}

void UIMenuBase::OnInteraction(const std::string& interactionId) {
  onInteraction.Invoke(GameObject().Name(), interactionId);
}

}  // namespace Vorn::Toolkit::UI
