/*
 * Edits a UTF-8 string while the field has focus. The caret counts characters and becomes a byte
 * offset only where the string is cut. A click or a call gives focus; from then on Update feeds
 * typed characters and keys to the same methods callers use. Edits end in Changed, which refreshes
 * the label before it tells listeners, and focus ends in DeactivateInputField, which fires
 * onEndEdit.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/utf8.h"

namespace Engine {
namespace {

// UTF-8 bytes after a character's first have the form 10xxxxxx, so counting the other bytes counts
// characters.
bool IsContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// Bytes taken by the first characters of text (all of it when shorter).
std::size_t Utf8Offset(const std::string& text, int characters) {
  // Steps over whole characters, so a cut never splits one: two characters of "aé" take 3 bytes.
  std::size_t i = 0;
  for (int n = 0; n < characters && i < text.size(); ++n) {
    ++i;
    while (i < text.size() && IsContinuation(text[i])) ++i;
  }
  return i;
}

constexpr float kBlinkPeriod = 1.0f;  // seconds for one on and off, in real time

}  // namespace

int InputField::CharacterCount() const {
  return static_cast<int>(
      std::count_if(text_.begin(), text_.end(), [](char b) { return !IsContinuation(b); }));
}

std::size_t InputField::ByteOffset(int characters) const {
  return Utf8Offset(text_, characters);
}

void InputField::SetText(std::string value) {
  // Cut before comparing, so with a limit of 3, setting "abcd" over "abc" changes nothing and
  // fires no event.
  if (characterLimit > 0) value.resize(Utf8Offset(value, characterLimit));
  if (value == text_) return;
  text_ = std::move(value);
  caret_ = CharacterCount();
  Changed();
}

void InputField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, CharacterCount());
  // Restarts the blink, so the caret shows as soon as it moves.
  lastEditTime_ = Time::UnscaledTime();
  ShowCaret();
}

bool InputField::CaretVisible() const {
  if (!focused_) return false;
  const float since = Time::UnscaledTime() - lastEditTime_;
  // Shown for the first half of each period: on at 0.3 s, off at 0.7 s, on again at 1.2 s.
  return std::fmod(since, kBlinkPeriod) < kBlinkPeriod * 0.5f;
}

void InputField::ActivateInputField() {
  // Returning when already focused keeps the caret in place if the field is tapped again.
  if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  caret_ = CharacterCount();
  lastEditTime_ = Time::UnscaledTime();
  ShowText();
  ShowCaret();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls this again returns at once and onEndEdit
  // fires once.
  focused_ = false;
  ShowText();
  ShowCaret();
  onEndEdit.Invoke(text_);
}

void InputField::TypeCharacter(char32_t character) {
  if (!focused_) return;
  const auto code = static_cast<uint32_t>(character);
  // Refuses control characters, line breaks included, and values that are not valid Unicode
  // characters.
  if (code < 0x20 || code == 0x7F || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
  if (characterLimit > 0 && CharacterCount() >= characterLimit) return;
  std::string encoded;
  AppendUtf8(encoded, character);
  text_.insert(ByteOffset(caret_), encoded);
  ++caret_;
  Changed();
}

void InputField::Backspace() {
  if (!focused_ || caret_ == 0) return;
  // Both offsets are measured before the erase: with the caret at 2 in "aé", bytes 1 and 2 go.
  const std::size_t end = ByteOffset(caret_);
  const std::size_t begin = ByteOffset(caret_ - 1);
  text_.erase(begin, end - begin);
  --caret_;
  Changed();
}

void InputField::Submit() {
  if (!focused_) return;
  // Listeners get onSubmit first, then onEndEdit, while the text stays in the field.
  onSubmit.Invoke(text_);
  DeactivateInputField();
}

void InputField::Changed() {
  lastEditTime_ = Time::UnscaledTime();
  ShowText();
  ShowCaret();
  onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
  if (Engine::Text* label = textComponent.Get()) label->SetText(text_);
  // The hint steps aside while editing, so the caret stands alone in an empty field.
  if (Engine::Text* hint = placeholder.Get()) hint->SetEnabled(text_.empty() && !focused_);
}

void InputField::OnPointerClick(const PointerEventData& /*event*/) {
  ActivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // Reflection fills text_ without passing through Changed, so the label and hint are brought up
  // to date here.
  ShowText();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  Selectable::Update();
  Edit();
  // Repeated each frame because the blink depends on time alone.
  ShowCaret();
}

void InputField::ShowCaret() {
  if (Engine::Text* label = textComponent.Get()) label->SetCaret(CaretVisible() ? caret_ : -1);
}

void InputField::Edit() {
  if (!focused_) return;
  if (!IsInteractable()) return DeactivateInputField();
  // A touch that starts elsewhere ends editing, as on a phone.
  if (Input::TouchCount() > 0) {
    const Touch touch = Input::GetTouch(0);
    const auto* rect = GetComponent<RectTransform>();
    // Without a RectTransform, every new touch counts as outside.
    if (touch.phase == TouchPhase::Began && (!rect || !rect->ScreenRect().Contains(touch.position)))
      return DeactivateInputField();
  }
  const std::string_view typed = Input::InputString();
  // Typed characters go in before the keys are read, so text arriving in the same frame as Return
  // is part of what is submitted.
  for (std::size_t at = 0; at < typed.size();) TypeCharacter(NextUtf8(typed, at));
  if (Input::GetKeyDown(Key::Return)) return Submit();
  if (Input::GetKeyDown(Key::Escape)) return DeactivateInputField();
  if (Input::GetKeyDown(Key::Backspace)) Backspace();
  if (Input::GetKeyDown(Key::LeftArrow)) SetCaretPosition(caret_ - 1);
  if (Input::GetKeyDown(Key::RightArrow)) SetCaretPosition(caret_ + 1);
}

void InputField::Reflect(Fields<InputField>& f) {
  f.Inherit<Selectable>()
      .Field("text", &InputField::text_)
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onSubmit", &InputField::onSubmit)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Method("ActivateInputField", &InputField::ActivateInputField)
      .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace Engine
