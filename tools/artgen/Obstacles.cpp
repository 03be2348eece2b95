// Obstacles, specials and the creatures to rescue: ice, stone, wood, clouds, honey, lava, dust,
// bombs, flowers, triangle walls and the single-purpose cells.
#include <cmath>
#include <string>

#include "tools/artgen/AssetWriter.h"
#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

// Single-cell sprites measure from this point, and Symbol, HoneyOver and LavaRock use it without
// taking a position, so these three work on canvases laid out like Cell().
const Vec2 C{64, 64};
const float R = BUBBLE_RADIUS_PX;

Canvas Cell() { return Canvas(128, 128); }

// A jagged crack from `from` heading `angleDeg`, drawn as a dark line with a light lower edge.
void Crack(Canvas& c, const Shape& clip, Vec2 from, float angleDeg, float length, Rng& rng, Color dark, float width) {
  Vec2 p = from;
  float a = angleDeg;
  int steps = 4;
  // The segments are joined into one shape before painting. Filling them one by one would paint
  // the overlapping joints twice, and a translucent `dark` would show them as darker dots.
  Shape line;
  for (int i = 0; i < steps; ++i) {
    // The turn is added to the previous heading, so the crack wanders. Each bend is at most 35
    // degrees, but four of them can add up to 140 degrees away from angleDeg.
    a += rng.Range(-35.f, 35.f);
    Vec2 q = Polar(p, length / static_cast<float>(steps), a);
    // Each segment is thinner than the last: with width 2 the values are 2, 1.64, 1.28 and 0.92.
    line = line.Union(Shape::Capsule(p, q, width * (1.f - 0.18f * static_cast<float>(i))));
    // Halfway along, one side branch a quarter of the length long leaves at 40 to 70 degrees to
    // either side. It does not move p, so the main crack carries on from q.
    if (i == 1) {
      Vec2 b = Polar(q, length * 0.25f, a + rng.Range(40.f, 70.f) * (rng.Next() % 2 ? 1.f : -1.f));
      line = line.Union(Shape::Capsule(q, b, width * 0.6f));
    }
    p = q;
  }
  line = line.Intersect(clip);
  // The light copy is shifted down and to the right and painted first, so the dark line covers all
  // but its lower edge. Atop holds both to pixels that already have paint, which makes the object
  // a precondition: it must be on the canvas before its cracks.
  c.Fill(line.Translated({0.8f, 1.2f}), Paint::Solid(Color(1, 1, 1, 0.45f)), Blend::Atop);
  c.Fill(line, Paint::Solid(dark), Blend::Atop);
}

// Spreads `count` cracks evenly round `centre`, with up to 25 degrees of jitter: four cracks start
// near 0, 90, 180 and 270 degrees. A count of 0 draws nothing. One generator serves all the cracks
// in turn, so an extra random draw in Crack shifts each later crack of the same call.
void Cracks(Canvas& c, const Shape& s, Vec2 centre, int count, float length, std::uint32_t seed, Color dark, float width = 1.6f) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    float a = static_cast<float>(i) * 360.f / static_cast<float>(std::max(count, 1)) + rng.Range(-25.f, 25.f);
    Crack(c, s, Polar(centre, rng.Range(0.f, 8.f), a), a, length, rng, dark, width);
  }
}

// Translucent ice around `s`, with frost streaks and a bright upper edge.
void IceOver(Canvas& c, const Shape& s, Vec2 light, float reach) {
  // The frozen object must already be on the canvas, because this layer is translucent (alpha 0.55
  // to 0.75) and tints what lies below it. Anything that should stay untinted has to be painted
  // after this call.
  c.Fill(s, Paint::Radial(light, reach, {{0, Hex(0xf4fdff, 0.75f)}, {0.5f, Hex(0xb8ecff, 0.55f)}, {1, Hex(0x5fb4e6, 0.7f)}}));
  // Streaks, edge and gloss are placed from the shape's bounds, so the same code serves one cell
  // or a whole cluster. For bounds from 4 to 124 the loop sets streaks at x = 18, 64 and 110; a
  // wider shape gets more of them, not longer ones.
  eng::RasterBounds b = s.Bounds();
  for (float x = b.minX + 14; x < b.maxX - 10; x += 46) {
    c.FillSoft(Shape::Capsule({x, b.maxY - 18}, {x + 26, b.minY + 16}, 4.f).Intersect(s.Grow(-6)), 2.f,
               Paint::Solid(Color(1, 1, 1, 0.35f)));
  }
  // The gradient runs from the upper left corner of the bounds to the lower right one, white to
  // blue, so the edge looks lit from the same side as the gloss.
  c.Fill(s.Grow(-2).Outline(3.5f), Paint::Linear({b.minX, b.minY}, {b.maxX, b.maxY},
                                                 {{0, Hex(0xffffff, 0.95f)}, {1, Hex(0x3c8ac4, 0.9f)}}));
  Gloss(c, s, {b.minX + 22, b.minY + 16}, 9.f, 0.9f);
}

// Only the ends of the block get a margin: two cells give x from 4 to 252, with no seam at 128.
Shape Block(float width) {
  return Shape::RoundedRect({4, 5}, {width - 4, 123}, 20);
}

// A block of n cells is one slab of ice with a pale ball per cell, at x = 64, 192 and 320 for
// three cells. The balls are painted before IceOver so that they look frozen in.
void IceBlock(AssetWriter& out, const std::string& name, int cells) {
  float w = 128.f * static_cast<float>(cells);
  Canvas c(static_cast<int>(w), 128);
  Shape s = Block(w);
  DropShadow(c, s);
  for (int i = 0; i < cells; ++i) {
    Vec2 at{64.f + 128.f * static_cast<float>(i), 64};
    c.Fill(Shape::Circle(at, R * 0.78f), Paint::Radial(at - Vec2{14, 16}, R, {{0, Hex(0xe4f6ff)}, {1, Hex(0x7fb8dc)}}));
  }
  // The reach grows with the width, 155.2 for one cell and 385.6 for three, so the tint spreads
  // along the whole slab and does not reach its last colour early.
  IceOver(c, s, {20, 14}, w * 0.9f + 40);
  out.Save(name, c);
}

// Saves four sprites for one footprint, named prefix + 0 to 3. `cells` holds offsets from
// `centre`, and `centre` is also the saved pivot, so the two must describe the same point.
void IceBubbleLevels(AssetWriter& out, const std::string& prefix, const std::vector<Vec2>& cells, Vec2 size, Vec2 centre) {
  for (int level = 0; level <= 3; ++level) {
    Canvas c(static_cast<int>(size.x), static_cast<int>(size.y));
    Shape all;
    for (Vec2 p : cells) all = all.Union(Shape::Circle(centre + p, R));
    DropShadow(c, all);
    // The balls are 0.8 of the full radius while the ice follows the full one, which leaves a
    // visible layer of ice round each ball.
    for (Vec2 p : cells) GlossyBall(c, centre + p, R * 0.8f, Hex(0x7fc8f0), false);
    IceOver(c, all, centre + Vec2{-size.x * 0.3f, -size.y * 0.35f}, size.x);
    // Level counts the hits left: fewer hits left, more cracks.
    int cracks = (3 - level) * 2;
    // Level 3 has no cracks, and levels 2, 1 and 0 have 2, 4 and 6. The level is part of the seed,
    // so each level gets a pattern of its own and does not extend the previous one. The length
    // follows the canvas width: 0.36 * 256 is about 92 pixels.
    if (cracks > 0) Cracks(c, all, centre, cracks, size.x * 0.36f, 77u + static_cast<std::uint32_t>(level), Hex(0x2a6a9a, 0.9f), 2.f);
    out.Save(prefix + std::to_string(level), c, {centre.x / size.x, centre.y / size.y});
  }
}

// Draws a lump inside the ellipse with radii `half`. The seed fixes the outline and the pits, so
// the same arguments give the same rock. The random numbers are drawn in sequence, outline first,
// so a change to the number of points moves the pits too.
void Rock(Canvas& c, Vec2 centre, Vec2 half, std::uint32_t seed, Color base) {
  Rng rng(seed);
  std::vector<Vec2> pts;
  const int n = 14;
  for (int i = 0; i < n; ++i) {
    float a = static_cast<float>(i) * 360.f / n;
    // The factor pulls a point inwards by up to 14 percent and does not exceed 1, so `half` is a
    // true limit and callers can derive their margins from it.
    float k = rng.Range(0.86f, 1.f);
    Vec2 d = Polar({0, 0}, 1, a);
    pts.push_back(centre + Vec2{d.x * half.x * k, d.y * half.y * k});
  }
  Shape s = Shape::Polygon(pts).Grow(-6).Grow(6);
  DropShadow(c, s, {2, 4}, 4, 0.4f);
  ShadeBody(c, s, base, centre - Vec2{half.x * 0.45f, half.y * 0.5f}, std::max(half.x, half.y) * 1.8f);
  // Each pit is a dark disc with a smaller, lighter one set up and to the left, which leaves a
  // dark crescent at the lower right. Atop cuts off pits that cross the outline.
  for (int i = 0; i < 6; ++i) {
    Vec2 p = centre + Vec2{rng.Range(-0.6f, 0.6f) * half.x, rng.Range(-0.5f, 0.6f) * half.y};
    float r = rng.Range(4.f, 9.f);
    c.Fill(Shape::Circle(p, r), Paint::Solid(Shade(base, -0.25f).WithAlpha(0.6f)), Blend::Atop);
    c.Fill(Shape::Circle(p + Vec2{-1, -1.5f}, r * 0.7f), Paint::Solid(Shade(base, 0.15f).WithAlpha(0.5f)), Blend::Atop);
  }
  Rim(c, s, base, 3.f);
  Gloss(c, s, centre - Vec2{half.x * 0.5f, half.y * 0.55f}, 8.f, 0.55f);
}

// Builds the head from back to front: ears, head, snout, then nostrils, eyes and cheeks. All
// measures are fractions of s, and the head is 1.7 s wide, so callers choose s from the room they
// have.
void PigletFace(Canvas& c, Vec2 at, float s) {
  Color pink = Hex(0xffa8c0);
  for (float side : {-1.f, 1.f}) {
    Shape ear = Shape::Polygon({at + Vec2{side * 0.45f * s, -0.55f * s}, at + Vec2{side * 0.85f * s, -0.95f * s},
                                at + Vec2{side * 0.85f * s, -0.35f * s}}).Grow(0.06f * s);
    // Painted before the head, which then covers the ear's inner corner at (0.45 s, -0.55 s) and
    // makes the ear seem to grow from behind.
    c.Fill(ear, Paint::Solid(Shade(pink, -0.15f)));
    c.Fill(ear.Grow(-0.1f * s), Paint::Solid(Hex(0xff7fa0)));
  }
  Shape head = Shape::Ellipse(at, {0.85f * s, 0.78f * s});
  DropShadow(c, head, {1.5f, 2.5f}, 2.5f, 0.25f);
  ShadeBody(c, head, pink, at - Vec2{0.3f * s, 0.35f * s}, 1.4f * s);
  Rim(c, head, pink, 2.f);
  Shape snout = Shape::Ellipse(at + Vec2{0, 0.22f * s}, {0.34f * s, 0.24f * s});
  c.Fill(snout, Paint::Linear(at, at + Vec2{0, 0.5f * s}, {{0, Hex(0xffc6d6)}, {1, Hex(0xff8fae)}}));
  c.Fill(snout.Outline(2.f), Paint::Solid(Hex(0xd0607e)));
  for (float side : {-1.f, 1.f}) {
    c.Fill(Shape::Ellipse(at + Vec2{side * 0.12f * s, 0.22f * s}, {0.06f * s, 0.09f * s}), Paint::Solid(Hex(0x8a2c48)));
    Vec2 eye = at + Vec2{side * 0.34f * s, -0.2f * s};
    c.Fill(Shape::Ellipse(eye, {0.11f * s, 0.14f * s}), Paint::Solid(Hex(0x1c1830)));
    // The glint is offset to the left in both eyes, not mirrored, so that both seem to catch the
    // same light.
    c.Fill(Shape::Circle(eye + Vec2{-0.03f * s, -0.05f * s}, 0.045f * s), Paint::Solid(Color(1, 1, 1)));
    c.FillSoft(Shape::Ellipse(at + Vec2{side * 0.58f * s, 0.12f * s}, {0.13f * s, 0.08f * s}), 0.04f * s,
               Paint::Solid(Hex(0xff5f88, 0.55f)));
  }
  Gloss(c, head, at - Vec2{0.42f * s, 0.42f * s}, 0.12f * s, 0.6f);
}

// Draws a chick sitting in a broken egg. The order makes the picture: tuft behind the head, face
// on the head, and the shell last, so that it hides the lower part of the head.
void Nestling(Canvas& c, Vec2 at, float s) {
  Color yellow = Hex(0xffd84a);
  Shape head = Shape::Circle(at + Vec2{0, -0.15f * s}, 0.62f * s);
  Shape tuft = Shape::Ellipse(at + Vec2{0.02f * s, -0.8f * s}, {0.08f * s, 0.2f * s}, 15.f)
                   .Union(Shape::Ellipse(at + Vec2{0.16f * s, -0.76f * s}, {0.06f * s, 0.16f * s}, 40.f));
  c.Fill(tuft, Paint::Solid(Shade(yellow, -0.1f)));
  DropShadow(c, head, {1.5f, 2.5f}, 2.5f, 0.2f);
  ShadeBody(c, head, yellow, at - Vec2{0.25f * s, 0.45f * s}, 1.2f * s);
  Rim(c, head, yellow, 2.f);
  for (float side : {-1.f, 1.f}) {
    Vec2 eye = at + Vec2{side * 0.24f * s, -0.25f * s};
    c.Fill(Shape::Ellipse(eye, {0.1f * s, 0.13f * s}), Paint::Solid(Hex(0x1c1830)));
    c.Fill(Shape::Circle(eye + Vec2{-0.03f * s, -0.05f * s}, 0.04f * s), Paint::Solid(Color(1, 1, 1)));
    c.FillSoft(Shape::Ellipse(at + Vec2{side * 0.42f * s, -0.02f * s}, {0.1f * s, 0.06f * s}), 0.03f * s,
               Paint::Solid(Hex(0xff8a6a, 0.6f)));
  }
  Shape beak = Shape::Polygon({at + Vec2{-0.14f * s, -0.08f * s}, at + Vec2{0.14f * s, -0.08f * s}, at + Vec2{0, 0.1f * s}}).Grow(0.03f * s);
  c.Fill(beak, Paint::Linear(at - Vec2{0, 0.1f * s}, at + Vec2{0, 0.1f * s}, {{0, Hex(0xffa040)}, {1, Hex(0xe06010)}}));
  // The lower shell, with a zigzag broken edge.
  std::vector<Vec2> shell;
  // Seven teeth need 15 points. Even points lie at 0.12 s and odd ones at 0.26 s, which gives
  // eight peaks and seven notches from x = -0.72 s to 0.72 s.
  const int teeth = 7;
  for (int i = 0; i <= teeth * 2; ++i) {
    float x = -0.72f * s + 1.44f * s * static_cast<float>(i) / (teeth * 2);
    shell.push_back(at + Vec2{x, (i % 2 == 0) ? 0.12f * s : 0.26f * s});
  }
  // Goes on from the zigzag's right end: 13 points from 0 to 180 degrees run along the bottom to
  // the left end. The direction matters, since the reverse order would make the polygon cross
  // itself.
  for (int i = 0; i <= 12; ++i) shell.push_back(Polar(at + Vec2{0, 0.2f * s}, 0.72f * s, static_cast<float>(i) * 15.f));
  Shape egg = Shape::Polygon(shell).Intersect(Shape::Ellipse(at + Vec2{0, 0.18f * s}, {0.74f * s, 0.72f * s}));
  DropShadow(c, egg, {1.5f, 2.5f}, 2.5f, 0.3f);
  ShadeBody(c, egg, Hex(0xf6efe0), at - Vec2{0.3f * s, 0.1f * s}, 1.4f * s);
  // Four spots at x = -0.4 s, -0.13 s, 0.14 s and 0.41 s, alternating between 0.55 s and 0.43 s in
  // height.
  for (int i = 0; i < 4; ++i)
    c.Fill(Shape::Circle(at + Vec2{-0.4f * s + 0.27f * s * static_cast<float>(i), 0.55f * s - 0.12f * s * static_cast<float>(i % 2)}, 0.06f * s),
           Paint::Solid(Hex(0x8fd0e8, 0.8f)), Blend::Atop);
  Rim(c, egg, Hex(0xf6efe0), 2.f);
}

// A clear bubble enclosing a creature or creatures over a footprint.
void CreatureBubble(AssetWriter& out, const std::string& name, const std::vector<Vec2>& cells, bool piglet) {
  float span = 0;
  // Finds the distance of the farthest cell from the footprint's centre. A single cell at {0, 0}
  // gives 0.
  for (Vec2 p : cells) span = std::max(span, p.Length());
  // One round bubble over the whole footprint, a little inside its outer cells.
  float radius = cells.size() == 1 ? R : span + 0.8f * R;
  // The extra 10 pixels leave about 5 on each side of the bubble for its shadow and edge. Rounding
  // up keeps the canvas from being smaller than that.
  float side = std::ceil(2 * radius + 10);
  Vec2 size{side, side};
  Vec2 centre = size * 0.5f;
  Canvas c(static_cast<int>(side), static_cast<int>(side));
  Shape body = Shape::Circle(centre, radius);
  // From here on span means the radius less R, so span + R is the bubble's radius whatever the
  // footprint. For a single cell span is 0, which makes s equal to 0.55 R for the piglet and 0.62
  // R for the nestling.
  span = radius - R;
  DropShadow(c, body, {2, 3}, 3, 0.22f);
  c.Fill(body, Paint::Radial(centre - Vec2{span * 0.3f, span * 0.3f}, span + R * 1.3f,
                             {{0, Hex(0xffffff, 0.35f)}, {0.7f, Hex(0xc8ecff, 0.3f)}, {1, Hex(0x6ab8f0, 0.6f)}}));
  float s = (span + R) * (piglet ? 0.55f : 0.62f);
  if (piglet) {
    PigletFace(c, centre + Vec2{0, 0.12f * s}, s);
  } else {
    Nestling(c, centre + Vec2{0, 0.02f * s}, s);
  }
  // The edge and the highlight come after the creature, so they lie over it and the creature
  // appears to be inside the bubble.
  c.Fill(body.Grow(-1.5f).Outline(3.f), Paint::Solid(Hex(0xe8f8ff, 0.9f)));
  c.FillSoft(Shape::Ellipse(centre + Vec2{-0.42f, -0.46f} * (span + R), {0.3f * (span + R), 0.14f * (span + R)}, -40.f), 1.5f,
             Paint::Solid(Color(1, 1, 1, 0.85f)));
  out.Save(name, c, {centre.x / size.x, centre.y / size.y});
}

// Joins three circles and a rounded base into one shape, so a translucent puff shows no darker
// patches where they overlap. Alpha also scales the shadow and the outline, so a fainter cloud
// fades as a whole.
void CloudPuff(Canvas& c, Vec2 at, float s, float alpha) {
  Shape puff = Shape::Circle(at + Vec2{-0.45f * s, 0.12f * s}, 0.42f * s)
                   .Union(Shape::Circle(at + Vec2{0.05f * s, -0.18f * s}, 0.52f * s))
                   .Union(Shape::Circle(at + Vec2{0.5f * s, 0.12f * s}, 0.4f * s))
                   .Union(Shape::RoundedRect(at + Vec2{-0.8f * s, 0.05f * s}, at + Vec2{0.86f * s, 0.52f * s}, 0.24f * s));
  DropShadow(c, puff, {1.5f, 3}, 3, 0.25f * alpha);
  c.Fill(puff, Paint::Linear(at - Vec2{0, 0.7f * s}, at + Vec2{0, 0.55f * s}, {{0, Color(1, 1, 1, alpha)}, {1, Hex(0xcfdcf0, alpha)}}));
  c.Fill(puff.Grow(-1).Outline(2), Paint::Solid(Hex(0x9fb2d0, 0.7f * alpha)), Blend::Atop);
}

// Paints a honey cap with four drips over a ball of radius R that is already on the canvas. The
// honey is slightly translucent, so the ball shows through a little.
void HoneyOver(Canvas& c) {
  Shape top = Shape::Circle(C, R).Intersect(Shape::RoundedRect({0, 0}, {128, 58}, 0));
  Shape drips = top;
  const float xs[] = {30, 52, 76, 98};
  const float ls[] = {24, 40, 30, 18};
  // xs and ls are read in step and need the same length. The drips start at y = 50, above the
  // cap's cut at 58, so they merge with it. Their ends, with the round tip of 8.5, lie at 82.5,
  // 98.5, 88.5 and 76.5.
  for (int i = 0; i < 4; ++i) drips = drips.Union(Shape::Capsule({xs[i], 50}, {xs[i], 50 + ls[i]}, 8.5f));
  // Clipping to R + 2 lets the drips bulge at most 2 pixels past the ball.
  drips = drips.Intersect(Shape::Circle(C, R + 2));
  c.Fill(drips, Paint::Linear({0, 10}, {0, 100}, {{0, Hex(0xffcf4a, 0.92f)}, {1, Hex(0xd77a00, 0.92f)}}));
  c.Fill(drips.Grow(-1).Outline(2), Paint::Solid(Hex(0x9a4c00, 0.7f)), Blend::Atop);
  Gloss(c, drips, {44, 26}, 8.f, 0.9f);
}

// Draws both states of the rock from one recipe. A hit makes the veins wider, their colour paler
// and the glow in the middle stronger.
void LavaRock(Canvas& c, bool hit) {
  Shape s = Shape::Circle(C, R);
  DropShadow(c, s);
  ShadeBody(c, s, Hex(0x4a2a2a), C - Vec2{20, 22}, 1.6f * R);
  // The two states use different seeds, so their veins run differently and not just with another
  // width.
  Rng rng(hit ? 91u : 90u);
  Shape veins;
  for (int i = 0; i < 6; ++i) {
    float a = static_cast<float>(i) * 60.f + rng.Range(-15.f, 15.f);
    Vec2 p = Polar(C, rng.Range(4, 10), a);
    for (int k = 0; k < 3; ++k) {
      // Each bend is measured from the vein's base angle a, not from the last segment, so a vein
      // keeps heading outwards. Assigning q to p afterwards chains the three segments.
      Vec2 q = Polar(p, rng.Range(12, 20), a + rng.Range(-30.f, 30.f));
      veins = veins.Union(Shape::Capsule(p, q, hit ? 3.5f : 2.2f));
      p = q;
    }
  }
  // The clip keeps the veins 3 pixels away from the rock's edge, whatever lengths were drawn.
  veins = veins.Intersect(s.Grow(-3));
  // The soft glow goes under the sharp vein. In reverse order it would blur the bright line.
  c.FillSoft(veins, 5, Paint::Solid(Hex(0xff5a10, 0.7f)), Blend::Atop);
  c.Fill(veins, Paint::Solid(Hex(hit ? 0xfff0a0 : 0xffb020)), Blend::Atop);
  c.FillSoft(Shape::Circle(C, R * 0.3f), R * 0.3f, Paint::Solid(Hex(0xff7a20, hit ? 0.7f : 0.35f)), Blend::Add);
  Rim(c, s, Hex(0x4a2a2a), 3);
  Gloss(c, s, C - Vec2{22, 26}, 9, 0.4f);
}

// colorIndex must be a valid index into BubbleColors(), because it selects the tint and the glyph
// and is used without a range check.
void DustCreature(Canvas& c, int colorIndex) {
  Color tint = BubbleColors()[static_cast<size_t>(colorIndex)].base;
  // The body is brown with 35 percent of the bubble colour mixed in, so creatures of different
  // colours still look like one kind; the glyph uses the full tint.
  Color body = Color::Lerp(Hex(0x9a7048), tint, 0.35f);
  Rng rng(300u + static_cast<std::uint32_t>(colorIndex));
  Shape puff;
  // Twelve lobes, 30 degrees apart, make the fluffy outline. They leave the middle open, and the
  // disc added after the loop fills it.
  for (int i = 0; i < 12; ++i) {
    Vec2 p = Polar(C + Vec2{0, 4}, R * 0.62f, static_cast<float>(i) * 30.f);
    puff = puff.Union(Shape::Circle(p, rng.Range(14.f, 19.f)));
  }
  puff = puff.Union(Shape::Circle(C + Vec2{0, 4}, R * 0.66f));
  DropShadow(c, puff);
  ShadeBody(c, puff, body, C - Vec2{18, 16}, 1.5f * R);
  // Specks are scattered over a rectangle larger than the face, and Atop drops the ones that miss
  // the body.
  for (int i = 0; i < 14; ++i) {
    Vec2 p = C + Vec2{rng.Range(-40, 40), rng.Range(-36, 44)};
    c.Fill(Shape::Circle(p, rng.Range(1.5f, 3.f)), Paint::Solid(Shade(body, -0.35f).WithAlpha(0.6f)), Blend::Atop);
  }
  Rim(c, puff, body, 2.5f);
  // A grumpy little face and a colour badge on its belly.
  for (float side : {-1.f, 1.f}) {
    Vec2 eye = C + Vec2{side * 15, -4};
    c.Fill(Shape::Circle(eye, 9), Paint::Solid(Color(1, 1, 1)));
    // Here the offset is multiplied by -side, so both pupils move towards the nose.
    c.Fill(Shape::Circle(eye + Vec2{side * -1.5f, 2}, 5), Paint::Solid(Hex(0x1c1830)));
    c.Fill(Shape::Capsule(eye + Vec2{-side * 10, -13}, eye + Vec2{side * 8, -9}, 2.5f), Paint::Solid(Shade(body, -0.55f)));
  }
  c.Fill(Shape::Capsule(C + Vec2{-8, 17}, C + Vec2{8, 15}, 2.5f), Paint::Solid(Shade(body, -0.6f)));
  ColorGlyph(c, colorIndex, C + Vec2{0, 34}, 9, tint);
}

// `open` runs from 0 to 1 and stretches the petals from 0.35 s to 0.8 s while widening them. A
// petal's tip lies at 0.6 + 0.55 = 1.15 of len: with s = 58 and open = 1, len is 46.4 and the tip
// about 53 pixels from the centre.
void Flower(Canvas& c, Vec2 at, float s, int petals, float open, Color petal, Color heart) {
  for (int i = 0; i < petals; ++i) {
    float a = static_cast<float>(i) * 360.f / static_cast<float>(petals) - 90.f;
    float len = s * (0.35f + 0.45f * open);
    Shape p = Shape::Ellipse(Polar(at, len * 0.6f, a), {len * 0.55f, s * (0.14f + 0.16f * open)}, a);
    DropShadow(c, p, {1, 2}, 2, 0.25f);
    c.Fill(p, Paint::Radial(at, len * 1.2f, {{0, Shade(petal, -0.2f)}, {0.6f, petal}, {1, Shade(petal, 0.4f)}}));
    c.Fill(p.Grow(-0.5f).Outline(1.5f), Paint::Solid(Shade(petal, -0.4f)), Blend::Atop);
  }
  // Painted last, so the heart covers the inner ends of the petals.
  GlossyBall(c, at, s * 0.26f, heart, false);
}

// Gives a flat shape a soft shadow, a gradient and a dark edge. The gradient is fixed to the cell,
// from 30 pixels above C to 30 below, not to the shape, so a small symbol shows just a part of it.
void Symbol(Canvas& c, const Shape& sym, Color color) {
  c.FillSoft(sym.Translated({1.5f, 2}), 1.5f, Paint::Solid(Color(0, 0, 0, 0.3f)));
  c.Fill(sym, Paint::Linear(C - Vec2{0, 30}, C + Vec2{0, 30}, {{0, Shade(color, 0.4f)}, {1, color}}));
  c.Fill(sym.Grow(-0.75f).Outline(1.5f), Paint::Solid(Shade(color, -0.5f)), Blend::Atop);
}

void TriangleWall(AssetWriter& out, const std::string& name, bool down) {
  // Corners at 1.2 world units from the centre; the sprite is 128 px per unit.
  const float rad = 1.2f * CELL_PPU;
  // These are the sides of an equilateral triangle's box for corner distance rad: 2 * rad * cos 30
  // wide and 1.5 * rad high, plus 8 pixels of margin on each side. A rad of 100 gives 190 by 166.
  Vec2 size{std::ceil(2 * rad * 0.8660254f) + 16, std::ceil(1.5f * rad) + 16};
  // The centre is half of rad away from the flat side and a full rad away from the opposite
  // corner. With rad = 100 it lies at y = 58 when the triangle points down and at 108 when it
  // points up.
  Vec2 centre{size.x / 2, down ? 8 + rad * 0.5f : 8 + rad};
  std::vector<Vec2> pts;
  for (int i = 0; i < 3; ++i) pts.push_back(Polar(centre, rad, (down ? 90.f : -90.f) + static_cast<float>(i) * 120.f));
  Canvas c(static_cast<int>(size.x), static_cast<int>(size.y));
  Shape tri = Shape::Polygon(pts).Grow(-10).Grow(8);
  DropShadow(c, tri, {3, 5}, 5, 0.4f);
  ShadeBody(c, tri, Hex(0x6f7c96), centre - Vec2{rad * 0.4f, rad * 0.4f}, rad * 1.7f);
  // Riveted metal plating: an inner bevel and bolts near each corner.
  c.Fill(tri.Grow(-14).Outline(4), Paint::Solid(Hex(0xdfe6f2, 0.55f)), Blend::Atop);
  for (Vec2 p : pts) {
    // Thirty percent of the way from the corner to the centre keeps the bolts well inside the
    // plate.
    Vec2 bolt = Vec2::Lerp(p, centre, 0.3f);
    c.Fill(Shape::Circle(bolt, 7), Paint::Radial(bolt - Vec2{2, 2}, 9, {{0, Hex(0xffffff)}, {1, Hex(0x707a8c)}}));
  }
  Rim(c, tri, Hex(0x6f7c96), 4);
  // A triangle that points up is narrow near its top, so its gloss stays level with the centre
  // instead of moving up.
  Gloss(c, tri, centre - Vec2{rad * 0.3f, rad * (down ? 0.3f : 0.0f)}, 12, 0.7f);
  out.Save(name, c, {centre.x / size.x, centre.y / size.y});
}

}  // namespace

// Runs through the obstacle sprites one after another; each block or loop pass starts a fresh
// canvas and ends with Save(). Blocks do not depend on each other, but the calls inside one are
// layers and their order is part of the picture. Sprites with several states append a level or
// stage number, or a suffix such as _hit, to the name.
void DrawObstacles(AssetWriter& out) {
  const auto& colors = BubbleColors();

  {
    Canvas c = Cell();
    Shape s = Shape::Circle(C, R);
    DropShadow(c, s, {2, 3}, 3, 0.2f);
    c.Fill(s, Paint::Radial(C - Vec2{18, 20}, 1.5f * R, {{0, Color(1, 1, 1, 0.35f)}, {0.7f, Hex(0xdff2ff, 0.2f)}, {1, Hex(0x8fb8e0, 0.65f)}}));
    c.Fill(s.Grow(-1.5f).Outline(3), Paint::Solid(Hex(0xf4fbff, 0.9f)));
    c.FillSoft(Shape::Ellipse(C + Vec2{-20, -25}, {18, 9}, -40.f), 1.5f, Paint::Solid(Color(1, 1, 1, 0.9f)));
    // The circle taken away is shifted up and to the left, so a thin crescent remains at the lower
    // right, opposite the highlight.
    c.FillSoft(Shape::Circle(C, R - 8).Subtract(Shape::Circle(C + Vec2{-7, -9}, R - 8)), 2, Paint::Solid(Color(1, 1, 1, 0.4f)));
    out.Save("colorless", c);
  }

  IceBlock(out, "ice_1", 1);
  IceBlock(out, "ice_2", 2);
  IceBlock(out, "ice_3", 3);
  for (int cells = 1; cells <= 3; ++cells) {
    float w = 128.f * static_cast<float>(cells);
    Canvas c(static_cast<int>(w), 128);
    // Half the width less 6 and a half-height of 57 leave 6 or 7 pixels round the stone.
    Rock(c, {w / 2, 64}, {w / 2 - 6, 57}, 11u + static_cast<std::uint32_t>(cells), Hex(0x8d929c));
    // Rock keeps its outline to itself, so a plain rounded rectangle serves as the clip, and Atop
    // inside Crack holds the lines to painted pixels. One, two and three cells get 2, 3 and 4
    // cracks of length 44, 78 and 112.
    Cracks(c, Shape::RoundedRect({8, 8}, {w - 8, 120}, 30), {w / 2, 64}, cells + 1, 34.f * static_cast<float>(cells) + 10, 5u * static_cast<std::uint32_t>(cells), Hex(0x3a3e48, 0.8f), 1.8f);
    out.Save("stone_" + std::to_string(cells), c);
  }
  // Both passes draw the same crate, and the second one adds cracks on top, so the two sprites can
  // be swapped without the wood changing.
  for (int level = 0; level < 2; ++level) {
    Canvas c = Cell();
    Shape crate = Shape::RoundedRect({8, 8}, {120, 120}, 10);
    DropShadow(c, crate, {2, 4}, 4, 0.4f);
    Color wood = Hex(0xc98a4a);
    for (int i = 0; i < 3; ++i) {
      // Planks start every 37.3 pixels and are 35 high: 9 to 44, 46.3 to 81.3 and 83.6 to 118.6.
      // That leaves gaps of 2.3 pixels between them.
      float y0 = 8 + static_cast<float>(i) * 37.3f;
      Shape plank = crate.Intersect(Shape::RoundedRect({8, y0 + 1}, {120, y0 + 36}, 4));
      ShadeBody(c, plank, Shade(wood, i == 1 ? -0.05f : 0.f), {24, y0 + 4}, 150);
      for (int g = 0; g < 3; ++g)
        c.Fill(Shape::Capsule({18.f + static_cast<float>(g) * 30, y0 + 12.f + static_cast<float>(g % 2) * 10}, {44.f + static_cast<float>(g) * 30, y0 + 12.f + static_cast<float>(g % 2) * 10}, 1.1f),
               Paint::Solid(Shade(wood, -0.35f).WithAlpha(0.6f)), Blend::Atop);
    }
    // The intersection removes the part of the outline that falls outside the crate. One diagonal
    // brace is joined to it, so frame and brace are shaded as a single piece.
    Shape frame = crate.Outline(14).Intersect(crate).Union(Shape::Capsule({20, 22}, {108, 106}, 7).Intersect(crate));
    ShadeBody(c, frame, Hex(0x9a5e2a), {20, 16}, 170);
    for (Vec2 p : {Vec2{18, 18}, Vec2{110, 18}, Vec2{18, 110}, Vec2{110, 110}})
      c.Fill(Shape::Circle(p, 4), Paint::Radial(p - Vec2{1, 1}, 5, {{0, Hex(0xf0f0f0)}, {1, Hex(0x6a6a70)}}));
    Rim(c, crate, Hex(0x7a4620), 3);
    Gloss(c, crate, {30, 24}, 0, 0.6f);
    if (level == 1) Cracks(c, crate, C, 4, 52, 21u, Hex(0x3a1c08, 0.9f), 2.2f);
    out.Save(level == 0 ? "wood" : "wood_hit", c);
  }
  // Canvas sizes and pivots follow the same formulas as group3_ and group7_ in Bubbles.cpp. Keep
  // them equal, or ice and bubbles with the same footprint will no longer line up.
  IceBubbleLevels(out, "ice3bubble_", TriangleDownCells(), {256, std::ceil(128 + ROW_PX)}, {128, 64 + ROW_PX * 2 / 3});
  IceBubbleLevels(out, "ice7bubble_", FlowerCells(), {384, std::ceil(128 + 2 * ROW_PX)}, {192, std::ceil(128 + 2 * ROW_PX) / 2});

  // The cell list decides the footprint, not the number in the name: animal_air6 and dragon_small7
  // both use FlowerCells().
  CreatureBubble(out, "animal_air", {{0, 0}}, true);
  CreatureBubble(out, "animal_air3", TriangleUpCells(), true);
  CreatureBubble(out, "animal_air6", FlowerCells(), true);
  CreatureBubble(out, "dragon_small", {{0, 0}}, false);
  CreatureBubble(out, "dragon_small3", TriangleDownCells(), false);
  CreatureBubble(out, "dragon_small7", FlowerCells(), false);
  {
    Canvas c(256, 256);
    Vec2 at{128, 128};
    // The halo's radius of 118 is slightly larger than the ball's 112, so a glowing ring remains
    // visible once the ball is painted over it.
    c.FillSoft(Shape::Circle(at, 118), 8, Paint::Solid(Hex(0xfff2a0, 0.5f)), Blend::Add);
    GlossyBall(c, at, 112, Hex(0x8fd8ff));
    PigletFace(c, at + Vec2{0, 10}, 70);
    out.Save("pig_center", c);
  }

  {
    Canvas c = Cell();
    CloudPuff(c, C, 52, 1.f);
    out.Save("cloud_puff", c);
  }
  // The loop values are indices into the full colour table, not positions from 0 to 4, so they
  // serve both the drawing and the name.
  for (int ci : FiveColorIndices()) {
    Canvas c = Cell();
    PlainBubble(c, C, R, ci);
    // Lowered by 16, the puff covers y from about 49 to 104 and leaves the top of the ball free to
    // show its colour.
    CloudPuff(c, C + Vec2{0, 16}, 44, 0.92f);
    out.Save("cloudy_" + colors[static_cast<size_t>(ci)].name, c);
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0xb8a8e8));
    CloudPuff(c, C + Vec2{0, 16}, 44, 0.92f);
    Symbol(c, Shape::Circle(C + Vec2{0, -30}, 7), Hex(0x6a4ab8));
    out.Save("cloudy_random", c);
  }
  {
    Canvas c = Cell();
    // Passes -1 where the coloured bombs in Bubbles.cpp pass their colour index, since this bomb
    // has no colour of its own.
    BombBody(c, C + Vec2{-2, 6}, R * 0.84f, Hex(0xdfe8f8), -1);
    CloudPuff(c, C + Vec2{2, 26}, 36, 0.95f);
    out.Save("cloudy_bomb", c);
  }
  for (int ci : FiveColorIndices()) {
    Canvas c = Cell();
    PlainBubble(c, C, R, ci);
    // The honey has to follow the ball: its outline uses Atop, and its colour is meant to lie over
    // what is there.
    HoneyOver(c);
    out.Save("honey_" + colors[static_cast<size_t>(ci)].name, c);
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0xe8d8b0));
    HoneyOver(c);
    out.Save("honey_random", c);
  }
  {
    Canvas c = Cell();
    BombBody(c, C + Vec2{-2, 6}, R * 0.84f, Hex(0xffc030), -1);
    HoneyOver(c);
    out.Save("honey_bomb", c);
  }
  {
    Canvas c = Cell();
    LavaRock(c, false);
    out.Save("lava_broken", c);
  }
  {
    Canvas c = Cell();
    LavaRock(c, true);
    out.Save("lava_broken_hit", c);
  }
  {
    // One lava bridge pointing right from the cell centre; the game turns it per direction.
    Canvas c(128, 32);
    // The bar starts at 58 - 9 = 49, left of the pivot at 64, so it still overlaps the cell centre
    // after being turned. Its right cap would end at 133, past the 128-pixel canvas, so the bar is
    // cut almost flat there and does not end in a round tip.
    Shape bar = Shape::Capsule({58, 16}, {124, 16}, 9);
    c.FillSoft(bar, 5, Paint::Solid(Hex(0xff5010, 0.6f)));
    c.Fill(bar.Grow(-3), Paint::Linear({0, 8}, {0, 24}, {{0, Hex(0xfff0a0)}, {0.5f, Hex(0xff9a20)}, {1, Hex(0xd03a08)}}));
    out.Save("lava_link", c, {0.f + 64.f / 128.f, 0.5f});
  }
  for (int ci : FiveColorIndices()) {
    Canvas c = Cell();
    DustCreature(c, ci);
    out.Save("dust_" + colors[static_cast<size_t>(ci)].name, c);
  }

  {
    Canvas c = Cell();
    BombBody(c, C + Vec2{-2, 4}, R * 0.86f, Hex(0xe84a3a), -1);
    out.Save("bomb", c);
  }
  {
    Canvas c = Cell();
    BombBody(c, C + Vec2{-2, 5}, R * 0.9f, Hex(0xffa020), -1);
    // Two four-pointed stars, one turned by 45 degrees, make a burst of eight points. Its centre
    // repeats the body's offset of {-2, 5}, so move both together.
    Symbol(c, Shape::Star(C + Vec2{-2, 5}, 4, 16, 6).Union(Shape::Star(C + Vec2{-2, 5}, 4, 16, 6, 45)), Hex(0xffe060));
    out.Save("bomb_2", c);
  }
  {
    Canvas c = Cell();
    Shape egg = Shape::Ellipse(C + Vec2{0, 4}, {R * 0.78f, R * 0.95f});
    DropShadow(c, egg);
    ShadeBody(c, egg, Hex(0xf4ead8), C - Vec2{16, 24}, 1.6f * R);
    // Eight segments form one unbroken zigzag. Even ones go from y = 62 down to 72 and odd ones
    // back up, each beginning at the x where the last one ended. The line runs from 14 to 118 and
    // is trimmed to the egg.
    Shape zig;
    for (int i = 0; i < 8; ++i)
      zig = zig.Union(Shape::Capsule({14.f + static_cast<float>(i) * 13, 64.f + (i % 2 ? 8.f : -2.f)}, {27.f + static_cast<float>(i) * 13, 64.f + (i % 2 ? -2.f : 8.f)}, 3.5f));
    c.Fill(zig.Intersect(egg), Paint::Solid(Hex(0xe8402a)), Blend::Atop);
    for (int i = 0; i < 5; ++i)
      c.Fill(Shape::Circle({34.f + static_cast<float>(i) * 15, 92.f - static_cast<float>(i % 2) * 6}, 4), Paint::Solid(Hex(0xffb020)), Blend::Atop);
    Rim(c, egg, Hex(0xf4ead8), 2.5f);
    Gloss(c, egg, C - Vec2{20, 30}, 10, 0.8f);
    // A short lit fuse on the tip: the egg goes off.
    c.Fill(Shape::Capsule({66, 12}, {76, 2}, 2.5f), Paint::Solid(Hex(0xb48a52)));
    c.FillSoft(Shape::Circle({77, 4}, 5), 3, Paint::Solid(Hex(0xffe070)), Blend::Add);
    out.Save("egg_bomb", c);
  }
  {
    Canvas c = Cell();
    Shape body = Shape::Circle(C, R);
    DropShadow(c, body);
    ShadeBody(c, body, Hex(0x2c2a40), C - Vec2{20, 22}, 1.6f * R);
    // Uses the first seven entries of the colour table, so the table must hold at least that many.
    // The balls stand 360 / 7 degrees apart, starting at the top.
    for (int k = 0; k < 7; ++k) {
      Vec2 p = Polar(C, R * 0.5f, static_cast<float>(k) * 360.f / 7.f - 90.f);
      GlossyBall(c, p, R * 0.22f, colors[static_cast<size_t>(k)].base, false);
    }
    GlossyBall(c, C, R * 0.24f, Hex(0xffffff), false);
    Rim(c, body, Hex(0x2c2a40), 3);
    c.FillSoft(Shape::Ellipse(C + Vec2{-20, -25}, {18, 9}, -40.f), 1.5f, Paint::Solid(Color(1, 1, 1, 0.7f)));
    out.Save("color_bomb", c);
  }
  {
    Canvas c = Cell();
    Shape body = Shape::Circle(C, R);
    DropShadow(c, body);
    // The arcs share a centre at y = 150, below the cell, so just their upper parts cross the
    // bubble. Band k lies between radius 105 - 15k and 120 - 15k, from 120 down to 30 in all.
    for (int k = 0; k < 6; ++k) {
      Shape band = body.Intersect(Shape::Circle({64, 150}, 120.f - static_cast<float>(k) * 15.f)).Subtract(Shape::Circle({64, 150}, 105.f - static_cast<float>(k) * 15.f));
      c.Fill(band, Paint::Solid(Hsv(static_cast<float>(k) * 52.f, 0.8f, 1.f)));
    }
    // Fills what the bands leave free: sky outside radius 120 here, and white inside radius 30 on
    // the next line. Together with the bands they cover the whole ball.
    c.Fill(body.Subtract(Shape::Circle({64, 150}, 120)), Paint::Solid(Hex(0x8fd8ff)));
    c.Fill(body.Intersect(Shape::Circle({64, 150}, 30)), Paint::Solid(Hex(0xffffff)));
    c.Fill(body, Paint::Radial(C - Vec2{18, 20}, 1.5f * R, {{0, Color(1, 1, 1, 0.4f)}, {0.6f, Color(1, 1, 1, 0)}, {1, Color(0.1f, 0.1f, 0.3f, 0.4f)}}), Blend::Atop);
    Symbol(c, Shape::Star(C + Vec2{0, 4}, 5, 22, 10), Hex(0xffe040));
    Rim(c, body, Hex(0x5a70c0), 2.5f);
    c.FillSoft(Shape::Ellipse(C + Vec2{-20, -25}, {18, 9}, -40.f), 1.5f, Paint::Solid(Color(1, 1, 1, 0.9f)));
    out.Save("rainbow", c);
  }
  {
    Canvas c = Cell();
    Vec2 head = C + Vec2{16, 16};
    Shape tail = Shape::Polygon({head + Vec2{-34, 20}, head + Vec2{20, -34}, {2, 2}});
    // The tail goes from clear at its tip to solid at the head. It is painted before the rock,
    // which hides its blunt end.
    c.FillSoft(tail, 8, Paint::Linear({6, 6}, head, {{0, Hex(0xffe060, 0)}, {0.5f, Hex(0xffb030, 0.7f)}, {1, Hex(0xff5010, 1)}}));
    c.FillSoft(Shape::Circle(head, 40), 8, Paint::Solid(Hex(0xff8a20, 0.6f)), Blend::Add);
    Rock(c, head, {38, 38}, 66u, Hex(0x7a4a3a));
    Shape glow = Shape::Circle(head + Vec2{8, 8}, 20);
    c.FillSoft(glow, 8, Paint::Solid(Hex(0xffa020, 0.6f)), Blend::Atop);
    out.Save("meteor", c);
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0x3a4ac8));
    for (int k = 0; k < 5; ++k)
      c.Fill(Shape::Star(Polar(C, R * 0.62f, static_cast<float>(k) * 72.f + 20.f), 4, 4, 1.5f), Paint::Solid(Color(1, 1, 1, 0.8f)));
    Symbol(c, Shape::Star(C + Vec2{0, 3}, 5, 30, 13), Hex(0xffd020));
    out.Save("star_bubble", c);
  }
  TriangleWall(out, "triangle_wall1", true);
  TriangleWall(out, "triangle_wall2", false);

  {
    // The power flower stands on its main cell and reaches into the two cells below.
    Vec2 size{256, std::ceil(128 + ROW_PX)};
    // Same canvas and pivot as the three-cell group bubbles, so the plant fits a footprint of one
    // cell over two.
    Vec2 centre{128, 64 + ROW_PX * 2 / 3};
    Canvas c(static_cast<int>(size.x), static_cast<int>(size.y));
    Shape pot = Shape::Polygon({centre + Vec2{-96, 10}, centre + Vec2{96, 10}, centre + Vec2{70, 96}, centre + Vec2{-70, 96}}).Grow(-6).Grow(6);
    Shape leaves = Shape::Ellipse(centre + Vec2{-50, -6}, {46, 16}, -20).Union(Shape::Ellipse(centre + Vec2{50, -6}, {46, 16}, 20));
    DropShadow(c, pot.Union(leaves));
    // The leaves come before the pot, whose rim then covers their lower parts.
    ShadeBody(c, leaves, Hex(0x4cbf3a), centre - Vec2{60, 30}, 160);
    ShadeBody(c, pot, Hex(0xd86a3a), centre - Vec2{70, 0}, 200);
    // A lighter band over the top 18 pixels of the pot; the intersection gives it the pot's
    // slanted sides.
    c.Fill(pot.Intersect(Shape::RoundedRect(centre + Vec2{-110, 10}, centre + Vec2{110, 28}, 0)), Paint::Solid(Hex(0xf09a60)), Blend::Atop);
    Rim(c, pot, Hex(0xd86a3a), 3);
    Gloss(c, pot, centre + Vec2{-60, 24}, 8, 0.6f);
    c.Fill(Shape::Capsule(centre + Vec2{0, 10}, centre + Vec2{0, -60}, 5), Paint::Solid(Hex(0x3a9a2c)));
    out.Save("power_flower_base", c, {centre.x / size.x, centre.y / size.y});
  }
  // The two states are separate drawings: the open one is a full Flower with eight petals, the
  // closed one a bud with two green leaves laid over its base.
  for (int open = 0; open < 2; ++open) {
    Canvas c = Cell();
    if (open) {
      Flower(c, C, 58, 8, 1.f, Hex(0xff5a8a), Hex(0xffd030));
    } else {
      Shape bud = Shape::Ellipse(C + Vec2{0, 8}, {26, 40});
      DropShadow(c, bud);
      ShadeBody(c, bud, Hex(0xff6a98), C - Vec2{10, 20}, 80);
      for (float side : {-1.f, 1.f})
        c.Fill(Shape::Ellipse(C + Vec2{side * 14, 30}, {14, 22}, side * 30), Paint::Solid(Hex(0x4cbf3a)));
      Rim(c, bud, Hex(0xff6a98), 2.5f);
      Gloss(c, bud, C + Vec2{-10, -16}, 6, 0.8f);
    }
    out.Save(open ? "power_flower_petal_open" : "power_flower_petal_closed", c);
  }
  for (int stage = 1; stage <= 3; ++stage) {
    Canvas c = Cell();
    // Stem and leaf go first, so the blossom hides the upper end of the stem.
    c.Fill(Shape::Capsule({64, 124}, {64, 70}, 4), Paint::Solid(Hex(0x3a9a2c)));
    c.Fill(Shape::Ellipse({48, 104}, {18, 7}, -30), Paint::Solid(Hex(0x4cbf3a)));
    // Maps stages 1, 2 and 3 to 0, 0.5 and 1. The size grows alongside, from 42 to 56 to 70, so
    // the blossom opens and swells together, and the last stage alone gets a glow.
    float open = static_cast<float>(stage - 1) / 2.f;
    Flower(c, {64, 56}, 28.f + 14.f * static_cast<float>(stage), 6, open, Hex(0x40b8ff), Hex(0xfff060));
    if (stage == 3) c.FillSoft(Shape::Circle({64, 56}, 50), 10, Paint::Solid(Hex(0xfff8c0, 0.35f)), Blend::Add);
    out.Save("splash_flower_" + std::to_string(stage), c);
  }

  {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0x8fd8ff));
    CloudPuff(c, C + Vec2{0, 18}, 36, 0.95f);
    Symbol(c, Shape::Capsule(C + Vec2{-18, -22}, C + Vec2{18, -22}, 5).Union(Shape::Ellipse(C + Vec2{-20, -22}, {10, 6}, -20)).Union(Shape::Ellipse(C + Vec2{20, -22}, {10, 6}, 20)), Color(1, 1, 1));
    out.Save("sky_bubble", c);
  }
  for (int level = 0; level <= 3; ++level) {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0xf0b820));
    // The ring is painted before the cracks, so the cracks run across it as well.
    Symbol(c, Shape::Circle(C, 26).Outline(6), Hex(0xffe680));
    // Levels 2, 1 and 0 get 2, 4 and 6 cracks. Level 3 skips the call and stays whole.
    if (level < 3) Cracks(c, Shape::Circle(C, R), C, (3 - level) * 2, 50, 40u + static_cast<std::uint32_t>(level), Hex(0x7a4a00, 0.85f));
    out.Save("gold_" + std::to_string(level), c);
  }
  for (int level = 0; level <= 3; ++level) {
    // The bubble eater: a bat-winged blob that grows hungrier (redder eyes) as its hits run out.
    Canvas c = Cell();
    // The wings are drawn first, so the body lies over their inner ends.
    for (float side : {-1.f, 1.f}) {
      Shape wing = Shape::Polygon({C + Vec2{side * 30, -10}, C + Vec2{side * 62, -30}, C + Vec2{side * 56, 0}, C + Vec2{side * 62, 16}, C + Vec2{side * 30, 20}});
      c.Fill(wing, Paint::Solid(Hex(0x4a2a6a)));
    }
    GlossyBall(c, C + Vec2{0, 4}, R * 0.78f, Hex(0x7a48b0));
    // The mix towards red is 0 at level 3, then 1/3, 2/3 and 1 at level 0. The division must stay
    // in floating point, or the middle levels would turn out yellow.
    Color eye = Color::Lerp(Hex(0xfff060), Hex(0xff3030), static_cast<float>(3 - level) / 3.f);
    for (float side : {-1.f, 1.f}) {
      c.Fill(Shape::Ellipse(C + Vec2{side * 15, -4}, {10, 8}, side * 20), Paint::Solid(eye));
      c.Fill(Shape::Circle(C + Vec2{side * 14, -3}, 3.5f), Paint::Solid(Hex(0x1c1830)));
      c.Fill(Shape::Polygon({C + Vec2{side * 4, 18}, C + Vec2{side * 12, 18}, C + Vec2{side * 8, 28}}), Paint::Solid(Color(1, 1, 1)));
    }
    // The mouth line, from y = 15 to 19, comes after the fangs and covers their upper edge at 18,
    // so they seem to hang from the lips.
    c.Fill(Shape::Capsule(C + Vec2{-14, 17}, C + Vec2{14, 17}, 2), Paint::Solid(Hex(0x2a1030)));
    out.Save("dracula_" + std::to_string(level), c);
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0x5a7a3a));
    // A fixed seed keeps the rings in the same places on each run. Changing the number or order of
    // the draws moves them.
    Rng rng(55u);
    for (int i = 0; i < 7; ++i) {
      Vec2 p = C + Vec2{rng.Range(-30, 30), rng.Range(-10, 34)};
      float r = rng.Range(4, 9);
      c.Fill(Shape::Circle(p, r).Outline(2), Paint::Solid(Hex(0xb8e070, 0.8f)), Blend::Atop);
    }
    c.Fill(Shape::Ellipse(C + Vec2{0, 20}, {34, 12}), Paint::Solid(Hex(0x2e4a1c, 0.8f)), Blend::Atop);
    for (float side : {-1.f, 1.f}) c.Fill(Shape::Circle(C + Vec2{side * 12, 16}, 5), Paint::Solid(Hex(0xe8ff90)));
    out.Save("bog_bubble", c);
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0x6acb4a));
    Shape blades;
    // Seven blades stand 12.5 pixels apart. Their tips lean left and right in turn and reach y =
    // 60, 50 or 40, so the tuft looks uneven without random numbers.
    for (int i = 0; i < 7; ++i) {
      float x = 26 + static_cast<float>(i) * 12.5f;
      blades = blades.Union(Shape::Polygon({{x - 7, 108}, {x + 7, 108}, {x + (i % 2 ? 6.f : -6.f), 60.f - static_cast<float>(i % 3) * 10}}));
    }
    blades = blades.Intersect(Shape::Circle(C, R - 3));
    c.Fill(blades, Paint::Linear({0, 50}, {0, 110}, {{0, Hex(0xc8f080)}, {1, Hex(0x2e8a1c)}}), Blend::Atop);
    out.Save("grass", c);
  }
  for (int hit = 0; hit < 2; ++hit) {
    Canvas c = Cell();
    Shape stem = Shape::RoundedRect({48, 60}, {80, 118}, 12);
    // The ellipse is cut off at y = 66 to give the cap a flat underside. The stem begins at 60 and
    // the cap is shaded after it, so the 6 pixels of overlap are hidden.
    Shape cap = Shape::Ellipse({64, 58}, {54, 40}).Subtract(Shape::RoundedRect({0, 66}, {128, 128}, 0));
    DropShadow(c, stem.Union(cap));
    ShadeBody(c, stem, Hex(0xf6ead0), {54, 70}, 70);
    Rim(c, stem, Hex(0xf6ead0), 2);
    // The same colour goes to the cap's shading and to its rim, so the hit state changes both at
    // once.
    Color capColor = hit ? Hex(0xa05ad0) : Hex(0xe8402a);
    ShadeBody(c, cap, capColor, {40, 30}, 110);
    for (Vec2 p : {Vec2{42, 40}, Vec2{70, 30}, Vec2{90, 50}, Vec2{58, 56}})
      c.Fill(Shape::Circle(p, 7), Paint::Solid(Color(1, 1, 1, 0.92f)), Blend::Atop);
    Rim(c, cap, capColor, 2.5f);
    Gloss(c, cap, {36, 34}, 8, 0.7f);
    if (hit) Cracks(c, cap, {64, 44}, 3, 30, 8u, Hex(0x2a0a3a, 0.9f));
    out.Save(hit ? "mushroom_hit" : "mushroom", c);
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R * 0.8f, Hex(0x9a40c8));
    IceOver(c, Shape::Circle(C, R), C - Vec2{20, 22}, 1.6f * R);
    // Painted after the ice, so the symbol keeps its full colour, while the ball under the ice is
    // tinted. A circle and a triangle below it make the drop.
    Symbol(c, Shape::Circle(C + Vec2{0, -4}, 13).Union(Shape::Polygon({C + Vec2{-13, -2}, C + Vec2{13, -2}, C + Vec2{0, 24}})), Hex(0x9cff5a));
    out.Save("ice_toxin", c);
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R * 0.82f, Hex(0xffb0c8));
    // Unlike the symbol on ice_toxin, the chick goes on before the ice, so it looks frozen inside
    // the block.
    Nestling(c, C + Vec2{0, 4}, 34);
    IceOver(c, Shape::RoundedRect({8, 8}, {120, 120}, 22), {20, 16}, 170);
    out.Save("ice_buddy", c);
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0xd8c0a0));
    for (int k = 0; k < 2; ++k) {
      // The strip is 188 pixels long, more than the cell, so that it still crosses the whole ball
      // once it is turned.
      Shape band = Shape::RoundedRect({-30, 54}, {158, 76}, 8);
      float ang = k == 0 ? 0.7854f : -0.7854f;
      // The strip is turned by turning each sample point the other way and asking the upright
      // strip for its distance. Rotation keeps lengths, so the distance stays correct for outlines
      // and soft edges. For +45 degrees the point C + {10, 10} maps to about C + {14.1, 0}, inside
      // the strip. band and ang are captured by value because they end with the loop pass, and the
      // bounds are given by hand as the cell.
      Shape turned([band, ang](Vec2 p) {
        Vec2 q = p - C;
        Vec2 r{q.x * std::cos(ang) + q.y * std::sin(ang), -q.x * std::sin(ang) + q.y * std::cos(ang)};
        return band.Distance(r + C);
      }, {0, 0, 128, 128});
      // Clipped after turning, so the clip circle itself stays upright and the strips end 2 pixels
      // inside the ball.
      turned = turned.Intersect(Shape::Circle(C, R - 2));
      c.Fill(turned, Paint::Solid(Hex(0xfff0dc)), Blend::Atop);
      c.Fill(turned.Outline(1.5f), Paint::Solid(Hex(0xb89a70)), Blend::Atop);
    }
    out.Save("plaster", c);
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0x6a2a8a));
    // The six points run down the right side and up the left, with a neck 6 pixels wide at the
    // middle.
    Shape glass = Shape::Polygon({C + Vec2{-18, -28}, C + Vec2{18, -28}, C + Vec2{3, 0}, C + Vec2{18, 28}, C + Vec2{-18, 28}, C + Vec2{-3, 0}});
    c.Fill(glass, Paint::Solid(Hex(0xe8d8ff, 0.85f)));
    c.Fill(Shape::Polygon({C + Vec2{-12, 24}, C + Vec2{12, 24}, C + Vec2{0, 10}}), Paint::Solid(Hex(0x9cff5a)));
    c.Fill(Shape::Polygon({C + Vec2{-10, -22}, C + Vec2{10, -22}, C + Vec2{0, -10}}), Paint::Solid(Hex(0x9cff5a)));
    // The two bars, from -34 to -27 and from 27 to 34, are painted last and cover the glass edges
    // at -28 and 28.
    c.Fill(Shape::RoundedRect(C + Vec2{-22, -34}, C + Vec2{22, -27}, 3).Union(Shape::RoundedRect(C + Vec2{-22, 27}, C + Vec2{22, 34}, 3)), Paint::Solid(Hex(0xc89a40)));
    out.Save("time_poison", c);
  }
  {
    Canvas c(64, 64);
    c.FillSoft(Shape::Circle({32, 32}, 20), 8, Paint::Solid(Hex(0x9cff5a, 0.7f)), Blend::Add);
    GlossyBall(c, {32, 32}, 16, Hex(0x6a2a8a), false);
    // At 100 pixels per unit the 64-pixel sprite measures 0.64 units across.
    out.Save("time_poison_fly", c, {0.5f, 0.5f}, 100.f);
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0x3ab8a0));
    // The left foot is 18 pixels lower than the right one, which reads as a stride. Each foot
    // joins sole and heel into one shape before Symbol is called, so the pair shares one gradient.
    for (int k = 0; k < 2; ++k) {
      Vec2 f = C + Vec2{k == 0 ? -14.f : 14.f, k == 0 ? 8.f : -10.f};
      Shape foot = Shape::Ellipse(f, {9, 14}).Union(Shape::Circle(f + Vec2{0, 20}, 7));
      Symbol(c, foot, Color(1, 1, 1));
    }
    out.Save("step_bubble", c);
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0x4a5aa8));
    for (int k = 0; k < 4; ++k) {
      Vec2 p = Polar(C, 26, static_cast<float>(k) * 90.f - 45.f);
      // Takes every second colour, entries 0, 2, 4 and 6, so the table needs at least seven. The
      // four balls sit on the diagonals and leave the arms of the plus sign free.
      GlossyBall(c, p, 12, BubbleColors()[static_cast<size_t>(k * 2)].base, false);
    }
    Symbol(c, Shape::RoundedRect(C - Vec2{4, 16}, C + Vec2{4, 16}, 3).Union(Shape::RoundedRect(C - Vec2{16, 4}, C + Vec2{16, 4}, 3)), Color(1, 1, 1));
    out.Save("create_bubble", c);
  }
  {
    Canvas c = Cell();
    GlossyBall(c, C, R, Hex(0xb070e0));
    // The polygon cuts the lower left part out of a ring, which leaves the hook of the question
    // mark. The short capsule adds its stem and the circle its dot; joined into one shape, all
    // three get the same shading.
    Shape q = Shape::Circle(C + Vec2{0, -12}, 18).Outline(9).Subtract(Shape::Polygon({C + Vec2{-30, -8}, C + Vec2{0, -8}, C + Vec2{0, 30}, C + Vec2{-30, 30}}))
                  .Union(Shape::Capsule(C + Vec2{2, 4}, C + Vec2{2, 12}, 4.5f))
                  .Union(Shape::Circle(C + Vec2{2, 28}, 5.5f));
    Symbol(c, q, Color(1, 1, 1));
    out.Save("random_bubble", c);
  }
  {
    Canvas c = Cell();
    Shape seed = Shape::Ellipse(C + Vec2{0, 8}, {36, 42});
    DropShadow(c, seed);
    ShadeBody(c, seed, Hex(0x7ad04a), C - Vec2{14, 18}, 90);
    for (float side : {-1.f, 1.f}) c.Fill(Shape::Ellipse(C + Vec2{side * 16, -36}, {18, 8}, side * -30), Paint::Solid(Hex(0x4cbf3a)));
    Rim(c, seed, Hex(0x7ad04a), 2.5f);
    Gloss(c, seed, C - Vec2{14, 14}, 8, 0.8f);
    // Two crossed bars make a plus, both centred 8 pixels below C like the seed itself.
    Symbol(c, Shape::RoundedRect(C + Vec2{-4, -6}, C + Vec2{4, 22}, 3).Union(Shape::RoundedRect(C + Vec2{-14, 4}, C + Vec2{14, 12}, 3)), Color(1, 1, 1));
    out.Save("bud", c);
  }
  {
    Canvas c = Cell();
    Shape pod = Shape::Ellipse(C + Vec2{0, 6}, {50, 34}, -10);
    DropShadow(c, pod);
    ShadeBody(c, pod, Hex(0x9a6a3a), C - Vec2{20, 16}, 110);
    for (int k = 0; k < 3; ++k) c.Fill(Shape::Circle(C + Vec2{-24.f + static_cast<float>(k) * 24, 4.f + static_cast<float>(k) * -2}, 11), Paint::Solid(Hex(0x6a3a1a, 0.6f)), Blend::Atop);
    Rim(c, pod, Hex(0x9a6a3a), 2.5f);
    Gloss(c, pod, C - Vec2{24, 12}, 8, 0.7f);
    // A single bar makes a minus, the counterpart of the plus on the bud, and it covers the middle
    // of the dark spots.
    Symbol(c, Shape::RoundedRect(C + Vec2{-14, 2}, C + Vec2{14, 10}, 3), Color(1, 1, 1));
    out.Save("pod", c);
  }
  {
    Canvas c(96, 64);
    for (float side : {-1.f, 1.f}) {
      Vec2 root{48 + side * 6, 36};
      // Multiplying the offsets and angles by side mirrors the wing, so both come from the same
      // numbers. The three small feathers are added before the shadow and the rim, which therefore
      // follow the whole outline.
      Shape wing = Shape::Ellipse(root + Vec2{side * 20, -6}, {24, 13}, side * -25);
      for (int k = 0; k < 3; ++k) wing = wing.Union(Shape::Ellipse(root + Vec2{side * (14.f + static_cast<float>(k) * 8), 6.f + static_cast<float>(k) * 2}, {9, 6}, side * -40));
      DropShadow(c, wing, {1, 2}, 2, 0.3f);
      ShadeBody(c, wing, Hex(0xf4f8ff), root + Vec2{side * 6, -14}, 50);
      Rim(c, wing, Hex(0xa8c0e0), 2);
    }
    // The knot sits between the two roots, at x = 42 and 54, and is painted last to hide the place
    // where the wings meet.
    c.Fill(Shape::Circle({48, 36}, 8), Paint::Radial({45, 33}, 10, {{0, Hex(0xfff6a0)}, {1, Hex(0xe8a020)}}));
    out.Save("wing", c, {0.5f, 0.5f}, 100.f);
  }
}

}  // namespace artgen
