// Play-field backgrounds (eight scenes, each with a night variant), the game-mode banners and the
// home screen. Backgrounds are drawn at half size; the game scales them to the screen.
#include <cmath>
#include <string>

#include "tools/artgen/AssetWriter.h"
#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

constexpr int BG_W = 270;
constexpr int BG_H = 480;
// The play field is 11 world units wide: the background spans it.
constexpr float BG_PPU = static_cast<float>(BG_W) / 11.f;

struct Scene {
  Color skyTop, skyBottom;
  Color hillFar, hillNear, ground;
  float hillHeight;   // 0..1 of the height where the near hills start
  int decoration;     // 0 trees, 1 flowers, 2 rocks, 3 palms, 4 snow caps, 5 mushrooms, 6 crystals, 7 candy
};

const Scene SCENES[8] = {
    {Hex(0x6ec8ff), Hex(0xdff6ff), Hex(0x8ad878), Hex(0x5cbf4a), Hex(0x3e9a36), 0.72f, 0},
    {Hex(0xffb0d0), Hex(0xfff0e0), Hex(0xb8e890), Hex(0x82d060), Hex(0x5aaa44), 0.74f, 1},
    {Hex(0xffc870), Hex(0xfff4d0), Hex(0xe8b070), Hex(0xd08a4a), Hex(0xa86a34), 0.70f, 2},
    {Hex(0x48d0e8), Hex(0xe8fff8), Hex(0x6ad8c0), Hex(0xf0dc9a), Hex(0xe0c070), 0.76f, 3},
    {Hex(0x8ab8f0), Hex(0xf0f8ff), Hex(0xc8dcf0), Hex(0xeaf4ff), Hex(0xb8d0ea), 0.70f, 4},
    {Hex(0xb89af0), Hex(0xf8e8ff), Hex(0x9ad0a0), Hex(0x6ab880), Hex(0x4a9a64), 0.73f, 5},
    {Hex(0x5a80e0), Hex(0xd8e8ff), Hex(0x9a8ae0), Hex(0x7a6ad0), Hex(0x5a4ab0), 0.71f, 6},
    {Hex(0xff9ac8), Hex(0xfff0f8), Hex(0xffc0e0), Hex(0xf090c0), Hex(0xd070a0), 0.74f, 7},
};

Scene Night(const Scene& s) {
  Scene n = s;
  n.skyTop = Color::Lerp(s.skyTop, Hex(0x0a0c30), 0.85f);
  n.skyBottom = Color::Lerp(s.skyBottom, Hex(0x3a2a70), 0.75f);
  n.hillFar = Color::Lerp(s.hillFar, Hex(0x1a2050), 0.7f);
  n.hillNear = Color::Lerp(s.hillNear, Hex(0x141840), 0.7f);
  n.ground = Color::Lerp(s.ground, Hex(0x0e1030), 0.72f);
  return n;
}

// A rolling hill line across the image: the region below y(x) = base + sum of waves.
Shape Hills(float base, float amp, float phase, float freq) {
  return Shape(
      [=](Vec2 p) {
        float y = base + amp * std::sin(p.x * freq + phase) + amp * 0.45f * std::sin(p.x * freq * 2.3f + phase * 1.7f);
        return (y - p.y) * 0.8f;  // scaled so the value stays below the true distance on slopes
      },
      {0, base - amp * 1.6f, static_cast<float>(BG_W), static_cast<float>(BG_H)});
}

void Cloud(Canvas& c, Vec2 at, float s, float alpha) {
  Shape puff = Shape::Circle(at + Vec2{-0.5f * s, 0.1f * s}, 0.38f * s)
                   .Union(Shape::Circle(at + Vec2{0, -0.15f * s}, 0.5f * s))
                   .Union(Shape::Circle(at + Vec2{0.55f * s, 0.12f * s}, 0.34f * s))
                   .Union(Shape::RoundedRect(at + Vec2{-0.85f * s, 0.05f * s}, at + Vec2{0.85f * s, 0.45f * s}, 0.2f * s));
  c.FillSoft(puff, 1.2f, Paint::Linear(at - Vec2{0, 0.6f * s}, at + Vec2{0, 0.45f * s},
                                       {{0, Color(1, 1, 1, alpha)}, {1, Hex(0xe0eaf8, alpha * 0.9f)}}));
}

void Decoration(Canvas& c, int kind, Vec2 at, float s, bool night, Rng& rng) {
  float dim = night ? 0.55f : 0.f;
  auto col = [&](std::uint32_t rgb) { return Shade(Hex(rgb), -dim); };
  switch (kind) {
    case 0: {
      c.Fill(Shape::RoundedRect(at + Vec2{-2.5f, -10}, at + Vec2{2.5f, 6}, 1.5f), Paint::Solid(col(0x8a5a30)));
      Shape crown = Shape::Circle(at + Vec2{0, -16}, 9 * s).Union(Shape::Circle(at + Vec2{-6, -10}, 6 * s)).Union(Shape::Circle(at + Vec2{6, -10}, 6 * s));
      c.Fill(crown, Paint::Radial(at + Vec2{-4, -22}, 18 * s, {{0, col(0x8ae070)}, {1, col(0x2e8a2c)}}));
      break;
    }
    case 1:
      for (int i = 0; i < 5; ++i) {
        Vec2 p = Polar(at, 3.5f * s, static_cast<float>(i) * 72.f);
        c.Fill(Shape::Circle(p, 2.6f * s), Paint::Solid(col(rng.Next() % 2 ? 0xff6aa0 : 0xffffff)));
      }
      c.Fill(Shape::Circle(at, 2 * s), Paint::Solid(col(0xffd030)));
      break;
    case 2:
      c.Fill(Shape::Ellipse(at, {12 * s, 7 * s}), Paint::Radial(at - Vec2{4, 4}, 14 * s, {{0, col(0xd8c0a0)}, {1, col(0x8a6a4a)}}));
      break;
    case 3: {
      c.Fill(Shape::Capsule(at, at + Vec2{4, -34 * s}, 2.2f), Paint::Solid(col(0x9a6a3a)));
      for (int i = 0; i < 5; ++i) {
        float a = -160.f + static_cast<float>(i) * 35.f;
        c.Fill(Shape::Ellipse(Polar(at + Vec2{4, -34 * s}, 10 * s, a), {11 * s, 3 * s}, a), Paint::Solid(col(0x3ab04a)));
      }
      break;
    }
    case 4:
      c.Fill(Shape::Polygon({at + Vec2{0, -22 * s}, at + Vec2{14 * s, 4}, at + Vec2{-14 * s, 4}}), Paint::Solid(col(0x4a8a6a)));
      c.Fill(Shape::Polygon({at + Vec2{0, -22 * s}, at + Vec2{6 * s, -10 * s}, at + Vec2{-6 * s, -10 * s}}), Paint::Solid(col(0xffffff)));
      break;
    case 5:
      c.Fill(Shape::RoundedRect(at + Vec2{-2.5f * s, -8 * s}, at + Vec2{2.5f * s, 2}, 1.5f), Paint::Solid(col(0xf6ead0)));
      c.Fill(Shape::Ellipse(at + Vec2{0, -8 * s}, {9 * s, 6 * s}).Subtract(Shape::RoundedRect(at + Vec2{-20, -7 * s}, at + Vec2{20, 20}, 0)),
             Paint::Solid(col(rng.Next() % 2 ? 0xe8402a : 0xa05ad0)));
      break;
    case 6:
      c.Fill(Shape::Polygon({at + Vec2{0, -20 * s}, at + Vec2{6 * s, -4 * s}, at + Vec2{3 * s, 4}, at + Vec2{-3 * s, 4}, at + Vec2{-6 * s, -4 * s}}),
             Paint::Linear(at - Vec2{0, 20 * s}, at, {{0, col(0xe8f0ff)}, {1, col(0x8a7af0)}}));
      break;
    default:
      c.Fill(Shape::Capsule(at, at + Vec2{0, -20 * s}, 1.5f), Paint::Solid(col(0xffffff)));
      c.Fill(Shape::Circle(at + Vec2{0, -24 * s}, 7 * s), Paint::Solid(col(rng.Next() % 2 ? 0xff5a9a : 0x6ad0ff)));
      c.Fill(Shape::Circle(at + Vec2{0, -24 * s}, 7 * s).Outline(2), Paint::Solid(Color(1, 1, 1, night ? 0.3f : 0.7f)));
      break;
  }
}

Canvas SceneCanvas(const Scene& s, int index, bool night) {
  Canvas c(BG_W, BG_H);
  const float w = static_cast<float>(BG_W), h = static_cast<float>(BG_H);
  Shape all = Shape::RoundedRect({0, 0}, {w, h}, 0);
  c.Fill(all, Paint::Linear({0, 0}, {0, h * s.hillHeight}, {{0, s.skyTop}, {1, s.skyBottom}}));
  Rng rng(1000u + static_cast<std::uint32_t>(index) * 7u + (night ? 3u : 0u));
  if (night) {
    for (int i = 0; i < 70; ++i) {
      Vec2 p{rng.Range(0, w), rng.Range(0, h * 0.62f)};
      float r = rng.Range(0.5f, 1.4f);
      c.Fill(Shape::Circle(p, r), Paint::Solid(Color(1, 1, 0.9f, rng.Range(0.5f, 1.f))));
    }
    for (int i = 0; i < 4; ++i) {
      Vec2 p{rng.Range(20, w - 20), rng.Range(20, h * 0.45f)};
      c.FillSoft(Shape::Circle(p, 3), 3, Paint::Solid(Color(1, 1, 1, 0.35f)), Blend::Add);
      c.Fill(Shape::Star(p, 4, 6, 1.2f), Paint::Solid(Color(1, 1, 0.9f)));
    }
    Vec2 moon{w * 0.78f, h * 0.12f};
    c.FillSoft(Shape::Circle(moon, 26), 14, Paint::Solid(Hex(0xfff6c0, 0.25f)), Blend::Add);
    c.Fill(Shape::Circle(moon, 17).Subtract(Shape::Circle(moon + Vec2{8, -5}, 14)), Paint::Solid(Hex(0xfff6c8)));
  } else {
    Vec2 sun{w * 0.2f, h * 0.1f};
    c.FillSoft(Shape::Circle(sun, 40), 24, Paint::Solid(Hex(0xfffbe0, 0.45f)), Blend::Add);
    c.Fill(Shape::Circle(sun, 20), Paint::Radial(sun, 20, {{0, Hex(0xffffff)}, {1, Hex(0xfff0a0)}}));
  }
  for (int i = 0; i < 5; ++i) {
    Vec2 p{rng.Range(-10, w + 10), rng.Range(h * 0.15f, h * 0.55f)};
    Cloud(c, p, rng.Range(18, 34), night ? 0.18f : rng.Range(0.55f, 0.85f));
  }
  float top = h * s.hillHeight;
  float phase = static_cast<float>(index) * 1.3f;
  c.Fill(Hills(top - 34, 16, phase, 0.018f), Paint::Linear({0, top - 60}, {0, h}, {{0, Shade(s.hillFar, 0.15f)}, {1, Shade(s.hillFar, -0.2f)}}));
  c.Fill(Hills(top - 6, 12, phase + 2.f, 0.026f), Paint::Linear({0, top - 20}, {0, h}, {{0, Shade(s.hillNear, 0.2f)}, {1, Shade(s.hillNear, -0.25f)}}));
  for (int i = 0; i < 7; ++i) {
    float x = 14 + static_cast<float>(i) * 40 + rng.Range(-8, 8);
    float y = top + 8 + 10 * std::sin(x * 0.026f + phase + 2.f) + rng.Range(0, 6);
    Decoration(c, s.decoration, {x, y}, rng.Range(0.9f, 1.2f), night, rng);
  }
  c.Fill(Hills(top + 48, 8, phase + 4.f, 0.03f), Paint::Linear({0, top + 40}, {0, h}, {{0, s.ground}, {1, Shade(s.ground, -0.35f)}}));
  // A gentle vignette keeps the bubbles in front.
  c.Fill(all, Paint::Radial({w / 2, h * 0.45f}, h * 0.75f, {{0.5f, Color(0, 0, 0, 0)}, {1, Color(0, 0, 0.1f, 0.22f)}}));
  return c;
}

// The level-select map's scenery: one picture per theme, stacked bottom to top in theme order and again from
// the first after the last. Each picture's bottom row is its own theme's edge colour and its top row the next
// theme's, so stacked pictures meet without a seam; everything drawn on it (hills, clouds, decorations) stays
// clear of both edges and fades out downward. Wider than the pages (4:3 of their height), so the scenery
// covers the screen on every portrait shape, tablets included.
constexpr int MAP_W = 540;
constexpr int MAP_H = 720;

Color MapEdge(int theme) {
  const Scene& s = SCENES[theme % 8];
  return Color::Lerp(Color::Lerp(s.hillNear, s.ground, 0.5f), s.skyBottom, 0.2f);
}

// A hill band: the region below the wave y(x), faded from `top` to clear over `depth` pixels below it.
void HillBand(Canvas& c, float base, float amp, float phase, float freq, float depth, Color top) {
  const float w = static_cast<float>(MAP_W);
  Shape wave(
      [=](Vec2 p) {
        const float y = base + amp * std::sin(p.x * freq + phase) + amp * 0.45f * std::sin(p.x * freq * 2.3f + phase * 1.7f);
        return (y - p.y) * 0.8f;
      },
      {0, base - amp * 1.6f, w, base + depth});
  Shape band = wave.Intersect(Shape::RoundedRect({-10, base - amp * 2}, {w + 10, base + depth}, 0));
  c.FillSoft(band, 2.5f, Paint::Linear({0, base - amp}, {0, base + depth},
                                       {{0, top}, {0.45f, Color(top.r, top.g, top.b, top.a * 0.6f)}, {1, Color(top.r, top.g, top.b, 0)}}));
}

Canvas MapScenery(int theme) {
  const Scene& s = SCENES[theme];
  Canvas c(MAP_W, MAP_H);
  const float w = static_cast<float>(MAP_W), h = static_cast<float>(MAP_H);
  // Image rows run down: row 0 is the top, meeting the next theme's picture.
  c.Fill(Shape::RoundedRect({-1, -1}, {w + 1, h + 1}, 0),
         Paint::Linear({0, 0}, {0, h}, {{0, MapEdge(theme + 1)}, {0.3f, Color::Lerp(MapEdge(theme + 1), s.skyBottom, 0.4f)},
                                        {0.7f, Color::Lerp(MapEdge(theme), s.hillFar, 0.3f)}, {1, MapEdge(theme)}}));
  Rng rng(5000u + static_cast<std::uint32_t>(theme) * 11u);
  for (int i = 0; i < 4; ++i) {
    const Vec2 p{rng.Range(40, w - 40), rng.Range(h * 0.14f, h * 0.34f)};
    Cloud(c, p, rng.Range(36, 60), rng.Range(0.35f, 0.6f));
  }
  const float phase = static_cast<float>(theme) * 1.7f;
  HillBand(c, h * 0.42f, 22, phase, 0.012f, h * 0.3f, Shade(s.hillFar, 0.1f));
  HillBand(c, h * 0.56f, 18, phase + 2.1f, 0.017f, h * 0.28f, Shade(s.hillNear, 0.05f));
  for (int i = 0; i < 9; ++i) {
    const float x = 30 + static_cast<float>(i) * (w - 60) / 8 + rng.Range(-14, 14);
    const float y = h * 0.56f + 18 * std::sin(x * 0.017f + phase + 2.1f) + rng.Range(14, 40);
    Decoration(c, s.decoration, {x, y}, rng.Range(1.7f, 2.2f), false, rng);
  }
  // A few flecks of the theme's colour on the lower ground, well above the picture's bottom edge.
  for (int i = 0; i < 14; ++i) {
    const Vec2 p{rng.Range(10, w - 10), rng.Range(h * 0.7f, h * 0.86f)};
    c.FillSoft(Shape::Ellipse(p, {rng.Range(6, 14), rng.Range(3, 6)}), 2, Paint::Solid(Shade(s.ground, 0.25f).WithAlpha(0.5f)));
  }
  return c;
}

void Ribbon(Canvas& c, Color base) {
  Color dark = Shade(base, -0.35f);
  for (float side : {-1.f, 1.f}) {
    float x0 = 256 + side * 170, x1 = 256 + side * 246;
    Shape tail = Shape::Polygon({{x0, 58}, {x1, 58}, {x1 - side * 22, 92}, {x1, 126}, {x0, 126}});
    DropShadow(c, tail, {0, 4}, 3, 0.3f);
    c.Fill(tail, Paint::Linear({0, 58}, {0, 126}, {{0, Shade(dark, 0.1f)}, {1, Shade(dark, -0.2f)}}));
    c.Fill(Shape::Polygon({{256 + side * 170, 118}, {256 + side * 196, 118}, {256 + side * 196, 134}}), Paint::Solid(Shade(base, -0.6f)));
  }
  Shape band = Shape::RoundedRect({66, 40}, {446, 118}, 14);
  DropShadow(c, band, {0, 5}, 4, 0.35f);
  c.Fill(band, Paint::Linear({0, 40}, {0, 118}, {{0, Shade(base, 0.3f)}, {0.5f, base}, {1, Shade(base, -0.25f)}}));
  c.Fill(band.Grow(-6).Outline(2.5f), Paint::Solid(Color(1, 1, 1, 0.55f)), Blend::Atop);
  Gloss(c, band, {0, 0}, 0, 0.7f);
}

void Emblem(Canvas& c, int mode) {
  Vec2 at{256, 80};
  Shape disc = Shape::Circle(at, 68);
  DropShadow(c, disc, {0, 5}, 4, 0.35f);
  c.Fill(disc, Paint::Solid(Hex(0xfff4d0)));
  Shape inner = Shape::Circle(at, 58);
  ShadeBody(c, inner, Hex(0x6ac8ff), at - Vec2{20, 24}, 110);
  Rim(c, disc, Hex(0xffc040), 4);
  switch (mode) {
    case 0:  // pop the top: bubbles under an upward arrow
      for (int i = -1; i <= 1; ++i) GlossyBall(c, at + Vec2{static_cast<float>(i) * 28, 22}, 14, BubbleColors()[static_cast<size_t>(i + 3)].base, false);
      c.Fill(Shape::Polygon({at + Vec2{0, -44}, at + Vec2{26, -14}, at + Vec2{10, -14}, at + Vec2{10, 4}, at + Vec2{-10, 4}, at + Vec2{-10, -14}, at + Vec2{-26, -14}}),
             Paint::Linear(at - Vec2{0, 44}, at, {{0, Hex(0xffffff)}, {1, Hex(0xffe080)}}));
      break;
    case 2: {  // drop the creatures: piglet bubbles and a down arrow
      Canvas part(128, 128);
      GlossyBall(part, {64, 64}, 40, Hex(0xffb0c8), false);
      c.Draw(part, static_cast<int>(at.x) - 64, static_cast<int>(at.y) - 74);
      c.Fill(Shape::Circle(at + Vec2{0, -10}, 22), Paint::Solid(Hex(0xffa8c0)));
      for (float side : {-1.f, 1.f}) c.Fill(Shape::Circle(at + Vec2{side * 8, -14}, 3.5f), Paint::Solid(Hex(0x1c1830)));
      c.Fill(Shape::Ellipse(at + Vec2{0, -4}, {9, 6}), Paint::Solid(Hex(0xff7fa0)));
      c.Fill(Shape::Polygon({at + Vec2{0, 50}, at + Vec2{20, 28}, at + Vec2{-20, 28}}), Paint::Solid(Hex(0xffffff)));
      break;
    }
    case 4: {  // free the nestlings: an egg with a cracked top and a chick face
      Shape egg = Shape::Ellipse(at + Vec2{0, 8}, {30, 38});
      c.Fill(egg, Paint::Radial(at - Vec2{10, 10}, 50, {{0, Hex(0xfffaf0)}, {1, Hex(0xe0d4c0)}}));
      c.Fill(Shape::Circle(at + Vec2{0, -14}, 22).Intersect(egg.Grow(2)), Paint::Solid(Hex(0xffd84a)));
      for (float side : {-1.f, 1.f}) c.Fill(Shape::Circle(at + Vec2{side * 8, -16}, 3.5f), Paint::Solid(Hex(0x1c1830)));
      c.Fill(Shape::Polygon({at + Vec2{-6, -8}, at + Vec2{6, -8}, at + Vec2{0, -1}}), Paint::Solid(Hex(0xff8a20)));
      break;
    }
    default: {  // creature in the middle: a piglet ringed by turning arrows
      c.Fill(Shape::Circle(at, 42).Outline(6), Paint::Solid(Color(1, 1, 1, 0.9f)));
      for (float a : {-30.f, 150.f}) {
        Vec2 p = Polar(at, 42, a);
        Vec2 dir = (Polar(at, 42, a + 10) - p).Normalized();
        Vec2 n{-dir.y, dir.x};
        c.Fill(Shape::Polygon({p + dir * 14, p + n * 12, p - n * 12}), Paint::Solid(Color(1, 1, 1)));
      }
      c.Fill(Shape::Circle(at, 24), Paint::Solid(Hex(0xffa8c0)));
      for (float side : {-1.f, 1.f}) c.Fill(Shape::Circle(at + Vec2{side * 9, -6}, 3.5f), Paint::Solid(Hex(0x1c1830)));
      c.Fill(Shape::Ellipse(at + Vec2{0, 6}, {10, 7}), Paint::Solid(Hex(0xff7fa0)));
      break;
    }
  }
  Gloss(c, inner, at - Vec2{24, 28}, 10, 0.6f);
}

}  // namespace

void DrawBackgrounds(AssetWriter& out) {
  for (int i = 0; i < 8; ++i) {
    out.Save("Background/" + std::to_string(i), SceneCanvas(SCENES[i], i, false), {0.5f, 0.5f}, BG_PPU);
    out.Save("Background/" + std::to_string(i) + "_1", SceneCanvas(Night(SCENES[i]), i, true), {0.5f, 0.5f}, BG_PPU);
  }
  for (int i = 0; i < 8; ++i) out.Save("Map/scenery_" + std::to_string(i), MapScenery(i), {0.5f, 0.5f}, BG_PPU);
  const int modes[4] = {0, 2, 4, 5};
  const Color ribbons[4] = {Hex(0xe8423a), Hex(0x3a8ae8), Hex(0x4cc43a), Hex(0x9a45e0)};
  for (int k = 0; k < 4; ++k) {
    Canvas c(512, 160);
    Ribbon(c, ribbons[k]);
    Emblem(c, modes[k]);
    out.Save("BulletTitle/" + std::to_string(modes[k]), c, {0.5f, 0.5f}, 100.f);
  }
  {
    Canvas c = SceneCanvas(SCENES[0], 0, false);
    // Sun rays from the top centre for the title screen.
    const float w = static_cast<float>(BG_W);
    Vec2 o{w / 2, -40};
    for (int k = 0; k < 12; ++k) {
      float a = 20.f + static_cast<float>(k) * 12.f;
      c.Fill(Shape::Polygon({o, Polar(o, 700, a - 3.5f), Polar(o, 700, a + 3.5f)}), Paint::Solid(Color(1, 1, 1, 0.12f)));
    }
    out.Save("Home/title_bg", c, {0.5f, 0.5f}, BG_PPU);
  }
  {
    // A cluster of bubbles around a blank plaque: the game writes the title on the plaque.
    Canvas c(512, 256);
    Shape plaque = Shape::RoundedRect({56, 88}, {456, 196}, 40);
    const Vec2 spots[] = {{70, 84}, {130, 56}, {196, 44}, {262, 38}, {326, 46}, {390, 58}, {446, 86}, {470, 170}, {44, 176}};
    for (size_t i = 0; i < std::size(spots); ++i)
      GlossyBall(c, spots[i], 34.f - static_cast<float>(i % 3) * 4, BubbleColors()[i % 7].base);
    DropShadow(c, plaque, {0, 6}, 5, 0.4f);
    c.Fill(plaque, Paint::Linear({0, 88}, {0, 196}, {{0, Hex(0xffe070)}, {1, Hex(0xff9a20)}}));
    c.Fill(plaque.Grow(-8), Paint::Linear({0, 96}, {0, 188}, {{0, Hex(0xff7a3a)}, {1, Hex(0xe8423a)}}));
    c.Fill(plaque.Outline(3).Intersect(plaque), Paint::Solid(Hex(0x9a3a10)), Blend::Atop);
    Gloss(c, plaque.Grow(-8), {100, 108}, 10, 0.8f);
    for (int k = 0; k < 3; ++k) c.Fill(Shape::Star({150.f + static_cast<float>(k) * 106, 222}, 5, 14, 6), Paint::Solid(Hex(0xffd21f)));
    out.Save("Home/logo", c, {0.5f, 0.5f}, 100.f);
  }
  // Drifting clouds for the cloud layers of the scenes: three single clouds, and a band that tiles across
  // (every cloud that crosses an edge is drawn again on the other side).
  for (int k = 0; k < 3; ++k) {
    Canvas c(200, 110);
    Rng rng(77u + static_cast<std::uint32_t>(k));
    Cloud(c, {100, 62}, 88.f - static_cast<float>(k) * 10, 0.9f);
    if (k != 1) Cloud(c, {100 + rng.Range(-30, 30), 70}, 50, 0.8f);
    out.Save("Background/cloud_" + std::to_string(k), c, {0.5f, 0.5f}, 40.f);
  }
  {
    constexpr int BAND_W = 512, BAND_H = 128;
    Canvas c(BAND_W, BAND_H);
    Rng rng(4242u);
    for (int i = 0; i < 7; ++i) {
      const Vec2 p{rng.Range(0, static_cast<float>(BAND_W)), rng.Range(48, 88)};
      const float size = rng.Range(30, 52), alpha = rng.Range(0.45f, 0.75f);
      for (float shift : {-static_cast<float>(BAND_W), 0.f, static_cast<float>(BAND_W)}) Cloud(c, p + Vec2{shift, 0}, size, alpha);
    }
    out.Save("Background/sky_band", c, {0.5f, 0.5f}, 40.f);
  }
  {
    // The title screen's soft light behind the Play button and the sparkle that turns on the logo.
    Canvas glow(256, 128);
    glow.FillSoft(Shape::Ellipse({128, 64}, {96, 40}), 26, Paint::Solid(Hex(0xfff8d0, 0.9f)), Blend::Add);
    out.Save("Home/light", glow, {0.5f, 0.5f}, 100.f);
    Canvas star(64, 64);
    star.FillSoft(Shape::Circle({32, 32}, 10), 8, Paint::Solid(Hex(0xffffff, 0.6f)), Blend::Add);
    star.Fill(Shape::Star({32, 32}, 4, 28, 5), Paint::Solid(Hex(0xfffbe8)));
    out.Save("Home/sparkle", star, {0.5f, 0.5f}, 100.f);
  }
}

}  // namespace artgen
