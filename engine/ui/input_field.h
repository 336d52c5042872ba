#pragma once
// InputField: one line of text the player types.
//
//   textComponent  — the label that shows the typed text
//   placeholder    — a label shown while the text is empty and not being edited (a hint such
//                    as "Name")
//   characterLimit — most characters kept (0: no limit), counted as characters, not bytes
//   onValueChanged — every change of the text
//   onSubmit       — Return, or Submit(): the player confirmed the text
//   onEndEdit      — editing ends, whether submitted or not (Escape, a touch elsewhere,
//                    DeactivateInputField)
//
// A tap on the field starts editing (when interactable). While editing, Backspace deletes the
// character before the caret, the arrow keys move the caret, Return submits and Escape stops.
// Typed characters arrive each frame from Input::InputString (the window's character stream),
// or through TypeCharacter.
// The text is UTF-8; the caret is a character index and never splits one. While editing, the
// label draws the caret as a bar in its own colour, blinking in real time (half a second on,
// half off, lit again at each edit).

#include <cstdint>
#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/text.h"
#include "engine/ui/selectable.h"

namespace Engine {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  Ref<Engine::Text> textComponent;
  Ref<Engine::Text> placeholder;
  int32_t characterLimit = 0;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onSubmit;
  Event<const std::string&> onEndEdit;

  // Lower-case like Text's: a member named Text would hide the label's type.
  const std::string& text() const { return text_; }
  // Replaces the text (cut to the limit) and puts the caret at its end.
  void SetText(std::string value);

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();  // raises onEndEdit when it was editing

  int CaretPosition() const { return caret_; }  // characters before the caret
  void SetCaretPosition(int position);          // held to the text
  // Whether the caret shows this frame: it blinks, and stays lit for a moment after each edit.
  bool CaretVisible() const;

  // Inserts at the caret while editing; control characters are ignored.
  void TypeCharacter(char32_t character);
  void Backspace();
  void Submit();

  void OnPointerClick(const PointerEventData& event) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Reflect(Fields<InputField>& f);

 private:
  void Edit();
  void Changed();
  void ShowText();
  // The label draws the caret while it blinks on, and none once editing ends.
  void ShowCaret();
  std::size_t ByteOffset(int characters) const;
  int CharacterCount() const;

  std::string text_;
  int caret_ = 0;
  bool focused_ = false;
  float lastEditTime_ = 0;
};

}  // namespace Engine
