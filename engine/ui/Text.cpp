/*
 * Builds a TextStyle from the label's fields and uses it to measure, place or draw text. Measuring
 * works at pixel scale 1 and so answers in canvas units, while placing and drawing take the scale
 * from the element's screen transform. OnScreen and Paint share PlaceOn, which keeps their font
 * size and box in agreement.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UISystem.h"

namespace eng {

TextStyle Text::Style(float pixelScale, int size) const {
  TextStyle style;
  style.font = font ? font.get() : UISystem::DefaultFont();
  style.boldFont = boldFont.get();
  // At least one pixel, however small the scale. Size 32 at scale 1.5 gives 48.
  style.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * pixelScale)));
  style.color = color;
  style.hAlign = hAlign;
  style.vAlign = vAlign;
  style.wrap = wrap;
  style.rich = rich;
  style.lineSpacing = lineSpacing;
  style.outline = outline;
  style.outlineWidth = outlineWidth * pixelScale;
  return style;
}

Vec2 Text::PreferredSize() const { return PreferredSizeOf(text, fontSize); }

Vec2 Text::PreferredSizeOf(const std::string& shown, int size) const {
  TextStyle style = Style(1, size);
  if (style.font == nullptr || shown.empty()) return {};
  float wrapWidth = 0;
  if (wrap)
    if (auto* rt = gameObject().GetComponent<RectTransform>()) wrapWidth = rt->Rect().width;
  return TextLayout::Measure(shown, style, wrapWidth);
}

Text::ScreenPlacement Text::PlaceOn(const UINode& node, const Rect& box, int size) const {
  const Affine2& m = node.toScreen;
  ScreenPlacement placement;
  // (c, d) is where the transform sends a unit step up, and (a, b) a unit step across. Their
  // lengths are the scales even when the element is turned. The font follows the vertical one.
  placement.style = Style(std::hypot(m.c, m.d), size);
  placement.box = box;
  placement.scale = std::hypot(m.a, m.b);
  return placement;
}

Text::ScreenPlacement Text::OnScreen(int size) const {
  const UINode node = uigeom::Resolve(gameObject());
  return PlaceOn(node, uigeom::ToScreenBox(node, node.rect).rect, size);
}

void Text::Paint(const UIPaint& paint) const {
  if (text.empty()) return;
  const UIScreenBox box = uigeom::ToScreenBox(paint.node, paint.node.rect);
  TextStyle style = PlaceOn(paint.node, box.rect, fontSize).style;
  if (style.font == nullptr) return;
  style.color = DrawColor(paint.alpha);
  if (style.color.a <= 0) return;
  // The outline fades with the text: alpha 0.5 on a label drawn at 0.5 gives 0.25.
  if (style.outline) style.outline = style.outline->WithAlpha(style.outline->a * style.color.a);
  // An exact test is enough because ToScreenBox snaps tiny angles to 0.
  if (box.rotation == 0) {
    paint.list->AddScreenText(text, style, {box.rect, paint.clip, paint.layer, paint.order});
    return;
  }
  // Screen text cannot turn; a world label through the frame's camera at one font pixel per screen pixel can.
  const Camera& camera = paint.list->FrameCamera();
  float ppu = camera.PixelsPerUnit();
  if (ppu <= 0) return;
  Vec2 pivot{box.rect.x + box.pivot.x * box.rect.width, box.rect.y + box.pivot.y * box.rect.height};
  WorldTextPlacement placement;
  placement.position = camera.ScreenToWorld(pivot);
  float w = box.rect.width / ppu, h = box.rect.height / ppu;
  // The label turns about its position, so the box is given relative to the pivot. At 100 pixels
  // per unit, a box 200 pixels wide with pivot.x 0.5 runs from -1 to 1.
  placement.box = {-box.pivot.x * w, -box.pivot.y * h, w, h};
  placement.rotation = box.rotation;
  placement.pixelsPerUnit = ppu;
  placement.layer = paint.layer;
  placement.order = paint.order;
  paint.list->AddWorldText(text, style, placement);
}

}  // namespace eng
