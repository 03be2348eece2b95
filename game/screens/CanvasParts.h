#pragma once
// Small builders shared by the scenes' canvas code: a centred box and a centred label filling it. Canvas units.
#include <functional>
#include <string>

#include "engine/core/Vec.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace game::canvas {

// A rectangle of `size` whose centre sits at `pos` from the point `anchor` (0..1) of the parent.
eng::RectTransform* Box(const char* name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size);
// A child label stretched over `rt`, centred both ways, with a soft dark outline; it takes no clicks.
eng::Text* AddText(eng::RectTransform* rt, const std::string& text, int size);
// An image of the named sprite on `rt` (no sprite for ""); it takes presses only when `blocks`.
eng::Image* AddImage(eng::RectTransform* rt, const std::string& sprite, bool blocks = false);
// A pressable image on `rt` that scales while pressed and calls `onClick`.
eng::Button* AddButton(eng::RectTransform* rt, const std::string& sprite, std::function<void()> onClick);

}  // namespace game::canvas
