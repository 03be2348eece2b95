#pragma once
// A sprite (or, without one, a solid colour) filling the element's rect, tinted by color. Sliced images keep
// their borders (sprite pixels, drawn one canvas unit per pixel, shrunk when the rect is too small) and stretch
// the middle. Filled images show a part of the rect: horizontal from the left, vertical from the bottom, radial
// clockwise from 12 o'clock; fill applies to simple images.
#include <memory>
#include <optional>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class ImageType { Simple, Sliced };

// 9-slice borders in sprite pixels.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
};

class Image : public Graphic {
 public:
  std::optional<Sprite> sprite;  // the texture is shared; it must stay alive while drawn
  ImageType type = ImageType::Simple;
  SliceBorder border;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1

  // Sizes the rect to the sprite's source rect (one canvas unit per sprite pixel). No sprite: no change.
  void SetNativeSize();

 protected:
  void Paint(const UIPaint& paint) const override;

 private:
  void PaintSliced(const UIPaint& paint, Color color) const;
};

}  // namespace eng
