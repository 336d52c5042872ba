#pragma once
// LocalizedText: keeps the TextWrapper of its object filled with the translation of key, in
// the current language, and again after every language change.
//
//   ChangeKey(key)      — shows another key at once
//   ApplyLocalization() — rewrites the label ("" for an empty key)
//
// It joins the manager before its first frame; a manager created later is not followed.

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/localization/text_wrapper.h"

namespace Vorn::Toolkit::Localization {

class LocalizedText : public Engine::Component {
 public:
  std::string key;
  Engine::Ref<UI::TextWrapper> text;

  void ApplyLocalization();
  void ChangeKey(std::string newKey);
  void SetText(std::string value);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Reflect(Engine::Fields<LocalizedText>& f) { f.Field("key", &LocalizedText::key); }

 private:
  Engine::Ref<LocalizationManager> manager_;
  Engine::ListenerId listener_ = 0;
};

}  // namespace Vorn::Toolkit::Localization
