#pragma once
// UIMenuBase: a full-screen menu or pop-up, on the root object of its panel.
//
//   Show / Hide        — activate it (and toEnableOnShow), play "Show" / "Hide" on the optional
//                        animator, raise onShow / onHide with the object's name, and keep the
//                        owning controller's pop-up stack up to date
//   OnBack             — what the back action does to it: hides it when hideOnBack is set
//   DisableNow         — deactivates the object at once; the end of a hide animation calls it
//   OnInteraction(id)  — raises onInteraction with the object's name and id, for controls
//   GetAnimParameter   — the hash of a parameter of the animator, when the animator is there
//                        and its object is itself active
//
// A menu with a "Hide" parameter stays active after Hide: its hide animation ends the
// visibility. Without an animator, or without the parameter, it is switched off at once. A menu
// below no UIMenusController shows and hides without any stack.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/reflect.h"

namespace Vorn::Toolkit::UI {

class UIMenusController;

// The name of the menu's scene object.
using UIMenuEvent = Engine::Event<const std::string&>;
// The menu object's name and the interaction id.
using UIMenuInteractionEvent = Engine::Event<const std::string&, const std::string&>;

class UIMenuBase : public Engine::Component {
 public:
  Engine::Ref<Engine::Animator> animator;
  Engine::Ref<Engine::GameObject> toEnableOnShow;
  bool hideOnBack = false;

  UIMenuEvent onShow;
  UIMenuEvent onHide;
  UIMenuInteractionEvent onInteraction;

  Engine::Ref<UIMenusController> menuController;

  void SetMenuController(UIMenusController* controller);

  virtual void Show();
  virtual void Hide();
  virtual bool OnBack();

  void DisableNow();
  void ResetTrigger(std::string_view id);
  std::optional<int32_t> GetAnimParameter(std::string_view name) const;
  void OnInteraction(const std::string& interactionId);

  static void Reflect(Engine::Fields<UIMenuBase>& f) {
    f.Field("animator", &UIMenuBase::animator)
        .Field("toEnableOnShow", &UIMenuBase::toEnableOnShow)
        .Field("hideOnBack", &UIMenuBase::hideOnBack)
        .Field("onShow", &UIMenuBase::onShow)
        .Field("onHide", &UIMenuBase::onHide)
        .Field("onInteraction", &UIMenuBase::onInteraction)
        .Method("Show", &UIMenuBase::Show)
        .Method("Hide", &UIMenuBase::Hide)
        .Method("DisableNow", &UIMenuBase::DisableNow)
        .Method("OnInteraction", &UIMenuBase::OnInteraction);
  }
};

}  // namespace Vorn::Toolkit::UI
