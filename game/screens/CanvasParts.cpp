/*
 * Builds canvas objects in code: boxes, labels, images, buttons and a popup frame. The larger
 * builders stack the smaller ones, so a button is a Box with an image, a click handler and a
 * stretched text child. The callers get raw pointers to objects that live in the hierarchy under
 * the given parent.
 */
#include "game/screens/CanvasParts.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/UIPopupBase.h"
#include "game/screens/WidestText.h"

namespace game::canvas {

// Both anchors share one point, so sizeDelta is the box's real size and `pos` runs from the anchor
// to the box's centre.
eng::RectTransform* Box(const char* name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
  auto* rt = eng::RectTransform::Create(name, parent);
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

// White labels stand on coloured buttons and pictures of every brightness: a firm dark outline carries them.
constexpr eng::Color LABEL_OUTLINE{0.1f, 0.08f, 0.12f, 0.85f};
constexpr float LABEL_OUTLINE_WIDTH = 3.0f;

eng::Text* AddText(eng::RectTransform* rt, const std::string& text, int size) {
  auto* label = eng::RectTransform::Create("Text", &rt->gameObject());
  label->Stretch();
  auto* t = label->gameObject().AddComponent<eng::Text>();
  t->text = text;
  t->fontSize = size;
  t->hAlign = eng::HAlign::Center;
  t->vAlign = eng::VAlign::Middle;
  // The label covers its whole parent and would otherwise take the presses meant for the button
  // below it.
  t->raycastTarget = false;
  t->outline = LABEL_OUTLINE;
  t->outlineWidth = LABEL_OUTLINE_WIDTH;
  return t;
}

// Measures the text the label holds now, so set the text first and fit again after changing it.
void FitOnOneLine(eng::Text& label, int size, float room) {
  label.wrap = false;
  // Kept on the label, so that the layout check fits a wider text the label may show as the label would.
  WidestText& fit = WidestText::On(label.gameObject());
  fit.fitSize = size;
  fit.fitRoom = room;
  label.fontSize = WidestText::FittedSize(label, label.text, size, room);
}

eng::Image* AddImage(eng::RectTransform* rt, const char* sprite, bool blocks) {
  auto* image = rt->gameObject().AddComponent<eng::Image>();
  if (sprite) {
    if (const eng::Sprite* s = eng::Graphics::GetSprite(sprite)) image->sprite = *s;
  }
  image->raycastTarget = blocks;
  return image;
}

// Texts on the light panel take dark ink; white labels with a dark outline stay on the coloured buttons.
constexpr eng::Color PANEL_INK{0.45f, 0.22f, 0.08f, 1.0f};

eng::Text* AddPanelText(eng::RectTransform* rt, const std::string& text, int size) {
  eng::Text* t = AddText(rt, text, size);
  t->color = PANEL_INK;
  // Only the colours change; the outline width set by AddText stays.
  t->outline = eng::Color(1, 1, 1, 0.6f);
  return t;
}

eng::Button* AddButton(eng::RectTransform* rt, const char* sprite, std::function<void()> onClick) {
  // The image comes first and takes raycasts, giving the button a surface to be pressed on.
  AddImage(rt, sprite, true);
  auto* button = rt->gameObject().AddComponent<eng::Button>();
  button->transition = eng::SelectableTransition::Scale;
  button->onClick.AddListener(std::move(onClick));
  return button;
}

eng::RectTransform* AddButton(const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size,
                              const char* sprite, const std::string& label, std::function<void()> onClick) {
  auto* rt = Box(name, parent, {0.5f, 0.5f}, pos, size);
  AddButton(rt, sprite, std::move(onClick));
  AddText(rt, label, 64);
  return rt;
}

PopupFrame BuildPopupFrame(const char* name, eng::GameObject* parent, const std::string& title, eng::Vec2 size) {
  auto* root = eng::RectTransform::Create(name, parent);
  root->Stretch();
  // The frame starts inactive and its content sits at BELOW_Y, so it must be both switched on and
  // moved into place.
  root->gameObject().SetActive(false);
  auto* content = Box("Content", &root->gameObject(), {0.5f, 0.5f}, {0, UIPopupBase::BELOW_Y}, size);
  AddImage(content, "ui_panel", true);
  // On a panel 900 wide the title is 760, leaving 70 at each side; it spans 45 to 175 below the
  // panel's top.
  auto* head = Box("Title", &content->gameObject(), {0.5f, 1.0f}, {0, -110}, {size.x - 140, 130});
  return {&root->gameObject(), content, AddPanelText(head, title, 84)};
}

}  // namespace game::canvas
