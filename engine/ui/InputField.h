#pragma once
// A text box: text is set by code or typed while focused (backspace deletes), shown in textComponent, or the placeholder while
// empty. A click focuses it; a press anywhere else, or Return, ends the edit and fires onEndEdit(text).
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Text;
class Graphic;

class InputField : public Selectable {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& GetText() const { return text_; }
  // Fires onValueChanged when it changes.
  void SetText(std::string text);
  bool IsFocused() const { return focused_; }
  void Focus() { focused_ = true; }
  // Fires onEndEdit when focused.
  void EndEdit();

 protected:
  void Clicked(const PointerData&) override { focused_ = true; }
  void Start() override { Refresh(); }
  void Update() override;

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace eng
