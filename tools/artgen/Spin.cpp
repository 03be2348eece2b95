// The lucky wheel and its parts, and the few interface icons the in-level settings use: a gear, a broken
// heart.
#include <cmath>
#include <vector>

#include "tools/artgen/AssetWriter.h"
#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

constexpr float UI_PPU = 100.f;
// The wheel's 45 and 22.5 degree steps are a full turn over this count and half of that, so they
// must change together with it.
constexpr int SEGMENTS = 8;

// One wedge of the wheel between two angles (Polar's convention: degrees clockwise from the right).
Shape Wedge(Vec2 at, float radius, float from, float to) {
  // The centre comes first and the arc points follow, so closing the polygon draws both straight
  // sides. The loop includes k = steps, which puts the last point exactly at the end angle; a
  // 45-degree wedge gets a point about every 2.8 degrees.
  std::vector<Vec2> points{at};
  const int steps = 16;
  for (int k = 0; k <= steps; ++k) points.push_back(Polar(at, radius, from + (to - from) * k / steps));
  return Shape::Polygon(points);
}

void Wheel(AssetWriter& out) {
  Canvas c(512, 512);
  const Vec2 at{256, 256};
  Shape rim = Shape::Circle(at, 248);
  DropShadow(c, rim, {0, 6}, 6, 0.4f);
  ShadeBody(c, rim, Hex(0xffc020), {170, 140}, 420);
  // Segment i is centred i * 45 degrees clockwise from the top, so the wheel turned by i * 45 degrees
  // counter-clockwise shows it under the pointer.
  const Color colors[2] = {Hex(0xff5a7a), Hex(0x4aa8ff)};
  for (int i = 0; i < SEGMENTS; ++i) {
    // Screen angles start at the right, so -90 puts segment 0 at the top. Segment 2 lands at 0, on
    // the right.
    const float mid = -90.f + 45.f * i;
    Color base = i % 2 ? colors[1] : colors[0];
    // Being odd, segment 5 would be blue; this override must follow the alternating choice. Its
    // middle is at 135 degrees, the lower left.
    if (i == 5) base = Hex(0x9a5ae8);  // the rare jackpot stands out
    Shape wedge = Wedge(at, 214, mid - 22.5f, mid + 22.5f).Intersect(Shape::Circle(at, 214));
    c.Fill(wedge, Paint::Radial(at, 214, {{0, Shade(base, 0.45f)}, {1, base}}));
  }
  // The dividers wait for a loop of their own because a wedge painted later would cover half of
  // the line on its border. They start at 30, inside the hub's radius of 44, so the hub hides
  // their inner ends.
  for (int i = 0; i < SEGMENTS; ++i) {
    const float edge = -90.f + 45.f * i - 22.5f;
    c.Fill(Shape::Capsule(Polar(at, 30, edge), Polar(at, 214, edge), 3), Paint::Solid(Hex(0xfff4dc)));
  }
  c.Fill(Shape::Circle(at, 218).Outline(6), Paint::Solid(Hex(0xd88a00)));
  Shape hub = Shape::Circle(at, 44);
  ShadeBody(c, hub, Hex(0xffc020), {240, 236}, 70);
  Rim(c, hub, Hex(0xffc020), 3);
  Gloss(c, hub, {240, 238}, 8, 0.8f);
  out.Save("spin_wheel", c, {0.5f, 0.5f}, UI_PPU);
}

void Pointer(AssetWriter& out) {
  Canvas c(96, 128);
  // The shrink and the equal growth cancel in size and serve to round the corners. The wide side
  // is at the top, so the pointer aims down at the wheel.
  Shape tip = Shape::Polygon({{16, 20}, {80, 20}, {48, 118}}).Grow(-6).Grow(6);
  DropShadow(c, tip, {0, 4}, 3, 0.4f);
  ShadeBody(c, tip, Hex(0xe8423a), {36, 30}, 90);
  Rim(c, tip, Hex(0xe8423a), 3);
  c.Fill(Shape::Circle({48, 38}, 10), Paint::Solid(Hex(0xfff4dc)));
  out.Save("spin_pointer", c, {0.5f, 0.5f}, UI_PPU);
}

void Leds(AssetWriter& out) {
  // Both states use the same canvas, bulb and pivot, so exchanging the pictures does not move the
  // lamp. Only the lit one gets a halo, painted first so that the bulb stays crisp on top.
  for (int on = 0; on < 2; ++on) {
    Canvas c(48, 48);
    if (on) c.FillSoft(Shape::Circle({24, 24}, 16), 6, Paint::Solid(Hex(0xfff6a0, 0.7f)));
    Shape bulb = Shape::Circle({24, 24}, 11);
    ShadeBody(c, bulb, on ? Hex(0xfff070) : Hex(0x9a7a3a), {20, 19}, 22);
    Gloss(c, bulb, {20, 19}, 3, on ? 0.9f : 0.4f);
    out.Save(on ? "spin_led_on" : "spin_led_off", c, {0.5f, 0.5f}, UI_PPU);
  }
}

void Glow(AssetWriter& out) {
  Canvas c(256, 256);
  const Vec2 at{128, 128};
  for (int i = 0; i < 12; ++i) {
    const float a = 30.f * i;
    // Rays are 14 degrees wide and 30 apart, which leaves gaps of 16. Both stops share one colour
    // and only alpha falls, reaching zero at 124, inside the 128 pixels to the border, so no
    // square edge shows.
    c.FillSoft(Wedge(at, 124, a - 7, a + 7), 4, Paint::Radial(at, 124, {{0, Hex(0xfff6c0, 0.8f)}, {1, Hex(0xfff6c0, 0)}}));
  }
  c.FillSoft(Shape::Circle(at, 60), 30, Paint::Solid(Hex(0xffffff, 0.5f)));
  out.Save("spin_glow", c, {0.5f, 0.5f}, UI_PPU);
}

// The booster icons of the wheel that no other sprite shows: the crusher's hammer and the long shot's sight.
void BoosterIcons(AssetWriter& out) {
  {
    Canvas c(96, 96);
    Shape handle = Shape::Capsule({30, 78}, {58, 40}, 6);
    Shape head = Shape::Polygon({{40, 14}, {84, 44}, {70, 62}, {26, 32}}).Grow(-4).Grow(4);
    // One shadow for the union keeps the head from casting its own onto the handle. The head is
    // then painted after the handle and covers its upper end.
    DropShadow(c, handle.Union(head), {0, 3}, 3, 0.35f);
    ShadeBody(c, handle, Hex(0xb07a3a), {34, 50}, 50);
    ShadeBody(c, head, Hex(0x8a94a8), {40, 24}, 60);
    Rim(c, head, Hex(0x8a94a8), 2.5f);
    Gloss(c, head, {44, 26}, 5, 0.7f);
    out.Save("spin_hammer", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c(96, 96);
    const Vec2 at{48, 48};
    Shape sight = Shape::Circle(at, 32).Outline(6).Union(Shape::Circle(at, 6));
    for (float a : {0.f, 90.f, 180.f, 270.f}) sight = sight.Union(Shape::Capsule(Polar(at, 18, a), Polar(at, 44, a), 3.5f));
    DropShadow(c, sight, {0, 3}, 3, 0.35f);
    c.Fill(sight, Paint::Linear({0, 10}, {0, 86}, {{0, Hex(0x4cc43a)}, {1, Hex(0x2a8a20)}}));
    out.Save("spin_aim", c, {0.5f, 0.5f}, UI_PPU);
  }
}

void SettingsIcons(AssetWriter& out) {
  {
    Canvas c(96, 96);
    const Vec2 at{48, 46};
    Shape badge = Shape::Circle(at, 40);
    DropShadow(c, badge, {0, 4}, 3, 0.35f);
    c.Fill(badge, Paint::Solid(Hex(0xb06a1a)));
    ShadeBody(c, Shape::Circle(at, 34), Hex(0xffa83a), at - Vec2{12, 14}, 60);
    Shape gear = Shape::Circle(at, 17);
    for (int k = 0; k < 8; ++k) {
      const float a = 45.f * k;
      // Each tooth starts at 14, inside the disc of radius 17, so the union has no seams, and ends
      // at 23. The hole is cut only after all eight teeth are joined.
      gear = gear.Union(Shape::Capsule(Polar(at, 14, a), Polar(at, 23, a), 5));
    }
    gear = gear.Subtract(Shape::Circle(at, 7));
    c.FillSoft(gear.Translated({0, 2.5f}), 1.5f, Paint::Solid(Color(0, 0, 0, 0.3f)));
    c.Fill(gear, Paint::Linear({0, 20}, {0, 76}, {{0, Color(1, 1, 1)}, {1, Hex(0xdde6f2)}}));
    out.Save("ui_settings", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c(96, 96);
    // This is the same outline as the whole heart in DrawUi, so the two icons line up when one
    // replaces the other; change both together.
    Shape heart = Shape::Circle({34, 38}, 20).Union(Shape::Circle({62, 38}, 20)).Union(Shape::Polygon({{16, 46}, {80, 46}, {48, 84}})).Grow(-2).Grow(2);
    // The crack runs from y = 14 to y = 90, past the heart's span of 18 to 84, so it splits the
    // heart fully. Shadow, shading and rim all use the cut shape, which gives both halves a dark
    // edge along the break.
    Shape crack = Shape::Polygon({{50, 14}, {42, 36}, {54, 48}, {44, 66}, {48, 90}, {52, 90}, {50, 66}, {60, 48}, {48, 36}, {56, 14}});
    Shape broken = heart.Subtract(crack);
    DropShadow(c, broken, {0, 3}, 3, 0.35f);
    ShadeBody(c, broken, Hex(0x8a94a8), {32, 28}, 80);
    Rim(c, broken, Hex(0x8a94a8), 3);
    out.Save("ui_heart_broken", c, {0.5f, 0.5f}, UI_PPU);
  }
}

}  // namespace

void DrawSpin(AssetWriter& out) {
  Wheel(out);
  Pointer(out);
  Leds(out);
  Glow(out);
  BoosterIcons(out);
  SettingsIcons(out);
}

}  // namespace artgen
