#pragma once
// Solid rectangles and soft-edged circles for debug drawing and simple UI, from two textures generated at start:
// a white 1x1 pixel and a white disc whose alpha falls off over its last pixels. Main thread only; the device
// must outlive the Shapes.
#include <memory>

#include "engine/core/Vec.h"
#include "engine/render/Rect.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"

namespace eng {

class DrawList;
class RenderDevice;

class Shapes {
 public:
  static constexpr int CIRCLE_SIZE = 64;  // pixels across the generated disc

  explicit Shapes(RenderDevice& device);

  bool IsReady() const { return white_.texture && circle_.texture; }
  const Sprite& White() const { return white_; }
  const Sprite& SoftCircle() const { return circle_; }

  // World space, centred on `centre`; size in world units.
  void WorldRect(DrawList& list, Vec2 centre, Vec2 size, Color color, int layer = SortingLayers::DEFAULT,
                 int order = 0) const;
  void WorldCircle(DrawList& list, Vec2 centre, float radius, Color color, int layer = SortingLayers::DEFAULT,
                   int order = 0) const;
  // Screen pixels, bottom-left origin.
  void ScreenRect(DrawList& list, const Rect& rect, Color color, int layer = SortingLayers::BUILTIN_UI,
                  int order = 0) const;
  void ScreenCircle(DrawList& list, Vec2 centre, float radius, Color color, int layer = SortingLayers::BUILTIN_UI,
                    int order = 0) const;

 private:
  Sprite white_;
  Sprite circle_;
};

}  // namespace eng
