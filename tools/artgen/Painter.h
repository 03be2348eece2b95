#pragma once
// Shared drawing recipes of the art tool: the glossy look (light from the upper left, soft drop
// shadow, white specular highlight, darker rim), colour helpers and a seeded random source, so that
// every sprite family looks alike and every run writes the same pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/Raster.h"

namespace artgen {

using eng::Blend;
using eng::Canvas;
using eng::Color;
using eng::Paint;
using eng::Shape;
using eng::Vec2;

// Pixels per world unit of every grid cell sprite: a 128 px bubble sprite is one cell wide.
constexpr float CELL_PPU = 128.f;
constexpr float CELL_PX = 128.f;
constexpr float BUBBLE_RADIUS_PX = 59.f;
// Vertical distance between grid rows, in pixels of cell sprites (radius × √3 in world units).
constexpr float ROW_PX = CELL_PX * 0.8660254f;

// Deterministic random numbers (xorshift32): the same seed draws the same sequence everywhere.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t Next();
  float Range(float lo, float hi);  // uniform in [lo, hi)

 private:
  std::uint32_t state_;
};

Color Hex(std::uint32_t rgb, float alpha = 1);
// Towards white for k > 0, towards black for k < 0 (|k| ≤ 1); alpha is kept.
Color Shade(Color c, float k);
Color Hsv(float hueDeg, float sat, float val, float alpha = 1);
Vec2 Polar(Vec2 centre, float radius, float angleDeg);  // 0° = right, clockwise on screen (y down)

// The seven plain bubble colours in their kind order, with the names used in sprite names.
struct BubbleColor {
  std::string name;
  Color base;
};
const std::vector<BubbleColor>& BubbleColors();
// The five colours that have cloudy, honey and dust forms, as indices into BubbleColors().
const std::vector<int>& FiveColorIndices();

void DropShadow(Canvas& c, const Shape& s, Vec2 offset = {2, 3}, float softness = 3, float alpha = 0.32f);
// Body shading of any shape: a light spot towards `light`, `base` in the middle, a darker rim.
void ShadeBody(Canvas& c, const Shape& s, Color base, Vec2 light, float reach);
// The glossy bubble: shadow, shaded body, rim, reflected light low right, specular highlight upper left.
void GlossyBall(Canvas& c, Vec2 centre, float radius, Color base, bool shadow = true);
// Gloss of a non-round body: a soft white band along the top of the shape and a small specular spot.
void Gloss(Canvas& c, const Shape& s, Vec2 spot, float spotRadius, float alpha = 0.8f);
void Rim(Canvas& c, const Shape& s, Color base, float width = 2.5f);
// A round glossy badge of `base` for a white glyph: a light ring, a shaded face, a rim and a gloss spot, all in
// proportion to `radius` (the icons' badge is 40 across a 96-pixel canvas).
void RoundBadge(Canvas& c, Color base, Vec2 at = {48, 46}, float radius = 40);

// A small symbol that tells the plain colours apart without colour: index 0..6 in kind order.
void ColorGlyph(Canvas& c, int colorIndex, Vec2 centre, float size, Color tint);

// A plain colour bubble with its glyph.
void PlainBubble(Canvas& c, Vec2 at, float r, int colorIndex);

// A round bomb with a fuse; a band of `base` round its belly and, for glyph ≥ 0, that colour's glyph.
void BombBody(Canvas& c, Vec2 at, float r, Color base, int glyph);

// Centres of the cells of a multi-cell footprint, relative to the footprint centre, in pixels.
std::vector<Vec2> TriangleDownCells();  // main cell on top, two below
std::vector<Vec2> TriangleUpCells();    // two on top, main cell below
std::vector<Vec2> FlowerCells();        // centre and six neighbours

}  // namespace artgen
