/*
 * Keeps a selected index over a list of strings and builds the open list as child objects on
 * demand. Show creates one row per option and stores the list object in list_, which IsExpanded
 * and Hide read; a click on a row comes back through SetValue and then Hide. Changes to the
 * options or the index end in RefreshCaption, so the caption follows the selection.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

constexpr float LABEL_INSET = 16;  // canvas units from the row's left edge

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
  // The open rows carry indexes and texts of the old options, so they go before the options are
  // replaced.
  Hide();
  options_ = std::move(options);
  if (value_ < 0 || value_ >= static_cast<int>(options_.size())) value_ = options_.empty() ? -1 : 0;
  RefreshCaption();
}

void Dropdown::SetValue(int index) {
  int before = value_;
  SetValueWithoutNotify(index);
  // Compared after clamping: with three options and value 2, SetValue(9) clamps to 2 and fires
  // nothing.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
  value_ = options_.empty() ? -1 : std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
  RefreshCaption();
}

std::string Dropdown::SelectedText() const {
  return value_ >= 0 && value_ < static_cast<int>(options_.size()) ? options_[static_cast<size_t>(value_)] : "";
}

void Dropdown::RefreshCaption() {
  if (Text* caption = captionText.Get()) caption->text = SelectedText();
}

bool Dropdown::IsExpanded() const {
  GameObject* list = list_.Get();
  // A list already being destroyed counts as closed, so Show can build a new one.
  return list != nullptr && !list->IsDestroying();
}

void Dropdown::Show() {
  if (IsExpanded() || options_.empty()) return;
  RectTransform* list = RectTransform::Create("Dropdown List", &gameObject());
  // Both anchors lie on the control's bottom edge and the pivot on the list's top, so it hangs
  // below at the control's full width.
  list->anchorMin = {0, 0};
  list->anchorMax = {1, 0};
  list->pivot = {0.5f, 1};
  list->anchoredPosition = {};
  list->sizeDelta = {0, itemHeight * static_cast<float>(options_.size())};
  list->gameObject().AddComponent<Image>()->color = listColor;
  const Text* caption = captionText.Get();
  Ref<Dropdown> self(this);
  for (size_t i = 0; i < options_.size(); ++i) {
    RectTransform* row = RectTransform::Create("Item " + std::to_string(i), &list->gameObject());
    row->anchorMin = {0, 1};
    row->anchorMax = {1, 1};
    row->pivot = {0.5f, 1};
    // Rows are placed down from the list's top: with itemHeight 80, row 2 sits at -160.
    row->anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
    row->sizeDelta = {0, itemHeight};
    auto* background = row->gameObject().AddComponent<Image>();
    float lift = static_cast<int>(i) == value_ ? 1.5f : 1.f;
    background->color = {listColor.r * lift, listColor.g * lift, listColor.b * lift, listColor.a};
    auto* button = row->gameObject().AddComponent<Button>();
    int index = static_cast<int>(i);
    button->onClick.AddListener([self, index] {
      if (Dropdown* d = self.Get()) {
        d->SetValue(index);
        d->Hide();
      }
    });
    RectTransform* labelRect = RectTransform::Create("Item Label", &row->gameObject());
    labelRect->Stretch();
    labelRect->SetOffsetMin({LABEL_INSET, 0});
    auto* label = labelRect->gameObject().AddComponent<Text>();
    label->text = options_[i];
    // Keeps the label out of hit testing, so a press lands on the row's own image.
    label->raycastTarget = false;
    label->wrap = false;
    label->vAlign = VAlign::Middle;
    if (caption != nullptr) {
      label->font = caption->font;
      label->fontSize = caption->fontSize;
      label->color = caption->color;
    }
  }
  list_ = &list->gameObject();
}

void Dropdown::Hide() {
  if (GameObject* list = list_.Get()) GameObject::Destroy(list);
  list_.Reset();
}

void Dropdown::Clicked(const PointerData&) {
  if (IsExpanded()) Hide();
  else Show();
}

}  // namespace eng
