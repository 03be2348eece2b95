// The flying effects of the specials and booster bullets: the egg bomb's rocket (nose to the left; the right
// one is mirrored), the meteor's bee (facing right; mirrored to fly left), the star bubble's trail, the
// shuriken's blade and the two ray projectiles.
#include "engine/gfx/Raster.h"
#include "tools/artgen/AssetWriter.h"
#include "tools/artgen/Painter.h"

namespace artgen {

// Draws each effect in its own block, on a canvas cut to the effect's size, and saves it with its
// pivot in the middle and CELL_PPU as its scale. The blocks share nothing and can be reordered.
// Inside a block the order matters: glows, fins and wings go first, because the body painted later
// hides their inner ends.
void DrawEffects(AssetWriter& out) {
  {
    Canvas c(112, 56);
    const Vec2 mid{56, 28};
    // Exhaust first, under the body.
    c.FillSoft(Shape::Ellipse(mid + Vec2{36, 0}, {20, 10}), 6,
               Paint::Linear(mid + Vec2{18, 0}, mid + Vec2{56, 0}, {{0, Hex(0xfff4a0)}, {0.5f, Hex(0xff9a20, 0.9f)}, {1, Hex(0xff4010, 0)}}));
    // Both fins start inside the body's outline, whose radius is 10, so the body painted next
    // covers their roots and leaves the outer tips showing.
    Shape fins = Shape::Polygon({mid + Vec2{10, -8}, mid + Vec2{24, -20}, mid + Vec2{26, -6}})
                     .Union(Shape::Polygon({mid + Vec2{10, 8}, mid + Vec2{24, 20}, mid + Vec2{26, 6}}));
    c.Fill(fins, Paint::Solid(Hex(0xd03030)));
    Rim(c, fins, Hex(0xd03030), 1.5f);
    Shape body = Shape::Capsule(mid + Vec2{-22, 0}, mid + Vec2{20, 0}, 10);
    DropShadow(c, body, {1, 2}, 2, 0.3f);
    ShadeBody(c, body, Hex(0xe8e8f0), mid + Vec2{-10, -8}, 40);
    // Intersecting with the body keeps the nose on the rocket's outline. The circle ends at x =
    // -30 + 16 = -14, so the red part runs from the tip at -32 to -14, with a curved border.
    Shape nose = body.Intersect(Shape::Circle(mid + Vec2{-30, 0}, 16));
    c.Fill(nose, Paint::Solid(Hex(0xe03a3a)));
    c.Fill(Shape::Circle(mid + Vec2{-2, 0}, 5), Paint::Solid(Hex(0x3a8ad8)));
    c.Fill(Shape::Circle(mid + Vec2{-2, 0}, 5).Outline(1.5f), Paint::Solid(Hex(0x505060)));
    Rim(c, body, Hex(0xb0b0c0), 1.5f);
    Gloss(c, body, mid + Vec2{-12, -5}, 3, 0.7f);
    out.Save("fx_rocket", c, {0.5f, 0.5f}, CELL_PPU);
  }
  {
    Canvas c(72, 64);
    // Four pixels below the middle of the 64-pixel height, which leaves room for the wings above
    // the body. The saved pivot is still the canvas centre, not this point.
    const Vec2 mid{36, 36};
    Shape wings = Shape::Ellipse(mid + Vec2{-6, -16}, {11, 15}, -25.f).Union(Shape::Ellipse(mid + Vec2{6, -17}, {10, 14}, 20.f));
    c.Fill(wings, Paint::Solid(Color(0.85f, 0.95f, 1.f, 0.75f)));
    c.Fill(wings.Outline(1.5f), Paint::Solid(Color(0.4f, 0.55f, 0.7f, 0.8f)));
    Shape body = Shape::Ellipse(mid + Vec2{0, 4}, {22, 15});
    DropShadow(c, body, {1, 2}, 2, 0.3f);
    ShadeBody(c, body, Hex(0xffc820), mid + Vec2{6, -4}, 34);
    // Two stripes, each 6 pixels wide, from -12 to -6 and from -2 to 4. The rectangles are taller
    // than the body, and the intersection trims them to its curve.
    for (float x : {-9.f, 1.f}) c.Fill(body.Intersect(Shape::RoundedRect(mid + Vec2{x - 3, -14}, mid + Vec2{x + 3, 22}, 2)), Paint::Solid(Hex(0x302018)));
    c.Fill(Shape::Polygon({mid + Vec2{-21, 2}, mid + Vec2{-30, 6}, mid + Vec2{-21, 9}}), Paint::Solid(Hex(0x302018)));
    c.Fill(Shape::Circle(mid + Vec2{14, 0}, 4), Paint::Solid(Hex(0x201010)));
    c.Fill(Shape::Circle(mid + Vec2{15, -1}, 1.5f), Paint::Solid(Hex(0xffffff)));
    Rim(c, body, Hex(0xc08a10), 1.5f);
    out.Save("fx_bee", c, {0.5f, 0.5f}, CELL_PPU);
  }
  {
    Canvas c(64, 64);
    const Vec2 mid{32, 32};
    // The glow fades to zero alpha at radius 31, just inside the canvas half-width of 32, so no
    // square border shows.
    c.Fill(Shape::Circle(mid, 31), Paint::Radial(mid, 31, {{0, Hex(0xfffbe0)}, {0.3f, Hex(0xffe060, 0.75f)}, {1, Hex(0xffa020, 0)}}));
    Shape star = Shape::Star(mid, 5, 20, 9);
    c.Fill(star, Paint::Radial(mid - Vec2{4, 4}, 22, {{0, Hex(0xffffff)}, {1, Hex(0xffd030)}}));
    Rim(c, star, Hex(0xe0a010), 1.5f);
    out.Save("fx_star_trail", c, {0.5f, 0.5f}, CELL_PPU);
  }
  {
    Canvas c(104, 104);
    const Vec2 mid{52, 52};
    // The blade reaches 48 of the 52 pixels from centre to edge. The hole has radius 7, and the
    // hub below subtracts the same circle; change both together, or the hub covers the hole.
    Shape blade = Shape::Star(mid, 4, 48, 13, 45.f).Subtract(Shape::Circle(mid, 7));
    DropShadow(c, blade, {2, 3}, 3, 0.35f);
    c.Fill(blade, Paint::Linear(mid - Vec2{40, 40}, mid + Vec2{40, 40}, {{0, Hex(0xf4f8ff)}, {0.5f, Hex(0xa8b4c8)}, {1, Hex(0x5a6478)}}));
    c.Fill(Shape::Circle(mid, 13).Subtract(Shape::Circle(mid, 7)), Paint::Solid(Hex(0x3a4250)));
    Rim(c, blade, Hex(0x6a7488), 2.f);
    Gloss(c, blade, mid - Vec2{18, 18}, 4, 0.8f);
    out.Save("fx_shuriken", c, {0.5f, 0.5f}, CELL_PPU);
  }
  {
    Canvas c(112, 112);
    const Vec2 mid{56, 56};
    c.FillSoft(Shape::Circle(mid, 48), 10, Paint::Solid(Hex(0xff7010, 0.55f)));
    // Eight flames, 45 degrees apart. Each base runs from -12 to +32 degrees, and its tip at +10
    // is exactly midway. The bases lie at radius 24, so the core of radius 30 covers them.
    for (int k = 0; k < 8; ++k) {
      const Vec2 tip = Polar(mid, 50.f, static_cast<float>(k) * 45.f + 10.f);
      c.FillSoft(Shape::Polygon({Polar(mid, 24.f, static_cast<float>(k) * 45.f - 12.f), tip, Polar(mid, 24.f, static_cast<float>(k) * 45.f + 32.f)}), 4,
                 Paint::Solid(Hex(0xffa020, 0.8f)), Blend::Add);
    }
    Shape core = Shape::Circle(mid, 30);
    c.Fill(core, Paint::Radial(mid - Vec2{8, 8}, 36, {{0, Hex(0xfffbe0)}, {0.35f, Hex(0xffd040)}, {0.8f, Hex(0xff6a10)}, {1, Hex(0xc03008)}}));
    Gloss(c, core, mid - Vec2{12, 12}, 5, 0.6f);
    out.Save("fx_fireball", c, {0.5f, 0.5f}, CELL_PPU);
  }
  {
    // Also the power bullets' graphic in the launcher, so its core is nearly a bubble across.
    Canvas c(128, 128);
    const Vec2 mid{64, 64};
    c.FillSoft(Shape::Circle(mid, 56), 8, Paint::Solid(Hex(0xff60d0, 0.45f)));
    // The star's inner radius of 32 is smaller than the core's 38, so the core hides the notches
    // and the spikes alone stick out, up to 62 of the 64 pixels available.
    c.Fill(Shape::Star(mid, 8, 62, 32), Paint::Radial(mid, 62, {{0, Hex(0xffffff)}, {0.7f, Hex(0xff90ec)}, {1, Hex(0xff40c0, 0.3f)}}));
    Shape core = Shape::Circle(mid, 38);
    c.Fill(core, Paint::Radial(mid - Vec2{10, 10}, 46, {{0, Hex(0xffffff)}, {0.5f, Hex(0xffa0ff)}, {1, Hex(0xd040c0)}}));
    Gloss(c, core, mid - Vec2{16, 16}, 6, 0.7f);
    out.Save("fx_superpop", c, {0.5f, 0.5f}, CELL_PPU);
  }
}

}  // namespace artgen
