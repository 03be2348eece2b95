/*
 * Builds sprites in layers from a few shared recipes: a soft shadow goes down first, then a
 * radially shaded body, then a rim and white highlights. Most recipes take one base colour and
 * derive their light and dark tones from it through Shade, so a new colour needs no extra palette.
 * Larger drawings such as PlainBubble and BombBody call the smaller recipes in that order, and
 * later layers cover earlier ones. The recipes paint into the caller's canvas and keep no state of
 * their own; only an Rng changes between calls, and the colour tables are fixed once built.
 */
#include "tools/artgen/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

// The constructor replaces a zero seed because zero would stay zero through all three shifts.
// Order and distances of the shifts define the sequence: seed 1 becomes 0x2001, stays so after the
// right shift, and ends as 0x42021.
std::uint32_t Rng::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Dropping the low 8 bits leaves 24, which a float holds exactly, so 0x80000000 gives a fraction
// of 0.5. Each call uses one draw, so an added call shifts all later values of the same generator.
float Rng::Range(float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24);
}

Color Hex(std::uint32_t rgb, float alpha) {
  return Color::Rgba8(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                      static_cast<int>(rgb & 0xff), static_cast<int>(std::lround(alpha * 255.f)));
}

Color Shade(Color c, float k) {
  Color target = k >= 0 ? Color(1, 1, 1, c.a) : Color(0, 0, 0, c.a);
  return Color::Lerp(c, target, std::abs(k));
}

Color Hsv(float hueDeg, float sat, float val, float alpha) {
  float h = std::fmod(hueDeg, 360.f);
  // std::fmod keeps the sign of its input, so a hue of -30 needs this step to become 330.
  if (h < 0) h += 360.f;
  float cc = val * sat;
  // This is the second strongest channel, rising and falling within each pair of 60-degree
  // sectors. At hue 330, 330 / 60 = 5.5 leaves 1.5 after the modulo, so x is half of cc and lands
  // in blue under full red.
  float x = cc * (1 - std::abs(std::fmod(h / 60.f, 2.f) - 1));
  float m = val - cc;
  float r = 0, g = 0, b = 0;
  if (h < 60) { r = cc; g = x; }
  else if (h < 120) { r = x; g = cc; }
  else if (h < 180) { g = cc; b = x; }
  else if (h < 240) { g = x; b = cc; }
  else if (h < 300) { r = x; b = cc; }
  else { r = cc; b = x; }
  return {r + m, g + m, b + m, alpha};
}

Vec2 Polar(Vec2 centre, float radius, float angleDeg) {
  float a = angleDeg * std::numbers::pi_v<float> / 180.f;
  return centre + Vec2{std::cos(a), std::sin(a)} * radius;
}

const std::vector<BubbleColor>& BubbleColors() {
  // The order is a contract: these positions index GlyphShape's cases and FiveColorIndices, so a
  // reordered table needs both changed with it.
  static const std::vector<BubbleColor> colors = {
      {"blue", Hex(0x2f6fe8)},   {"cyan", Hex(0x1fd0d6)},   {"green", Hex(0x45c43a)}, {"red", Hex(0xe8323a)},
      {"purple", Hex(0x9a45e0)}, {"orange", Hex(0xff8a1c)}, {"yellow", Hex(0xffd21f)},
  };
  return colors;
}

const std::vector<int>& FiveColorIndices() {
  static const std::vector<int> five = {0, 2, 3, 4, 6};
  return five;
}

void DropShadow(Canvas& c, const Shape& s, Vec2 offset, float softness, float alpha) {
  c.FillSoft(s.Translated(offset), softness, Paint::Solid(Hex(0x1a2440, alpha)));
}

void ShadeBody(Canvas& c, const Shape& s, Color base, Vec2 light, float reach) {
  c.Fill(s, Paint::Radial(light, reach,
                          {{0.f, Shade(base, 0.5f)}, {0.3f, Shade(base, 0.12f)}, {0.68f, base}, {1.f, Shade(base, -0.45f)}}));
}

// Shrinking by half the width before outlining moves the stroke inward, so it darkens the body's
// own edge and does not widen the silhouette.
void Rim(Canvas& c, const Shape& s, Color base, float width) {
  c.Fill(s.Grow(-width * 0.5f).Outline(width), Paint::Solid(Shade(base, -0.55f).WithAlpha(0.85f)), Blend::Atop);
}

void GlossyBall(Canvas& c, Vec2 centre, float r, Color base, bool shadow) {
  Shape body = Shape::Circle(centre, r);
  if (shadow) DropShadow(c, body);
  ShadeBody(c, body, base, centre + Vec2{-0.32f * r, -0.36f * r}, 1.5f * r);
  // Light bounced back from below, on the side away from the light.
  Shape crescent = Shape::Circle(centre, r * 0.84f).Subtract(Shape::Circle(centre + Vec2{-0.14f * r, -0.16f * r}, r * 0.86f));
  c.FillSoft(crescent, r * 0.06f, Paint::Solid(Color(1, 1, 1, 0.28f)), Blend::Atop);
  // The rim scales with the ball but never drops below 2 pixels, the limit for radii under about
  // 44.
  Rim(c, body, base, std::max(2.f, r * 0.045f));
  Shape specular = Shape::Ellipse(centre + Vec2{-0.34f * r, -0.42f * r}, {0.3f * r, 0.15f * r}, -40.f);
  c.FillSoft(specular, r * 0.03f,
             Paint::Linear(centre + Vec2{-0.5f * r, -0.6f * r}, centre + Vec2{-0.2f * r, -0.2f * r},
                           {{0.f, Color(1, 1, 1, 0.95f)}, {1.f, Color(1, 1, 1, 0.35f)}}));
  c.Fill(Shape::Circle(centre + Vec2{-0.66f * r, -0.05f * r}, r * 0.065f), Paint::Solid(Color(1, 1, 1, 0.75f)));
}

void Gloss(Canvas& c, const Shape& s, Vec2 spot, float spotRadius, float alpha) {
  eng::RasterBounds b = s.Bounds();
  float h = (b.maxY - b.minY) * 0.42f;
  // Subtracting a copy moved down by h leaves a strip that follows the top contour. A shape 100
  // high gives h = 42, and the gradient fades to nothing over the same distance.
  Shape band = s.Grow(-3.f).Subtract(s.Translated({0, h}));
  c.FillSoft(band, 1.5f,
             Paint::Linear({0, b.minY}, {0, b.minY + h},
                           {{0.f, Color(1, 1, 1, 0.55f * alpha)}, {1.f, Color(1, 1, 1, 0.f)}}),
             Blend::Atop);
  // A radius of zero asks for the band alone, and spot is then ignored.
  if (spotRadius > 0) {
    c.FillSoft(Shape::Ellipse(spot, {spotRadius, spotRadius * 0.55f}, -40.f), spotRadius * 0.15f,
               Paint::Solid(Color(1, 1, 1, 0.9f * alpha)), Blend::Atop);
  }
}

namespace {

// Coordinates are multiples of s around o, with negative y pointing up. Index 6 reaches the star
// through default, as does any index outside 0 to 5.
Shape GlyphShape(int index, Vec2 o, float s) {
  switch (index) {
    case 0:  // drop
      return Shape::Circle(o + Vec2{0, 0.25f * s}, 0.55f * s)
          .Union(Shape::Polygon({o + Vec2{0, -0.95f * s}, o + Vec2{-0.5f * s, 0.05f * s}, o + Vec2{0.5f * s, 0.05f * s}}));
    case 1:  // ring
      return Shape::Circle(o, 0.62f * s).Outline(0.32f * s);
    case 2:  // leaf
      return Shape::Ellipse(o, {0.85f * s, 0.42f * s}, -45.f)
          .Subtract(Shape::Capsule(o + Vec2{-0.5f * s, 0.5f * s}, o + Vec2{0.45f * s, -0.45f * s}, 0.06f * s));
    case 3:  // heart
      return Shape::Circle(o + Vec2{-0.36f * s, -0.22f * s}, 0.42f * s)
          .Union(Shape::Circle(o + Vec2{0.36f * s, -0.22f * s}, 0.42f * s))
          .Union(Shape::Polygon({o + Vec2{-0.76f * s, -0.08f * s}, o + Vec2{0.76f * s, -0.08f * s}, o + Vec2{0, 0.85f * s}}));
    case 4:  // diamond
      return Shape::Polygon({o + Vec2{0, -0.9f * s}, o + Vec2{0.62f * s, 0}, o + Vec2{0, 0.9f * s}, o + Vec2{-0.62f * s, 0}});
    case 5:  // triangle
      return Shape::Polygon({o + Vec2{0, -0.8f * s}, o + Vec2{0.8f * s, 0.6f * s}, o + Vec2{-0.8f * s, 0.6f * s}}).Grow(-0.04f * s);
    default:  // star
      return Shape::Star(o, 5, 0.92f * s, 0.42f * s);
  }
}

}  // namespace

void ColorGlyph(Canvas& c, int colorIndex, Vec2 centre, float size, Color tint) {
  Shape g = GlyphShape(colorIndex, centre, size);
  c.FillSoft(g.Translated({1.f, 1.5f}), 1.2f, Paint::Solid(Shade(tint, -0.6f).WithAlpha(0.35f)));
  c.Fill(g, Paint::Linear(centre - Vec2{0, size}, centre + Vec2{0, size},
                          {{0.f, Color(1, 1, 1, 0.85f)}, {1.f, Shade(tint, 0.55f).WithAlpha(0.7f)}}));
}

void PlainBubble(Canvas& c, Vec2 at, float r, int colorIndex) {
  // The index is not checked here, so the caller must pass 0 to 6.
  const BubbleColor& bc = BubbleColors()[static_cast<size_t>(colorIndex)];
  GlossyBall(c, at, r, bc.base);
  ColorGlyph(c, colorIndex, at + Vec2{0.06f * r, 0.1f * r}, 0.34f * r, bc.base);
}

void BombBody(Canvas& c, Vec2 at, float r, Color base, int glyph) {
  Shape body = Shape::Circle(at, r);
  DropShadow(c, body);
  Color dark = Color::Lerp(Hex(0x2a2838), base, 0.45f);
  ShadeBody(c, body, dark, at + Vec2{-0.35f * r, -0.4f * r}, 1.5f * r);
  Rim(c, body, dark, 2.5f);
  // Band of the bubble's colour around the belly, so a bomb still reads as its colour.
  Shape band = body.Intersect(Shape::RoundedRect(at + Vec2{-r, 0.05f * r}, at + Vec2{r, 0.38f * r}, 0));
  c.Fill(band, Paint::Linear(at, at + Vec2{0, 0.4f * r}, {{0, Shade(base, 0.25f)}, {1, Shade(base, -0.2f)}}));
  // Fuse cap and fuse.
  Vec2 cap = Polar(at, r * 0.88f, -55.f);
  c.Fill(Shape::RoundedRect(cap - Vec2{0.2f * r, 0.16f * r}, cap + Vec2{0.2f * r, 0.16f * r}, 3.f),
         Paint::Linear(cap - Vec2{0, 0.2f * r}, cap + Vec2{0, 0.2f * r}, {{0, Hex(0xc9ccd6)}, {1, Hex(0x6a6e7e)}}));
  // The tip lies about 0.73r right of and 1.02r above the centre, so fuse and spark rise past the
  // body's circle and the canvas needs headroom beyond r.
  Vec2 tip = cap + Vec2{0.22f * r, -0.3f * r};
  c.Fill(Shape::Capsule(cap + Vec2{0, -0.1f * r}, tip, 0.05f * r), Paint::Solid(Hex(0xb48a52)));
  c.FillSoft(Shape::Circle(tip, 0.16f * r), 0.1f * r, Paint::Solid(Hex(0xffe070, 0.95f)), Blend::Add);
  c.Fill(Shape::Star(tip, 6, 0.2f * r, 0.07f * r), Paint::Solid(Hex(0xfff7c8)));
  c.FillSoft(Shape::Ellipse(at + Vec2{-0.38f * r, -0.4f * r}, {0.28f * r, 0.14f * r}, -40.f), 0.03f * r,
             Paint::Solid(Color(1, 1, 1, 0.8f)), Blend::Atop);
  if (glyph >= 0) ColorGlyph(c, glyph, at + Vec2{0.05f * r, 0.2f * r}, 0.17f * r, base);
}

std::vector<Vec2> TriangleDownCells() {
  // The thirds make the three offsets sum to zero, which puts the origin at the centroid of the
  // cells.
  return {{0, -ROW_PX * 2 / 3}, {-CELL_PX / 2, ROW_PX / 3}, {CELL_PX / 2, ROW_PX / 3}};
}

std::vector<Vec2> TriangleUpCells() {
  return {{0, ROW_PX * 2 / 3}, {-CELL_PX / 2, -ROW_PX / 3}, {CELL_PX / 2, -ROW_PX / 3}};
}

std::vector<Vec2> FlowerCells() {
  // Half a cell across and one row up is also 128 pixels from the centre, so all six neighbours
  // are equally far away.
  return {{0, 0},           {-CELL_PX / 2, -ROW_PX}, {CELL_PX / 2, -ROW_PX}, {-CELL_PX, 0},
          {CELL_PX, 0},     {-CELL_PX / 2, ROW_PX},  {CELL_PX / 2, ROW_PX}};
}

void RoundBadge(Canvas& c, Color base, Vec2 at, float radius) {
  // The layout is written for a radius of 40, and k scales it: a radius of 56 gives 1.4 and a face
  // of 47.6.
  const float k = radius / 40;
  Shape b = Shape::Circle(at, radius);
  DropShadow(c, b, {0, 4 * k}, 3 * k, 0.35f);
  c.Fill(b, Paint::Solid(Shade(base, 0.5f)));
  Shape inner = Shape::Circle(at, 34 * k);
  ShadeBody(c, inner, base, at - Vec2{12 * k, 14 * k}, 60 * k);
  Rim(c, b, base, 2.5f);
  Gloss(c, inner, at - Vec2{14 * k, 16 * k}, 7 * k, 0.8f);
}

}  // namespace artgen
