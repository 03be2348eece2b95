#pragma once
// Draws the SkeletonAnimation on the same object: each slot's attachment as a sprite, a
// filled rectangle or a filled circle, with the skeleton's colour and alpha, on the
// skeleton's sorting layer and order.
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Renderer.h"

namespace eng {

struct SkeletonAttachment;
struct Sprite;

// The sprite an attachment draws: its named sprite, or a plain white rectangle or circle tinted by its colour.
// Null when a named sprite is missing.
const Sprite* SkeletonAttachmentSprite(const SkeletonAttachment& attachment);

class SkeletonRenderer : public Renderer {
 public:
  Rect WorldBounds() const override;
  void Submit(DrawList& list) override;

 private:
  mutable std::vector<SkeletonDrawItem> items_;
};

}  // namespace eng
