/*
 * Turns an image into quads: one for a simple image, up to nine for a sliced one with a border.
 * Paint picks the path, and both build their quads through PieceDraw, which maps a rect in canvas
 * units to a screen box and copies clip, layer and order from the paint. The fill settings reach
 * only the single quad.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

QuadDraw PieceDraw(const UIPaint& paint, const Rect& part, Color color) {
  UIScreenBox box = uigeom::ToScreenBox(paint.node, part);
  QuadDraw q;
  q.rect = box.rect;
  q.rotation = box.rotation;
  q.pivot = box.pivot;
  q.color = color;
  q.clip = paint.clip;
  q.layer = paint.layer;
  q.order = paint.order;
  return q;
}

// Shrinks a pair of borders proportionally so that they fit in `length`.
void FitBorders(float& a, float& b, float length) {
  // Borders of 30 and 10 in a length of 20 give k = 0.5, so they become 15 and 5 and the middle
  // gets nothing.
  if (a + b > length && a + b > 0) {
    float k = std::max(length, 0.f) / (a + b);
    a *= k;
    b *= k;
  }
}

}  // namespace

void Image::SetNativeSize() {
  if (!sprite) return;
  if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->SetSize({sprite->source.width, sprite->source.height});
}

void Image::Paint(const UIPaint& paint) const {
  Color c = DrawColor(paint.alpha);
  if (c.a <= 0) return;
  bool hasSprite = sprite && sprite->texture;
  // A sliced image whose borders are all zero takes the single-quad path below, fill included.
  if (hasSprite && type == ImageType::Sliced &&
      (border.left > 0 || border.right > 0 || border.bottom > 0 || border.top > 0)) {
    PaintSliced(paint, c);
    return;
  }
  QuadDraw q = PieceDraw(paint, paint.node.rect, c);
  q.sprite = hasSprite ? &*sprite : nullptr;
  q.fill = fillMethod;
  q.fillAmount = fillAmount;
  paint.list->AddQuad(q);
}

void Image::PaintSliced(const UIPaint& paint, Color color) const {
  const Sprite& s = *sprite;
  const Rect& r = paint.node.rect;
  float left = border.left, right = border.right, bottom = border.bottom, top = border.top;
  FitBorders(left, right, r.width);
  FitBorders(bottom, top, r.height);
  const float xs[4] = {r.x, r.x + left, r.XMax() - right, r.XMax()};
  const float ys[4] = {r.y, r.y + bottom, r.YMax() - top, r.YMax()};
  const Rect& src = s.source;
  // The source is cut at the full borders, not the shrunk ones, so a small rect shows whole
  // corners squeezed.
  const float us[4] = {src.x, src.x + border.left, src.XMax() - border.right, src.XMax()};
  const float vs[4] = {src.y, src.y + border.bottom, src.YMax() - border.top, src.YMax()};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      Sprite piece = s;
      piece.source = {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
      // A zero border or a used-up middle leaves cells without area.
      if (part.IsEmpty() || piece.source.IsEmpty()) continue;
      QuadDraw q = PieceDraw(paint, part, color);
      q.sprite = &piece;  // the draw list reads the source rect now and keeps only the texture
      q.joined = true;
      paint.list->AddQuad(q);
    }
}

}  // namespace eng
