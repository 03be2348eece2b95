#pragma once
// World-space text at its object's transform (cell counters, score pop-ups, the move counter).
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/scene/Renderer.h"

namespace eng {

class TextLabel : public Renderer {
 public:
  std::string text;
  int fontSize = 36;             // font pixels
  float pixelsPerUnit = 100;     // font pixels per world unit
  Color color;
  bool bold = true;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  Vec2 boxSize{3, 1};            // world units, centred on the object
  bool outline = true;
  Color outlineColor{0, 0, 0, 0.6f};

  Rect WorldBounds() const override;
  void Submit(DrawList& list) override;
};

}  // namespace eng
