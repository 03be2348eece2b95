#pragma once
// A choice among text options. The caption Text shows the selected option; a click opens a list of the options
// below the control (built as child objects, one Button each), a click on one selects it and closes the list.
// value is the selected index (-1 with no options); onValueChanged(index) fires when it changes.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class GameObject;
class Text;

class Dropdown : public Selectable {
 public:
  Ref<Text> captionText;
  float itemHeight = 80;  // canvas units, rows of the open list
  Color listColor{0.15f, 0.15f, 0.2f, 1};
  UIEvent<int> onValueChanged;

  const std::vector<std::string>& Options() const { return options_; }
  // Keeps the selected index when still valid, else selects the first option.
  void SetOptions(std::vector<std::string> options);
  void ClearOptions() { SetOptions({}); }
  int Value() const { return value_; }
  // Clamped to the options; fires onValueChanged when it changes.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  // The selected option's text, "" with none.
  std::string SelectedText() const;

  bool IsExpanded() const;
  void Show();
  void Hide();

 protected:
  void Clicked(const PointerData&) override;
  void Start() override { RefreshCaption(); }

 private:
  void RefreshCaption();
  std::vector<std::string> options_;
  int value_ = -1;
  Ref<GameObject> list_;
};

}  // namespace eng
