// Plain bubbles and the coloured families built on them (creatures, counters, doubles, add-two
// saucers, group bubbles, colour changers, coloured bombs).
#include <cmath>

#include "tools/artgen/AssetWriter.h"
#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

// Single-cell sprites place their parts relative to this point, so it has to stay half the side of
// the canvas that Cell() returns: 128 / 2 = 64.
const Vec2 C{64, 64};
const float R = BUBBLE_RADIUS_PX;

Canvas Cell() { return Canvas(128, 128); }

// Every offset and radius is a fraction of s, so the face keeps its proportions at any size. Each
// eye is painted back to front: white, pupil, glint. Swapping these calls would hide the smaller
// discs.
void Face(Canvas& c, Vec2 at, float s, Color cheek) {
  for (float side : {-1.f, 1.f}) {
    Vec2 eye = at + Vec2{side * 0.3f * s, -0.08f * s};
    c.Fill(Shape::Ellipse(eye, {0.17f * s, 0.21f * s}), Paint::Solid(Color(1, 1, 1, 1)));
    // The pupil's offset is not multiplied by side, so both eyes look the same way, down and to
    // the right, instead of being mirrored.
    c.Fill(Shape::Circle(eye + Vec2{0.03f * s, 0.04f * s}, 0.11f * s), Paint::Solid(Hex(0x1c1830)));
    c.Fill(Shape::Circle(eye + Vec2{-0.01f * s, -0.01f * s}, 0.04f * s), Paint::Solid(Color(1, 1, 1, 1)));
    c.FillSoft(Shape::Ellipse(at + Vec2{side * 0.5f * s, 0.2f * s}, {0.12f * s, 0.07f * s}), 0.04f * s,
               Paint::Solid(cheek.WithAlpha(0.6f)));
  }
  // The smile is what a larger, higher circle leaves of a smaller one. With s = 100 the lower
  // circle ends at y = 30 and the cut at 2 + 22 = 24, so the mouth is 6 pixels thick in the middle
  // and thins out towards its corners.
  Shape smile = Shape::Circle(at + Vec2{0, 0.1f * s}, 0.2f * s).Subtract(Shape::Circle(at + Vec2{0, 0.02f * s}, 0.22f * s));
  c.Fill(smile, Paint::Solid(Hex(0x3a1a28)));
}

void Badge(Canvas& c, Vec2 at, float r, Color fill, Color ring) {
  Shape b = Shape::Circle(at, r);
  DropShadow(c, b, {1, 2}, 2, 0.35f);
  c.Fill(b, Paint::Radial(at - Vec2{0.3f * r, 0.4f * r}, 1.5f * r, {{0, Shade(fill, 0.35f)}, {1, Shade(fill, -0.3f)}}));
  // Shrinking by half of the 3-pixel line before outlining pulls the ring inwards from the badge's
  // edge.
  c.Fill(b.Grow(-1.5f).Outline(3.f), Paint::Solid(ring));
  c.FillSoft(Shape::Ellipse(at + Vec2{-0.3f * r, -0.45f * r}, {0.4f * r, 0.18f * r}, -30.f), 1.f,
             Paint::Solid(Color(1, 1, 1, 0.6f)), Blend::Atop);
}

void Saucer(Canvas& c, Vec2 at, float s, Color base) {
  // The rectangle cuts the ellipse off below -0.1 s, which gives the dome a flat base. The disc is
  // painted later and its top reaches -0.3 s in the middle, so the cut edge is covered.
  Shape dome = Shape::Ellipse(at + Vec2{0, -0.18f * s}, {0.42f * s, 0.4f * s}).Subtract(
      Shape::RoundedRect(at + Vec2{-s, -0.1f * s}, at + Vec2{s, s}, 0));
  Shape disc = Shape::Ellipse(at + Vec2{0, 0.02f * s}, {0.95f * s, 0.32f * s});
  DropShadow(c, disc.Union(dome), {2, 5}, 4, 0.3f);
  c.Fill(dome, Paint::Radial(at + Vec2{-0.15f * s, -0.45f * s}, 0.6f * s,
                             {{0, Color(1, 1, 1, 0.95f)}, {0.5f, Hex(0xbfefff, 0.85f)}, {1, Hex(0x6fb6d8, 0.9f)}}));
  ShadeBody(c, disc, base, at + Vec2{-0.3f * s, -0.2f * s}, 1.1f * s);
  Rim(c, disc, base, 2.5f);
  // Five lights follow the disc's curve: the middle one sits at 0.1 s, and the outer ones, at x =
  // -0.68 s and 0.68 s, rise to 0.06 s.
  for (int i = -2; i <= 2; ++i) {
    Vec2 p = at + Vec2{static_cast<float>(i) * 0.34f * s, 0.1f * s - 0.02f * std::abs(static_cast<float>(i)) * s};
    c.Fill(Shape::Circle(p, 0.07f * s), Paint::Solid(Hex(0xfff6a8)));
  }
  Gloss(c, disc, at + Vec2{-0.45f * s, -0.08f * s}, 0.18f * s, 0.7f);
}

// A group bubble spread over several cells: the cells joined by a soft bridge of the same colour.
Canvas GroupBubble(const std::vector<Vec2>& cells, int colorIndex, Vec2 size, Vec2 centre) {
  // The cast drops any fraction, so callers round the height up with std::ceil first. `centre` is
  // where the cell offset {0, 0} lands on the canvas.
  Canvas c(static_cast<int>(size.x), static_cast<int>(size.y));
  const Color base = BubbleColors()[static_cast<size_t>(colorIndex)].base;
  Shape all;
  for (Vec2 p : cells) all = all.Union(Shape::Circle(centre + p, R));
  Shape bridge;
  // Starting j at i + 1 visits each pair once. The limit of 1.1 cells accepts cells one cell width
  // apart with some slack for rounding, and leaves pairs further apart without a bridge.
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = i + 1; j < cells.size(); ++j)
      if ((cells[i] - cells[j]).Length() < CELL_PX * 1.1f) bridge = bridge.Union(Shape::Capsule(centre + cells[i], centre + cells[j], R * 0.45f));
  // One shadow is laid for the joined outline before anything else, so no bubble casts a shadow on
  // its neighbour. The bridge follows, and the balls then cover its ends.
  DropShadow(c, all.Union(bridge), {2, 3}, 3);
  c.Fill(bridge, Paint::Solid(Shade(base, -0.25f)));
  for (Vec2 p : cells) {
    GlossyBall(c, centre + p, R, base, false);
    ColorGlyph(c, colorIndex, centre + p + Vec2{0.06f * R, 0.1f * R}, 0.3f * R, base);
  }
  // A ring of links shows that the cells pop together.
  for (Vec2 p : cells) c.Fill(Shape::Circle(centre + p, R - 5).Outline(3), Paint::Solid(Color(1, 1, 1, 0.45f)));
  return c;
}

// Draws two arrows that chase each other round a circle. Their start angles, 200 and 20 degrees,
// are half a turn apart, and each arc sweeps 110 degrees before its head.
void ChangeArrows(Canvas& c, Vec2 at, float r) {
  for (int k = 0; k < 2; ++k) {
    float start = k == 0 ? 200.f : 20.f;
    // The wedge that cuts the arc out of the ring needs its middle point at start + 55. With it
    // the far edges pass about 1.77 r from the centre, well clear of the ring.
    Shape arc = Shape::Circle(at, r).Outline(0.12f * r).Intersect(
        Shape::Polygon({at, Polar(at, 2 * r, start), Polar(at, 2 * r, start + 55), Polar(at, 2 * r, start + 110)}));
    Vec2 head = Polar(at, r, start + 115);
    // The chord from 115 to 125 degrees stands in for the tangent. It is normalized so that the
    // head's length and width depend on r alone, and n, at right angles to it, spreads the base.
    Vec2 dir = (Polar(at, r, start + 125) - head).Normalized();
    Vec2 n{-dir.y, dir.x};
    Shape tip = Shape::Polygon({head + dir * (0.3f * r), head + n * (0.22f * r), head - n * (0.22f * r)});
    Shape arrow = arc.Union(tip);
    c.FillSoft(arrow.Translated({1, 1.5f}), 1.f, Paint::Solid(Color(0, 0, 0, 0.3f)));
    c.Fill(arrow, Paint::Solid(Color(1, 1, 1, 0.92f)));
  }
}

}  // namespace

// Each entry of BubbleColors() yields one sprite in each of eleven families, saved as a prefix
// plus the colour's name, so renaming a colour renames all its sprites. The blocks after the loop
// draw the sprites that belong to no colour. Each block has its own canvas and paints from back to
// front, so blocks can be reordered but the calls inside one cannot.
void DrawBubbles(AssetWriter& out) {
  const auto& colors = BubbleColors();
  for (size_t i = 0; i < colors.size(); ++i) {
    const int ci = static_cast<int>(i);
    const Color base = colors[i].base;
    const std::string& n = colors[i].name;
    {
      Canvas c = Cell();
      PlainBubble(c, C, R, ci);
      out.Save("bubble_" + n, c);
    }
    {
      Canvas c = Cell();
      GlossyBall(c, C, R, base);
      Face(c, C + Vec2{0, 0.08f * R}, R * 0.9f, Hex(0xff7a9a));
      // The face fills the middle, so the colour glyph moves up to the forehead and is kept small.
      ColorGlyph(c, ci, C + Vec2{0, -0.62f * R}, 0.16f * R, base);
      out.Save("creature_" + n, c);
    }
    {
      Canvas c = Cell();
      PlainBubble(c, C, R, ci);
      Badge(c, C + Vec2{0, 0.04f * R}, 0.44f * R, Hex(0x4a1f5c), Hex(0x9cff5a));
      // Three specks at x = -0.18 R, 0.02 R and 0.22 R; k % 2 drops the middle one by 0.08 R.
      for (int k = 0; k < 3; ++k)
        c.Fill(Shape::Circle(C + Vec2{-0.18f * R + 0.2f * static_cast<float>(k) * R, -0.2f * R + 0.08f * static_cast<float>(k % 2) * R}, 0.05f * R),
               Paint::Solid(Hex(0x9cff5a, 0.8f)));
      out.Save("poison_" + n, c);
    }
    {
      Canvas c = Cell();
      PlainBubble(c, C, R, ci);
      Badge(c, C + Vec2{0, 0.04f * R}, 0.44f * R, Hex(0x33c24a), Hex(0xeaffd8));
      out.Save("addstep_" + n, c);
    }
    {
      Canvas c = Cell();
      PlainBubble(c, C, R, ci);
      // The badge painted over the star has radius 0.4 R, less than the star's inner radius of
      // 0.42 R, so the eight points stay visible round it.
      Shape star = Shape::Star(C + Vec2{0, 0.04f * R}, 8, 0.56f * R, 0.42f * R);
      DropShadow(c, star, {1, 2}, 2, 0.35f);
      c.Fill(star, Paint::Radial(C - Vec2{0.2f * R, 0.2f * R}, 0.8f * R, {{0, Hex(0xfff2a0)}, {1, Hex(0xe0a000)}}));
      Badge(c, C + Vec2{0, 0.04f * R}, 0.4f * R, Hex(0xffb020), Hex(0xfff6c0));
      out.Save("addstep5_" + n, c);
    }
    {
      Canvas c = Cell();
      // The ball is shrunk to leave a gap for the second, lighter ring near the full radius.
      PlainBubble(c, C, R * 0.86f, ci);
      c.Fill(Shape::Circle(C, R - 2).Outline(5), Paint::Solid(Shade(base, 0.45f).WithAlpha(0.9f)));
      out.Save("double_" + n, c);
    }
    {
      Canvas c = Cell();
      // Moved down because the saucer reaches 0.58 s above its anchor but just 0.34 s below it.
      Saucer(c, C + Vec2{0, 6}, R * 0.95f, base);
      out.Save("bab2_" + n, c);
    }
    {
      Canvas c = Cell();
      GlossyBall(c, C, R, base);
      ChangeArrows(c, C, 0.5f * R);
      ColorGlyph(c, ci, C, 0.2f * R, base);
      out.Save("change_" + n, c);
    }
    {
      Canvas c = Cell();
      BombBody(c, C + Vec2{-2, 4}, R * 0.86f, base, ci);
      out.Save("bomb_" + n, c);
    }
    {
      // Two cells below the main cell; the pivot is the footprint centre.
      Vec2 size{256, std::ceil(128 + ROW_PX)};
      // The centre of one cell over two lies two thirds of a row below the upper cell. That puts
      // the upper cell at y = 64 and the lower row at 64 + ROW_PX, so both keep 64 pixels to the
      // canvas edge. Save() gets the pivot as a fraction of the size.
      Vec2 centre{128, 64 + ROW_PX * 2 / 3};
      out.Save("group3_" + n, GroupBubble(TriangleDownCells(), ci, size, centre), {centre.x / size.x, centre.y / size.y});
    }
    {
      Vec2 size{384, std::ceil(128 + 2 * ROW_PX)};
      Vec2 centre = size * 0.5f;
      out.Save("group7_" + n, GroupBubble(FlowerCells(), ci, size, centre), {0.5f, 0.5f});
    }
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0x9aa3ae));
    out.Save("bubble_gray", c);
  }
  {
    Canvas c = Cell();
    Shape body = Shape::Circle(C, R);
    DropShadow(c, body);
    // Seven wedges of 360 / 7 degrees, each widened by half a degree on both sides so that
    // neighbours overlap and no thin gap shows between them.
    for (int k = 0; k < 7; ++k) {
      float a0 = -90.f + static_cast<float>(k) * 360.f / 7.f;
      Shape wedge = body.Intersect(Shape::Polygon({C, Polar(C, 2 * R, a0 - 0.5f), Polar(C, 2 * R, a0 + 360.f / 14.f),
                                                   Polar(C, 2 * R, a0 + 360.f / 7.f + 0.5f)}));
      c.Fill(wedge, Paint::Solid(Hsv(static_cast<float>(k) * 360.f / 7.f, 0.75f, 1.f)));
    }
    c.Fill(body, Paint::Radial(C + Vec2{-0.32f * R, -0.36f * R}, 1.5f * R,
                               {{0, Color(1, 1, 1, 0.55f)}, {0.4f, Color(1, 1, 1, 0.05f)}, {0.75f, Color(0, 0, 0, 0)}, {1, Color(0.1f, 0, 0.2f, 0.45f)}}),
           Blend::Atop);
    Rim(c, body, Hex(0x8050c0), 2.5f);
    c.FillSoft(Shape::Ellipse(C + Vec2{-0.34f * R, -0.42f * R}, {0.3f * R, 0.15f * R}, -40.f), 1.5f,
               Paint::Solid(Color(1, 1, 1, 0.9f)));
    out.Save("bubble_rainbow", c);
  }
  {
    Canvas c = Cell();
    c.Fill(Shape::Circle(C, R - 2), Paint::Radial(C, R, {{0, Color(1, 1, 1, 0.05f)}, {1, Color(1, 1, 1, 0.22f)}}));
    // The dashes are gathered into one shape and filled once. Sixteen steps of 22.5 degrees close
    // the circle, and each dash spans 11 degrees, about half a step.
    Shape dashes;
    for (int k = 0; k < 16; ++k) {
      float a = static_cast<float>(k) * 22.5f;
      dashes = dashes.Union(Shape::Capsule(Polar(C, R - 3, a), Polar(C, R - 3, a + 11.f), 2.2f));
    }
    c.Fill(dashes, Paint::Solid(Color(1, 1, 1, 0.6f)));
    out.Save("bubble_empty", c);
  }
  {
    Canvas c = Cell();
    Shape ring = Shape::Circle(C, R).Outline(9);
    DropShadow(c, ring, {1, 2}, 2, 0.25f);
    c.Fill(ring, Paint::Linear(C - Vec2{R, R}, C + Vec2{R, R}, {{0, Hex(0xf4fbff, 0.95f)}, {0.5f, Hex(0x9fd6ff, 0.8f)}, {1, Hex(0x5a8fd0, 0.9f)}}));
    for (int k = 0; k < 6; ++k) {
      Vec2 p = Polar(C, R, static_cast<float>(k) * 60.f - 90.f);
      c.Fill(Shape::Circle(p, 5.5f), Paint::Radial(p - Vec2{1.5f, 1.5f}, 7, {{0, Color(1, 1, 1)}, {1, Hex(0x8aa0b8)}}));
    }
    // Subtracting the same circle moved down and to the right leaves a crescent of light along the
    // upper left inside edge.
    c.FillSoft(Shape::Circle(C, R - 6).Subtract(Shape::Circle(C + Vec2{6, 8}, R - 6)), 2, Paint::Solid(Color(1, 1, 1, 0.5f)));
    out.Save("double_shield", c);
  }
}

}  // namespace artgen
