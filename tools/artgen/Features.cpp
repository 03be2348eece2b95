// The level features' art: the owned boosters' icons and count badges, the free booster bar, the clock's three
// faces, the boss with its turn meter and darkening, and the tutorial pictures.
#include <cmath>
#include <string>

#include "tools/artgen/AssetWriter.h"
#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

constexpr float UI_PPU = 100.f;
constexpr float WORLD_PPU = 128.f;

void Badge(Canvas& c, Vec2 at, float r, Color base) {
  Shape b = Shape::Circle(at, r);
  DropShadow(c, b, {0, 3}, 3, 0.35f);
  ShadeBody(c, b, base, at - Vec2{r * 0.3f, r * 0.35f}, r * 1.5f);
  Rim(c, b, base, 2.5f);
  Gloss(c, b, at - Vec2{r * 0.35f, r * 0.4f}, r * 0.18f, 0.8f);
}

// The count badge's pill on a 42 x 40 canvas: caps of radius 17.5 whose centres stand either side of the two
// middle columns, its light and gloss in the left cap, so that the middle columns are alike and stretch cleanly.
void CountPill(Canvas& c, Color base) {
  const Vec2 at{21, 18.5f};
  const float r = 17.5f;
  Shape b = Shape::RoundedRect({at.x - r - 1, at.y - r}, {at.x + r + 1, at.y + r}, r);
  DropShadow(c, b, {0, 2}, 2, 0.35f);
  ShadeBody(c, b, base, at - Vec2{r * 0.3f, r * 0.35f}, r * 1.5f);
  Rim(c, b, base, 2);
  Gloss(c, b, at - Vec2{r * 0.35f, r * 0.4f}, r * 0.18f, 0.8f);
}

void WhiteSymbol(Canvas& c, const Shape& s) {
  c.FillSoft(s.Translated({0, 2.5f}), 1.5f, Paint::Solid(Color(0, 0, 0, 0.3f)));
  c.Fill(s, Paint::Solid(Color(1, 1, 1)));
}

void BoosterIcons(AssetWriter& out) {
  {  // Hawk_Eye: an eye with a target ring.
    Canvas c(128, 128);
    Badge(c, {64, 62}, 54, Hex(0x3a8ae8));
    Shape eye = Shape::Ellipse({64, 62}, {40, 24}, 0);
    c.Fill(eye, Paint::Solid(Color(1, 1, 1)));
    c.Fill(Shape::Circle({64, 62}, 17), Paint::Solid(Hex(0x2a9a4a)));
    c.Fill(Shape::Circle({64, 62}, 8), Paint::Solid(Hex(0x102018)));
    c.Fill(Shape::Circle({58, 56}, 4), Paint::Solid(Color(1, 1, 1, 0.9f)));
    c.Fill(eye.Outline(3), Paint::Solid(Hex(0x1a3a6a)));
    out.Save("ui_booster_hawk_eye", c, {0.5f, 0.5f}, UI_PPU);
  }
  {  // Crusher: a hammer.
    Canvas c(128, 128);
    Badge(c, {64, 62}, 54, Hex(0xe88a20));
    Shape handle = Shape::Capsule({48, 94}, {76, 50}, 6);
    Shape head = Shape::RoundedRect({54, 22}, {100, 50}, 6);
    DropShadow(c, handle.Union(head), {2, 3}, 2, 0.3f);
    ShadeBody(c, handle, Hex(0x9a5a32), {50, 60}, 50);
    ShadeBody(c, head, Hex(0xb8c0cc), {60, 26}, 60);
    Rim(c, head, Hex(0x707884), 2);
    out.Save("ui_booster_crusher", c, {0.5f, 0.5f}, UI_PPU);
  }
  {  // Fireball: a flame over a bubble.
    Canvas c(128, 128);
    Badge(c, {64, 62}, 54, Hex(0xd8342a));
    Shape flame = Shape::Polygon({{64, 14}, {86, 44}, {92, 70}, {80, 96}, {64, 102}, {48, 96}, {36, 70}, {42, 44}}).Grow(-4).Grow(4);
    c.Fill(flame, Paint::Linear({0, 14}, {0, 102}, {{0, Hex(0xfff080)}, {0.6f, Hex(0xffa020)}, {1, Hex(0xe84010)}}));
    c.Fill(Shape::Circle({64, 78}, 14), Paint::Solid(Hex(0xfff4c0)));
    out.Save("ui_booster_fireball", c, {0.5f, 0.5f}, UI_PPU);
  }
  {  // Rainbow: coloured arcs.
    Canvas c(128, 128);
    Badge(c, {64, 62}, 54, Hex(0x8a4ae8));
    const std::uint32_t bands[] = {0xe8423a, 0xffa020, 0xffe040, 0x4cc43a, 0x3a8ae8};
    for (int i = 0; i < 5; ++i) {
      const float r = 40.f - 6.f * static_cast<float>(i);
      Shape arc = Shape::Circle({64, 80}, r).Outline(3).Intersect(Shape::RoundedRect({0, 0}, {128, 80}, 0));
      c.Fill(arc, Paint::Solid(Hex(bands[i])));
    }
    out.Save("ui_booster_rainbow", c, {0.5f, 0.5f}, UI_PPU);
  }
  {  // The count badge, and the "get more" badge shown when none is owned: one pixel per canvas unit, as the bar
     // draws them (Booster::NUMBER_BADGE_ROUND x NUMBER_BADGE). The bar stretches the count badge's straight
     // middle (the two columns between its 20-pixel caps) to hold more digits.
    Canvas c(42, 40);
    CountPill(c, Hex(0xe8423a));
    out.Save("ui_count_bg", c, {0.5f, 0.5f}, UI_PPU);
    Canvas p(42, 40);
    CountPill(p, Hex(0x4cc43a));
    WhiteSymbol(p, Shape::Capsule({13, 17}, {29, 17}, 3).Union(Shape::Capsule({21, 9}, {21, 25}, 3)));
    out.Save("ui_count_add", p, {0.5f, 0.5f}, UI_PPU);
  }
}

void FreeBar(AssetWriter& out) {
  // World art, 1.6 x 0.35 units at 128 px per unit.
  Canvas bg(205, 45);
  Shape frame = Shape::RoundedRect({2, 2}, {203, 43}, 18);
  DropShadow(bg, frame, {0, 2}, 2, 0.3f);
  bg.Fill(frame, Paint::Solid(Hex(0x2a2c48, 0.9f)));
  bg.Fill(frame.Grow(-4), Paint::Linear({0, 6}, {0, 40}, {{0, Hex(0x12142a)}, {1, Hex(0x3a3e60)}}));
  out.Save("free_bar_bg", bg, {0.5f, 0.5f}, WORLD_PPU);
  Canvas fill(190, 34);
  Shape f = Shape::RoundedRect({1, 1}, {189, 33}, 15);
  fill.Fill(f, Paint::Linear({0, 1}, {0, 33}, {{0, Hex(0xa0f0ff)}, {0.5f, Hex(0x30b8f0)}, {1, Hex(0x1a70d0)}}));
  Gloss(fill, f, {0, 0}, 0, 0.8f);
  out.Save("free_bar_fill", fill, {0.5f, 0.5f}, WORLD_PPU);
}

void Clock(AssetWriter& out) {
  const std::uint32_t faces[] = {0x4cc43a, 0xffa020, 0xe8423a};
  for (int i = 0; i < 3; ++i) {
    Canvas c(192, 192);
    Vec2 at{96, 100};
    Shape body = Shape::Circle(at, 80);
    Shape bells = Shape::Circle({40, 30}, 20).Union(Shape::Circle({152, 30}, 20));
    DropShadow(c, body.Union(bells), {0, 4}, 4, 0.35f);
    ShadeBody(c, bells, Hex(faces[i]), {36, 22}, 30);
    ShadeBody(c, body, Hex(faces[i]), at - Vec2{26, 30}, 110);
    Rim(c, body, Hex(faces[i]), 3);
    c.Fill(Shape::Circle(at, 62), Paint::Solid(Hex(0xfff8ec)));
    for (int k = 0; k < 12; ++k) c.Fill(Shape::Circle(Polar(at, 54, static_cast<float>(k) * 30.f), 3), Paint::Solid(Hex(0x604030)));
    Gloss(c, body, at - Vec2{30, 36}, 9, 0.6f);
    out.Save("clock_" + std::to_string(i), c, {0.5f, 0.5f}, WORLD_PPU);
  }
}

void Boss(AssetWriter& out) {
  Canvas c(256, 224);
  Vec2 at{128, 120};
  Shape body = Shape::Ellipse(at, {100, 88}, 0);
  Shape horns = Shape::Polygon({{52, 60}, {36, 6}, {80, 44}}).Union(Shape::Polygon({{204, 60}, {220, 6}, {176, 44}}));
  DropShadow(c, body.Union(horns), {0, 5}, 5, 0.35f);
  ShadeBody(c, horns, Hex(0xf0e0c0), {40, 20}, 40);
  ShadeBody(c, body, Hex(0x7a3ab8), at - Vec2{30, 36}, 140);
  Rim(c, body, Hex(0x7a3ab8), 3);
  for (float x : {92.f, 164.f}) {
    c.Fill(Shape::Circle({x, 104}, 22), Paint::Solid(Color(1, 1, 1)));
    c.Fill(Shape::Circle({x + 4, 108}, 10), Paint::Solid(Hex(0x201030)));
  }
  c.Fill(Shape::Capsule({88, 164}, {168, 164}, 8), Paint::Solid(Hex(0x301040)));
  c.Fill(Shape::Polygon({{104, 158}, {112, 158}, {108, 172}}).Union(Shape::Polygon({{144, 158}, {152, 158}, {148, 172}})),
         Paint::Solid(Color(1, 1, 1)));
  Gloss(c, body, at - Vec2{40, 46}, 12, 0.6f);
  out.Save("boss", c, {0.5f, 0.5f}, WORLD_PPU);
  Canvas dark(16, 16);
  dark.Fill(Shape::RoundedRect({0, 0}, {16, 16}, 0), Paint::Solid(Color(0, 0, 0, 0.6f)));
  out.Save("boss_dask", dark, {0.5f, 0.5f}, 16.f);
}

// A picture frame for the tutorial popup: sky, a row of bubbles and what the step teaches.
Canvas Picture() {
  Canvas c(512, 320);
  Shape frame = Shape::RoundedRect({4, 4}, {508, 316}, 24);
  c.Fill(frame, Paint::Linear({0, 4}, {0, 316}, {{0, Hex(0x8ad0ff)}, {1, Hex(0xd8f0ff)}}));
  c.Fill(frame.Outline(4), Paint::Solid(Hex(0x3a5a8a)));
  for (int i = 0; i < 7; ++i) PlainBubble(c, {76.f + 60.f * static_cast<float>(i), 60}, 26, i % 3 == 0 ? 0 : (i % 3 == 1 ? 2 : 3));
  return c;
}

void Tutorials(AssetWriter& out) {
  {  // Aim and shoot: a dotted path from the launcher up to the matching bubbles.
    Canvas c = Picture();
    PlainBubble(c, {256, 270}, 26, 0);
    for (int k = 1; k < 7; ++k) c.Fill(Shape::Circle({256.f - 14.f * static_cast<float>(k), 270.f - 26.f * static_cast<float>(k)}, 5), Paint::Solid(Color(1, 1, 1)));
    out.Save("Tutorials/aim", c, {0.5f, 0.5f}, UI_PPU);
  }
  {  // The swap: two bubbles and a circling arrow.
    Canvas c = Picture();
    PlainBubble(c, {200, 250}, 26, 2);
    PlainBubble(c, {312, 250}, 26, 3);
    Shape arrow = Shape::Circle({256, 250}, 70).Outline(6).Intersect(Shape::RoundedRect({0, 150}, {512, 230}, 0));
    c.Fill(arrow, Paint::Solid(Hex(0xffffff)));
    c.Fill(Shape::Polygon({{316, 176}, {340, 196}, {306, 204}}), Paint::Solid(Hex(0xffffff)));
    out.Save("Tutorials/swap", c, {0.5f, 0.5f}, UI_PPU);
  }
  {  // The free booster: the bar full and a bomb bubble.
    Canvas c = Picture();
    Shape bar = Shape::RoundedRect({120, 240}, {392, 280}, 18);
    c.Fill(bar, Paint::Solid(Hex(0x2a2c48)));
    c.Fill(bar.Grow(-5), Paint::Linear({0, 240}, {0, 280}, {{0, Hex(0xa0f0ff)}, {1, Hex(0x1a70d0)}}));
    BombBody(c, {256, 170}, 34, Hex(0xffa020), -1);
    out.Save("Tutorials/free_booster", c, {0.5f, 0.5f}, UI_PPU);
  }
}

}  // namespace

void DrawFeatures(AssetWriter& out) {
  BoosterIcons(out);
  FreeBar(out);
  Clock(out);
  Boss(out);
  Tutorials(out);
}

}  // namespace artgen
