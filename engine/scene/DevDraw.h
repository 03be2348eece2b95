#pragma once
// Drawing that lives for one frame, asked for by code each frame rather than held by scene objects: labels in
// screen pixels (top-left origin, y down, as immediate-mode interfaces count) and debug lines in world units.
// Both are kept until the frame's render pass draws them above everything, then dropped; a frame with no render
// pass (no device) drops them at its next call. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Rect.h"
#include "engine/render/TextLayout.h"

namespace eng {

class DrawList;

struct GuiLabel {
  Rect rect;  // screen pixels, top-left origin, y down
  std::string text;
  int fontSize = 14;
  Color color;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
};

struct DebugLine {
  Vec3 from, to;  // world units
  Color color;
};

class ImmediateGui {
 public:
  static void Label(const GuiLabel& label);
  // This frame's labels, in the order asked.
  static const std::vector<GuiLabel>& Labels();
  static void Clear();
};

class DebugDraw {
 public:
  static void Line(Vec3 from, Vec3 to, Color color);
  // From `start` along `dir` (its full length).
  static void Ray(Vec3 start, Vec3 dir, Color color) { Line(start, start + dir, color); }
  static const std::vector<DebugLine>& Lines();
  static void Clear();
};

// Draws this frame's labels and lines into `list` (above the UI) and drops them. Installed by the runtime as an
// overlay.
void SubmitDevDraw(DrawList& list);

}  // namespace eng
