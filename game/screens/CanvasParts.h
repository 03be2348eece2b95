#pragma once
// Small builders shared by the scenes' canvas code: a centred box, a centred label filling it, images,
// buttons and the frame of a sliding popup. Canvas units.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Vec.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace game::canvas {

// A rectangle of `size` whose centre sits at `pos` from the point `anchor` (0..1) of the parent.
eng::RectTransform* Box(const char* name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size);
// A child label stretched over `rt`, centred both ways, white with a firm dark outline; it takes no clicks.
eng::Text* AddText(eng::RectTransform* rt, const std::string& text, int size);
// Puts `label` on one line at `size`, or at the smaller size that keeps its text within `room` canvas units: a
// long count or another language's name stays inside its box instead of running out of it. The fit is kept in
// the label's WidestText.
void FitOnOneLine(eng::Text& label, int size, float room);
// An image of the named sprite (none: a plain colour) on `rt`; `blocks` makes it take presses.
eng::Image* AddImage(eng::RectTransform* rt, const char* sprite, bool blocks = false);
// A label in the dark ink that reads on the light popup panel.
eng::Text* AddPanelText(eng::RectTransform* rt, const std::string& text, int size);
// A pressable image of the named sprite (none: a plain colour) on `rt` that scales while pressed and calls
// `onClick`.
eng::Button* AddButton(eng::RectTransform* rt, const char* sprite, std::function<void()> onClick);
// A button of the named sprite with a white label; presses scale it and call `onClick`.
eng::RectTransform* AddButton(const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size,
                              const char* sprite, const std::string& label, std::function<void()> onClick);

// A popup's frame: a full-screen root (hidden), its panel `content` of `size` waiting below the screen for the
// standard slide, and a title label at the panel's top.
struct PopupFrame {
  eng::GameObject* root;
  eng::RectTransform* content;
  eng::Text* title;
};
PopupFrame BuildPopupFrame(const char* name, eng::GameObject* parent, const std::string& title, eng::Vec2 size);

// The frame with the popup component T on its root (popupContent set); the root is left hidden.
template <class T>
T* AddPopup(const char* name, eng::GameObject* parent, const std::string& title, eng::Vec2 size,
            eng::Text** titleText = nullptr) {
  PopupFrame frame = BuildPopupFrame(name, parent, title, size);
  frame.root->SetActive(true);
  T* popup = frame.root->template AddComponent<T>();
  popup->popupContent = frame.content;
  frame.root->SetActive(false);
  if (titleText) *titleText = frame.title;
  return popup;
}

}  // namespace game::canvas
