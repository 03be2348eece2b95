#include "game/screens/CanvasParts.h"

#include "engine/core/GameObject.h"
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

}  // namespace game::canvas
