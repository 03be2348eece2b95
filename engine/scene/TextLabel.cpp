/*
 * Draws a string in the world with the default fonts: Submit fills a text style and a placement
 * from the label's fields and transform, and hands both to the draw list.
 */
#include "engine/scene/TextLabel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Graphics.h"

namespace eng {

Rect TextLabel::WorldBounds() const {
  Vec3 p = transform().Position();
  Vec3 s = transform().LossyScale();
  float w = boxSize.x * std::fabs(s.x), h = boxSize.y * std::fabs(s.y);
  return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

void TextLabel::Submit(DrawList& list) {
  if (text.empty() || color.a <= 0) return;
  Font* font = Graphics::DefaultFont(bold);
  if (!font) return;
  TextStyle style;
  style.font = font;
  style.boldFont = Graphics::DefaultFont(true);
  style.size = fontSize;
  style.color = color;
  style.hAlign = hAlign;
  style.vAlign = vAlign;
  // The outline fades with the text: an outline alpha of 0.6 on text at 0.5 gives 0.3.
  if (outline) style.outline = outlineColor.WithAlpha(outlineColor.a * color.a);
  WorldTextPlacement at;
  at.position = transform().Position();
  // The box is centred on the object, so 3 by 1 starts at -1.5, -0.5.
  at.box = {-boxSize.x * 0.5f, -boxSize.y * 0.5f, boxSize.x, boxSize.y};
  at.rotation = transform().Rotation();
  Vec3 s = transform().LossyScale();
  at.scale = {s.x, s.y};
  at.pixelsPerUnit = pixelsPerUnit;
  at.layer = SortingLayerIndex() < 0 ? 1 : SortingLayerIndex();
  at.order = SortingOrder();
  list.AddWorldText(text, style, at);
}

}  // namespace eng
