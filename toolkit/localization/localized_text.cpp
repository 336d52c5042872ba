/*
 * Writes the translation of key into the TextWrapper at start, after a key change and on each
 * language change. Awake has to find the wrapper before Start, since SetText drops the value
 * without one.
 */
#include "toolkit/localization/localized_text.h"

#include "engine/game_object.h"
#include "toolkit/localization/localization_utils.h"

namespace Vorn::Toolkit::Localization {

void LocalizedText::Awake() {
  text = GetComponent<UI::TextWrapper>();
}

void LocalizedText::Start() {
  ApplyLocalization();
  // Kept because listener_ belongs to this manager's event, and OnDestroy has to remove it from
  // the same one.
  manager_ = LocalizationManager::InstanceIn(Scene());
  if (LocalizationManager* manager = manager_.Get())
    listener_ = manager->OnLangChanged.Add(this, &LocalizedText::ApplyLocalization);
}

void LocalizedText::OnDestroy() {
  if (LocalizationManager* manager = manager_.Get()) manager->OnLangChanged.Remove(listener_);
}

void LocalizedText::ApplyLocalization() {
  if (key.empty()) {
    SetText("");
    return;
  }
  // Looked up on each call, so ChangeKey can use a manager that did not exist at Start.
  const LocalizationManager* manager = LocalizationManager::InstanceIn(Scene());
  SetText(LocalizationUtils::Localize(manager ? manager->CurrentLocale() : nullptr, key));
}

void LocalizedText::ChangeKey(std::string newKey) {
  key = std::move(newKey);
  ApplyLocalization();
}

void LocalizedText::SetText(std::string value) {
  if (UI::TextWrapper* wrapper = text.Get()) wrapper->SetText(std::move(value));
}

}  // namespace Vorn::Toolkit::Localization
