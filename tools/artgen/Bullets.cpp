// The booster bullets that have no cell of their own on the grid, drawn at bubble size: the launcher and the
// sidekick's hand show them where a plain bubble would sit, so they must read as a whole bubble there.
#include "engine/gfx/Raster.h"
#include "tools/artgen/AssetWriter.h"
#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

const Vec2 CENTRE{CELL_PX / 2, CELL_PX / 2};

// A steel throwing star in a dark glossy bubble: dark enough that the pale blade stands out, and no plain
// colour, so it is never taken for a bubble to match.
void ShurikenBullet(AssetWriter& out) {
  Canvas c(static_cast<int>(CELL_PX), static_cast<int>(CELL_PX));
  const float r = BUBBLE_RADIUS_PX;
  const Color body = Hex(0x3a5282);
  GlossyBall(c, CENTRE, r, body);
  const Vec2 mid = CENTRE + Vec2{1, 2};
  // Motion streaks behind the blade's tips: it spins.
  for (int k = 0; k < 4; ++k) {
    const float a = static_cast<float>(k) * 90.f - 45.f;
    Shape arc = Shape::Circle(mid, 0.8f * r).Outline(3.f).Intersect(
        Shape::Polygon({mid, Polar(mid, 1.2f * r, a - 38.f), Polar(mid, 1.2f * r, a - 8.f)}));
    c.Fill(arc, Paint::Solid(Color(0.78f, 0.88f, 1.f, 0.55f)), Blend::Atop);
  }
  Shape blade = Shape::Star(mid, 4, 0.84f * r, 0.32f * r, 45.f).Subtract(Shape::Circle(mid, 0.12f * r));
  c.FillSoft(blade.Translated({2, 3}), 2.5f, Paint::Solid(Hex(0x0a1020, 0.5f)), Blend::Atop);
  c.Fill(blade, Paint::Linear(mid - Vec2{0.7f * r, 0.7f * r}, mid + Vec2{0.7f * r, 0.7f * r},
                              {{0, Hex(0xf4f8ff)}, {0.5f, Hex(0xb8c4d8)}, {1, Hex(0x6a7690)}}));
  // The hub: a red ring round the hole, the one warm spot on the steel.
  c.Fill(Shape::Circle(mid, 0.25f * r).Subtract(Shape::Circle(mid, 0.12f * r)), Paint::Solid(Hex(0xd8343a)));
  c.Fill(Shape::Circle(mid, 0.25f * r).Outline(1.5f), Paint::Solid(Hex(0x5a1418)));
  Rim(c, blade, Hex(0x6a7690), 2.f);
  Gloss(c, blade, mid - Vec2{0.3f * r, 0.3f * r}, 4, 0.7f);
  c.FillSoft(Shape::Ellipse(CENTRE + Vec2{-20, -26}, {16, 8}, -40.f), 1.5f, Paint::Solid(Color(1, 1, 1, 0.75f)));
  out.Save("bullet_shuriken", c);
}

}  // namespace

void DrawBullets(AssetWriter& out) { ShurikenBullet(out); }

}  // namespace artgen
