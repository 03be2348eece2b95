#pragma once
// Small builders shared by the scenes' canvas code: a centred box and a centred label filling it. Canvas units.
#include <string>

#include "engine/core/Vec.h"

namespace eng {
class GameObject;
class RectTransform;
class Text;
}  // namespace eng

namespace game::canvas {

// A rectangle of `size` whose centre sits at `pos` from the point `anchor` (0..1) of the parent.
eng::RectTransform* Box(const char* name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size);
// A child label stretched over `rt`, centred both ways, with a soft dark outline; it takes no clicks.
eng::Text* AddText(eng::RectTransform* rt, const std::string& text, int size);

}  // namespace game::canvas
