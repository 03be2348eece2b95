/*
 * Keeps the text and focus of a box. Update reads typed input only while focused and sends edits
 * through SetText, which refreshes the display before firing onValueChanged.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace eng {

void InputField::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls EndEdit again causes no second event.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Update() {
  if (!focused_) return;
  // Typing edits the focused box: text appends, backspace removes the last character (a whole UTF-8 sequence).
  if (!Input::TypedText().empty()) SetText(text_ + Input::TypedText());
  if (Input::GetKeyDown(Key::Backspace) && !text_.empty()) {
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence: the loop drops those, then the lead
    // byte goes.
    std::string shorter = text_;
    while (!shorter.empty() && (static_cast<unsigned char>(shorter.back()) & 0xC0) == 0x80) shorter.pop_back();
    if (!shorter.empty()) shorter.pop_back();
    SetText(std::move(shorter));
  }
  if (Input::GetKeyDown(Key::Return) || (Input::RawDown() && UISystem::PressedObject() != &gameObject())) EndEdit();
}

void InputField::Refresh() {
  if (Text* t = textComponent.Get()) t->text = text_;
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace eng
