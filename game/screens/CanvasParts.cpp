#include "game/screens/CanvasParts.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::canvas {

eng::RectTransform* Box(const char* name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
  auto* rt = eng::RectTransform::Create(name, parent);
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

eng::Text* AddText(eng::RectTransform* rt, const std::string& text, int size) {
  auto* label = eng::RectTransform::Create("Text", &rt->gameObject());
  label->Stretch();
  auto* t = label->gameObject().AddComponent<eng::Text>();
  t->text = text;
  t->fontSize = size;
  t->hAlign = eng::HAlign::Center;
  t->vAlign = eng::VAlign::Middle;
  t->raycastTarget = false;
  t->outline = eng::Color(0, 0, 0, 0.5f);
  return t;
}

eng::Image* AddImage(eng::RectTransform* rt, const std::string& sprite, bool blocks) {
  auto* image = rt->gameObject().AddComponent<eng::Image>();
  if (!sprite.empty()) {
    if (const eng::Sprite* s = eng::Graphics::GetSprite(sprite)) image->sprite = *s;
  }
  image->raycastTarget = blocks;
  return image;
}

eng::Button* AddButton(eng::RectTransform* rt, const std::string& sprite, std::function<void()> onClick) {
  AddImage(rt, sprite, true);
  auto* button = rt->gameObject().AddComponent<eng::Button>();
  button->transition = eng::SelectableTransition::Scale;
  button->onClick.AddListener(std::move(onClick));
  return button;
}

}  // namespace game::canvas
