/*
 * Gathers labels and lines in one function-local state and turns them into draw-list entries.
 * Adding and reading both go through Current, which empties the two lists once the frame count has
 * moved on, so even a read can drop what an earlier frame left. SubmitDevDraw then makes a quad of
 * each line that has length on screen and a screen text of each label, all at the same order.
 */
#include "engine/scene/DevDraw.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Graphics.h"

namespace eng {
namespace {

constexpr int LAYER_ORDER = 30000;  // above the canvas's own orders
constexpr float LINE_WIDTH_PX = 2.0f;

struct State {
  std::int64_t frame = -1;
  std::vector<GuiLabel> labels;
  std::vector<DebugLine> lines;
};

State& S() {
  static State state;
  return state;
}

// What was asked in an earlier frame and never drawn is dropped before this frame's first ask.
State& Current() {
  State& s = S();
  if (s.frame != Time::FrameCount()) {
    s.frame = Time::FrameCount();
    s.labels.clear();
    s.lines.clear();
  }
  return s;
}

}  // namespace

void ImmediateGui::Label(const GuiLabel& label) { Current().labels.push_back(label); }
const std::vector<GuiLabel>& ImmediateGui::Labels() { return Current().labels; }
void ImmediateGui::Clear() { S().labels.clear(); }

void DebugDraw::Line(Vec3 from, Vec3 to, Color color) { Current().lines.push_back({from, to, color}); }
const std::vector<DebugLine>& DebugDraw::Lines() { return Current().lines; }
void DebugDraw::Clear() { S().lines.clear(); }

void SubmitDevDraw(DrawList& list) {
  State& s = Current();
  const float screenHeight = Graphics::ScreenSize().y;
  for (const DebugLine& line : s.lines) {
    const Vec3 a = list.FrameCamera().WorldToScreen(line.from);
    const Vec3 b = list.FrameCamera().WorldToScreen(line.to);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A line seen end-on projects to a single point and has no direction to turn a quad to.
    if (length <= 0) continue;
    QuadDraw quad;
    // A thin quad centred on the segment, turned to its direction (screen pixels, bottom-left origin).
    quad.rect = Rect((a.x + b.x) * 0.5f - length * 0.5f, (a.y + b.y) * 0.5f - LINE_WIDTH_PX * 0.5f, length, LINE_WIDTH_PX);
    quad.rotation = std::atan2(dy, dx) * 180.0f / 3.14159265f;
    quad.color = line.color;
    quad.order = LAYER_ORDER;
    list.AddQuad(quad);
  }
  if (Font* font = Graphics::DefaultFont(); font != nullptr) {
    for (const GuiLabel& label : s.labels) {
      TextStyle style;
      style.font = font;
      style.size = label.fontSize > 0 ? label.fontSize : 1;
      style.color = label.color;
      style.hAlign = label.hAlign;
      style.vAlign = label.vAlign;
      style.rich = false;
      ScreenTextPlacement placement;
      // Flips y from the top-left to the bottom-left origin: on a screen 960 high, a label at y 10
      // and 20 tall gets a box at y 930.
      placement.box = Rect(label.rect.x, screenHeight - label.rect.y - label.rect.height, label.rect.width,
                           label.rect.height);
      placement.order = LAYER_ORDER;
      list.AddScreenText(label.text, style, placement);
    }
  }
  // Emptied even when there was no font, so labels do not pile up and a second submission in the
  // same frame repeats nothing.
  s.labels.clear();
  s.lines.clear();
}

}  // namespace eng
