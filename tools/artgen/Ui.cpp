// Launcher, the two launcher characters (as separate body parts), interface elements and particles.
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/AssetWriter.h"
#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

// Passed to each Save call as the pixels per unit: the 160-pixel aim ring comes out 1.6 units
// across.
constexpr float UI_PPU = 100.f;

// A glossy rounded panel with a thick light border: 9-slice friendly (corners within 32 px).
void Panel(Canvas& c, Vec2 min, Vec2 max, float radius, Color base, Color border) {
  // The border is not stroked: the whole outer shape is filled with the border colour and a copy
  // shrunk by 7 pixels is filled over it, so what stays visible is a 7-pixel frame. Gradients run
  // from min.y to max.y, so light and dark ends follow the panel's height.
  Shape outer = Shape::RoundedRect(min, max, radius);
  DropShadow(c, outer, {0, 5}, 4, 0.35f);
  c.Fill(outer, Paint::Linear({0, min.y}, {0, max.y}, {{0, Shade(border, 0.3f)}, {1, Shade(border, -0.25f)}}));
  Shape inner = outer.Grow(-7);
  c.Fill(inner, Paint::Linear({0, min.y}, {0, max.y}, {{0, Shade(base, 0.25f)}, {0.5f, base}, {1, Shade(base, -0.3f)}}));
  // Intersecting with the outer shape trims the part of the line that would fall outside the
  // panel, over its shadow.
  c.Fill(outer.Outline(2.5f).Intersect(outer), Paint::Solid(Shade(border, -0.55f)), Blend::Atop);
  // Subtracting a copy moved down by 42% of the height leaves gloss only along the upper part,
  // following the rounded corners.
  Shape band = inner.Grow(-4).Subtract(inner.Translated({0, (max.y - min.y) * 0.42f}));
  c.FillSoft(band, 1.5f, Paint::Linear({0, min.y}, {0, min.y + (max.y - min.y) * 0.45f},
                                       {{0, Color(1, 1, 1, 0.55f)}, {1, Color(1, 1, 1, 0.05f)}}), Blend::Atop);
}

void Button(AssetWriter& out, const std::string& name, Color base) {
  Canvas c(256, 96);
  // The panel ends at 86 of 96 pixels, which leaves room below for its shadow, moved down by 5 and
  // softened by 4.
  Panel(c, {6, 4}, {250, 86}, 30, base, Shade(base, 0.55f));
  out.Save(name, c, {0.5f, 0.5f}, UI_PPU);
}

// RoundBadge's default centre and radius are made for this size: they cover 8 to 88 across and 6
// to 86 down.
Canvas Icon() { return Canvas(96, 96); }

// The gradient is fixed to canvas rows 20 to 76 and does not follow the shape, so symbols on
// different badges share the same light. A symbol on a canvas of another size would need other
// rows.
void WhiteSymbol(Canvas& c, const Shape& s) {
  c.FillSoft(s.Translated({0, 2.5f}), 1.5f, Paint::Solid(Color(0, 0, 0, 0.3f)));
  c.Fill(s, Paint::Linear({0, 20}, {0, 76}, {{0, Color(1, 1, 1)}, {1, Hex(0xdde6f2)}}));
}

Shape Speaker(Vec2 at) {
  // The points trace the small box at the back and then the cone opening to the right. The two
  // growths do not cancel: the shape ends one pixel larger than its points, with softened corners.
  return Shape::Polygon({at + Vec2{-18, -8}, at + Vec2{-8, -8}, at + Vec2{4, -20}, at + Vec2{4, 20}, at + Vec2{-8, 8}, at + Vec2{-18, 8}}).Grow(-1).Grow(2);
}

Shape Note(Vec2 at) {
  // Two tilted heads, a stem at the right side of each, and a slanted beam across the stem tops.
  // The beam overlaps both stems, so the union is one piece and casts one shadow.
  return Shape::Ellipse(at + Vec2{-10, 14}, {9, 7}, -20)
      .Union(Shape::Ellipse(at + Vec2{14, 8}, {9, 7}, -20))
      .Union(Shape::Capsule(at + Vec2{-2, 14}, at + Vec2{-2, -18}, 3))
      .Union(Shape::Capsule(at + Vec2{22, 8}, at + Vec2{22, -24}, 3))
      .Union(Shape::Polygon({at + Vec2{-5, -22}, at + Vec2{25, -28}, at + Vec2{25, -18}, at + Vec2{-5, -12}}));
}

Shape Slash(Vec2 at) { return Shape::Capsule(at + Vec2{-24, -24}, at + Vec2{24, 24}, 4.5f); }

// The launcher characters: a round friendly creature whose arms hold the loaded bubble.
struct CharacterLook {
  // DrawUi fills this struct by position, so the order of the fields must match its two
  // initialisers.
  Color fur, belly, ear, nose;
  bool pointedEars;
};

// Body, arm and head go to separate images named from the prefix, each with a pivot of its own, so
// they can be placed and turned apart from one another. There is one arm image per character.
// Light, rim and gloss come from the same recipes in all three, which keeps the parts matching
// when put together.
void CharacterParts(AssetWriter& out, const std::string& prefix, const CharacterLook& look) {
  {
    Canvas c(192, 160);
    Shape body = Shape::Ellipse({96, 92}, {78, 62});
    Shape feet = Shape::Ellipse({56, 146}, {26, 11}).Union(Shape::Ellipse({136, 146}, {26, 11}));
    // The shadow is cast once for body and feet together. The feet are painted next and the body
    // over them, so only their lower parts stick out.
    DropShadow(c, body.Union(feet), {2, 4}, 4, 0.35f);
    ShadeBody(c, feet, Shade(look.fur, -0.15f), {50, 138}, 60);
    ShadeBody(c, body, look.fur, {66, 56}, 170);
    c.Fill(Shape::Ellipse({96, 104}, {48, 40}), Paint::Radial({86, 90}, 70, {{0, Shade(look.belly, 0.3f)}, {1, look.belly}}), Blend::Atop);
    Rim(c, body, look.fur, 3);
    Gloss(c, body, {58, 58}, 10, 0.6f);
    out.Save(prefix + "_body", c, {0.5f, 0.55f}, UI_PPU);
  }
  {
    // The pivot is the shoulder at the top; the mitten at the bottom holds the bubble.
    Canvas c(64, 112);
    // The arm starts at y = 18, and the pivot passed to Save is 18 / 112 of the height, so
    // rotation happens about the shoulder. Moving the shoulder or resizing the canvas means
    // changing that fraction too.
    Shape arm = Shape::Capsule({32, 18}, {32, 80}, 15);
    Shape paw = Shape::Circle({32, 88}, 20);
    DropShadow(c, arm.Union(paw), {2, 3}, 3, 0.3f);
    ShadeBody(c, arm, look.fur, {24, 20}, 90);
    ShadeBody(c, paw, look.belly, {24, 80}, 40);
    Rim(c, arm.Union(paw), look.fur, 2.5f);
    Gloss(c, arm, {26, 26}, 4, 0.5f);
    out.Save(prefix + "_arm", c, {0.5f, 18.f / 112.f}, UI_PPU);
  }
  {
    Canvas c(176, 160);
    Vec2 at{88, 90};
    // The factor side mirrors each horizontal offset: 52 gives an ear at x = 36 and one at x =
    // 140. Ears come before the head, which then covers their inner ends and drops its shadow on
    // them.
    for (float side : {-1.f, 1.f}) {
      Shape ear = look.pointedEars
                      ? Shape::Polygon({at + Vec2{side * 30, -48}, at + Vec2{side * 70, -82}, at + Vec2{side * 66, -24}}).Grow(-3).Grow(6)
                      : Shape::Circle(at + Vec2{side * 52, -50}, 22);
      c.Fill(ear, Paint::Solid(Shade(look.fur, -0.1f)));
      c.Fill(ear.Grow(-8), Paint::Solid(look.ear));
      Rim(c, ear, look.fur, 2.5f);
    }
    Shape head = Shape::Ellipse(at, {74, 62});
    DropShadow(c, head, {2, 4}, 4, 0.3f);
    ShadeBody(c, head, look.fur, at - Vec2{26, 30}, 150);
    c.Fill(Shape::Ellipse(at + Vec2{0, 24}, {40, 26}), Paint::Solid(look.belly), Blend::Atop);
    for (float side : {-1.f, 1.f}) {
      Vec2 eye = at + Vec2{side * 26, -6};
      c.Fill(Shape::Ellipse(eye, {14, 17}), Paint::Solid(Color(1, 1, 1)));
      // The pupil moves outward by side * 2, so it is mirrored, while the glint below keeps the
      // same offset of (-2, -2) in both eyes because the light comes from the upper left for both.
      c.Fill(Shape::Circle(eye + Vec2{side * 2, 3}, 9), Paint::Solid(Hex(0x1c1830)));
      c.Fill(Shape::Circle(eye + Vec2{-2, -2}, 3.5f), Paint::Solid(Color(1, 1, 1)));
      c.FillSoft(Shape::Ellipse(at + Vec2{side * 46, 20}, {11, 7}), 3, Paint::Solid(Hex(0xff6f8f, 0.55f)));
    }
    c.Fill(Shape::Ellipse(at + Vec2{0, 14}, {9, 6}), Paint::Solid(look.nose));
    // A circle of 13 loses everything within a circle of 14 centred 6 pixels higher. What stays is
    // a crescent open to the top, 5 pixels thick in the middle: 20 + 13 against 14 + 14.
    Shape smile = Shape::Circle(at + Vec2{0, 20}, 13).Subtract(Shape::Circle(at + Vec2{0, 14}, 14));
    c.Fill(smile, Paint::Solid(Hex(0x3a1a28)));
    Rim(c, head, look.fur, 3);
    Gloss(c, head, at - Vec2{36, 34}, 9, 0.6f);
    // The pivot matches the head's centre at (88, 90), so a tilt turns the head in place.
    out.Save(prefix + "_head", c, {0.5f, 90.f / 160.f}, UI_PPU);
  }
}

}  // namespace

// Each block or loop pass draws on a canvas of its own and saves it before the next begins, so no
// pixels carry over between sprites. Names passed to Save identify the pictures, and a renamed one
// must be changed wherever it is looked up.
void DrawUi(AssetWriter& out) {
  {
    Canvas c(32, 32);
    c.FillSoft(Shape::Circle({16, 16}, 10), 5, Paint::Solid(Color(1, 1, 1, 0.35f)));
    c.Fill(Shape::Circle({16, 16}, 8), Paint::Radial({13, 13}, 11, {{0, Color(1, 1, 1)}, {1, Hex(0xdfe8f4)}}));
    out.Save("aim_dot", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c(256, 128);
    Shape base = Shape::Ellipse({128, 92}, {116, 30});
    Shape ring = Shape::Ellipse({128, 72}, {74, 30}).Outline(14);
    DropShadow(c, base, {0, 6}, 6, 0.4f);
    ShadeBody(c, base, Hex(0x7a5ac8), {80, 70}, 220);
    Rim(c, base, Hex(0x7a5ac8), 3);
    // Only the half of the ring below y = 72 is kept, the part nearer the viewer. The dark dish is
    // painted afterwards and covers its inner edge, so the ring reads as a lip around an opening.
    c.Fill(ring.Intersect(Shape::RoundedRect({0, 72}, {256, 128}, 0)), Paint::Solid(Hex(0xffd24a)));
    c.Fill(Shape::Ellipse({128, 76}, {62, 20}), Paint::Radial({128, 76}, 64, {{0, Hex(0x3a2a70)}, {1, Hex(0x5a44a0)}}));
    Gloss(c, base, {70, 78}, 10, 0.6f);
    // Five studs sit 40 pixels apart, from x = 48 to x = 208, symmetric about the middle at 128.
    // The one in the middle is 4 pixels higher.
    for (int k = 0; k < 5; ++k)
      c.Fill(Shape::Circle({48.f + static_cast<float>(k) * 40, 104.f - (k == 2 ? 4.f : 0.f)}, 5), Paint::Solid(Hex(0xfff0a0)));
    // The vertical pivot is the centre of the dark dish at y = 76, not the centre of the image.
    out.Save("launcher_base", c, {0.5f, 76.f / 128.f}, UI_PPU);
  }
  {
    Canvas c(128, 128);
    Vec2 at{64, 64};
    Shape ring = Shape::Circle(at, 52).Outline(10);
    DropShadow(c, ring, {1, 3}, 3, 0.3f);
    c.Fill(ring, Paint::Linear({0, 10}, {0, 118}, {{0, Hex(0xffffff, 0.95f)}, {1, Hex(0xb8d4f0, 0.95f)}}));
    // The two angles are half a turn apart, so the arrowheads sit opposite each other and both
    // point clockwise.
    for (float a : {-60.f, 120.f}) {
      Vec2 p = Polar(at, 52, a);
      // The direction comes from the chord to a point 10 degrees further on, which is within 5
      // degrees of the true tangent. It must be normalised so that the arrowhead's length of 16
      // and half width of 13 are real pixels.
      Vec2 dir = (Polar(at, 52, a + 10) - p).Normalized();
      Vec2 n{-dir.y, dir.x};
      c.Fill(Shape::Polygon({p + dir * 16, p + n * 13, p - n * 13}), Paint::Solid(Hex(0xffd24a)));
    }
    out.Save("swap_circle", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    // The aim booster's sight around the loaded bubble: a soft glow, four gold arcs with gaps (so a slow
    // turn of the ring reads) and four ticks pointing in at the bubble. 1.6 units across, the bubble 0.92.
    Canvas c(160, 160);
    Vec2 at{80, 80};
    c.FillSoft(Shape::Circle(at, 64).Outline(10), 6, Paint::Solid(Hex(0x9ae8ff, 0.55f)));
    // Each wedge spans 60 degrees in steps of 10: k = 0 covers 15 to 75 and k = 1 covers 105 to
    // 165. That leaves gaps of 30 degrees centred on 0, 90, 180 and 270, where the ticks go. The
    // radius of 100 lies well beyond the ring, so the straight sides between points do not cut
    // into it.
    auto wedge = [at](int k) {
      const float from = 15.f + 90.f * static_cast<float>(k);
      std::vector<Vec2> points{at};
      for (int s = 0; s <= 6; ++s) points.push_back(Polar(at, 100, from + 10.f * static_cast<float>(s)));
      return Shape::Polygon(points);
    };
    Shape arcs = wedge(0).Union(wedge(1)).Union(wedge(2)).Union(wedge(3));
    Shape ring = Shape::Circle(at, 62).Outline(7).Intersect(arcs);
    DropShadow(c, ring, {1, 2}, 2, 0.35f);
    c.Fill(ring, Paint::Linear({0, 16}, {0, 144}, {{0, Hex(0xfff4b0)}, {1, Hex(0xffb020)}}));
    for (float a : {0.f, 90.f, 180.f, 270.f}) {
      // The tip is nearer the centre than the two base points, so each tick points inward. At
      // radius 70, seven degrees to either side make a base about 17 pixels wide.
      Vec2 tip = Polar(at, 52, a);
      Vec2 out0 = Polar(at, 70, a - 7);
      Vec2 out1 = Polar(at, 70, a + 7);
      Shape tick = Shape::Polygon({tip, out0, out1});
      c.Fill(tick, Paint::Solid(Hex(0xffffff, 0.95f)));
      c.Fill(tick.Outline(1.5f), Paint::Solid(Hex(0xd08a10)));
    }
    out.Save("aim_ring", c, {0.5f, 0.5f}, UI_PPU);
  }
  // The last value picks the ear shape: the first character has pointed ears, the second round
  // ones.
  CharacterParts(out, "char0", {Hex(0xff9a3c), Hex(0xfff0d8), Hex(0xffc8d0), Hex(0x5a2a20), true});
  CharacterParts(out, "char1", {Hex(0x4ab8e8), Hex(0xeaf8ff), Hex(0xffd0e0), Hex(0x2a3a6a), false});

  Button(out, "ui_button_green", Hex(0x4cc43a));
  Button(out, "ui_button_blue", Hex(0x3a8ae8));
  Button(out, "ui_button_red", Hex(0xe8423a));
  {
    Canvas c(256, 256);
    Panel(c, {6, 6}, {250, 248}, 36, Hex(0xfff4dc), Hex(0xffb84a));
    out.Save("ui_panel", c, {0.5f, 0.5f}, UI_PPU);
  }
  for (int full = 0; full < 2; ++full) {
    Canvas c = Icon();
    // Both states share this outline, canvas and pivot, so a filled star covers an empty one
    // exactly.
    Shape star = Shape::Star({48, 50}, 5, 42, 19).Grow(-4).Grow(4);
    DropShadow(c, star, {0, 3}, 3, 0.35f);
    if (full) {
      ShadeBody(c, star, Hex(0xffc81e), {36, 30}, 70);
      Rim(c, star, Hex(0xe89a00), 3);
      Gloss(c, star, {36, 32}, 6, 0.9f);
    } else {
      c.Fill(star, Paint::Solid(Hex(0x5a6478, 0.85f)));
      // A second, smaller and darker fill leaves a 5-pixel lighter edge, which makes the empty
      // star look like a socket.
      c.Fill(star.Grow(-5), Paint::Solid(Hex(0x38404f, 0.9f)));
    }
    out.Save(full ? "ui_star_full" : "ui_star_empty", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c = Icon();
    // Two circles form the lobes and the triangle the point. Its top side at y = 46 lies within
    // both circles' height, so the pieces join without a gap.
    Shape heart = Shape::Circle({34, 38}, 20).Union(Shape::Circle({62, 38}, 20)).Union(Shape::Polygon({{16, 46}, {80, 46}, {48, 84}})).Grow(-2).Grow(2);
    DropShadow(c, heart, {0, 3}, 3, 0.35f);
    ShadeBody(c, heart, Hex(0xff3a5a), {32, 28}, 80);
    Rim(c, heart, Hex(0xff3a5a), 3);
    Gloss(c, heart, {32, 30}, 7, 0.9f);
    out.Save("ui_heart", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    // The hint hand: a fist with the index finger out, tilted so that the fingertip (near the top-left
    // corner, at about (0.3, 0.1) of the image) points up and to the left, at the control it recommends.
    Canvas c(128, 128);
    const Vec2 pivot{64, 70};
    const float turn = -28.f * 3.14159265f / 180.f;
    // Turns a point about the pivot, so the hand below can be written upright and tilted as a
    // whole. With y pointing down, -28 degrees is counter-clockwise on screen: the fingertip's
    // (58, 18) moves to about (34, 27). Each coordinate of the hand has to pass through here, or
    // that part stays upright.
    auto R = [&](Vec2 p) {
      const Vec2 d = p - pivot;
      return pivot + Vec2{d.x * std::cos(turn) - d.y * std::sin(turn), d.x * std::sin(turn) + d.y * std::cos(turn)};
    };
    // a and b are opposite corners of an upright rectangle. All four corners are turned one by
    // one, since turning only two and boxing them would lose the tilt. Shrinking and growing by
    // the same amount rounds the corners.
    auto Quad = [&](Vec2 a, Vec2 b, float round) {
      return Shape::Polygon({R(a), R({b.x, a.y}), R(b), R({a.x, b.y})}).Grow(-round).Grow(round);
    };
    const Color skin = Hex(0xffcf9e);
    const Color line = Hex(0x9a5a32);
    Shape finger = Shape::Capsule(R({58, 18}), R({58, 64}), 10);
    Shape thumb = Shape::Capsule(R({44, 90}), R({30, 70}), 9);
    Shape palm = Quad({44, 56}, {94, 104}, 14);
    // The cuff starts at y = 100 and the palm ends at 104, so they overlap. The hand is painted
    // after the cuff and hides the joint.
    Shape cuff = Quad({46, 100}, {96, 122}, 5);
    Shape hand = finger.Union(thumb).Union(palm);
    DropShadow(c, hand.Union(cuff), {2, 4}, 3, 0.35f);
    ShadeBody(c, cuff, Hex(0x3a8ae8), R({56, 104}), 60);
    Rim(c, cuff, Hex(0x3a8ae8), 2.5f);
    ShadeBody(c, hand, skin, R({50, 30}), 110);
    // Creases are cut to the palm so that they cannot stick out past its edge, and they come after
    // the hand's shading, which would cover them.
    for (float y : {72.f, 88.f}) c.Fill(Shape::Capsule(R({70, y}), R({92, y}), 1.6f).Intersect(palm), Paint::Solid(Shade(line, 0.2f)), Blend::Atop);
    c.Fill(Shape::Capsule(R({50, 66}), R({66, 66}), 1.4f).Intersect(finger), Paint::Solid(Shade(line, 0.3f)), Blend::Atop);
    // R moves only the centre of the ellipse, so the nail needs its own angle of -28, equal to the
    // turn above.
    c.Fill(Shape::Ellipse(R({58, 23}), {5, 4}, -28).Intersect(finger), Paint::Solid(Hex(0xffeedd, 0.9f)), Blend::Atop);
    Rim(c, hand, line, 3);
    Gloss(c, finger, R({54, 26}), 4, 0.6f);
    out.Save("ui_finger", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c = Icon();
    Shape coin = Shape::Circle({48, 48}, 40);
    DropShadow(c, coin, {0, 3}, 3, 0.35f);
    ShadeBody(c, coin, Hex(0xffc020), {34, 32}, 80);
    // The inner ring and the star go on after the shading and before the gloss, so the highlight
    // lies over them as on one surface.
    c.Fill(Shape::Circle({48, 48}, 29).Outline(4), Paint::Solid(Hex(0xd88a00)), Blend::Atop);
    c.Fill(Shape::Star({48, 49}, 5, 18, 8), Paint::Solid(Hex(0xfff0a0)), Blend::Atop);
    Rim(c, coin, Hex(0xffc020), 3);
    Gloss(c, coin, {32, 30}, 7, 0.9f);
    out.Save("ui_coin", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c = Icon();
    RoundBadge(c, Hex(0x3a8ae8));
    // The bars are 10 wide with a gap of 8, and together they centre on (48, 46), the middle of
    // the badge.
    WhiteSymbol(c, Shape::RoundedRect({34, 28}, {44, 64}, 3).Union(Shape::RoundedRect({52, 28}, {62, 64}, 3)));
    out.Save("ui_pause", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c = Icon();
    RoundBadge(c, Hex(0xe8423a));
    WhiteSymbol(c, Shape::Capsule({34, 32}, {62, 60}, 5.5f).Union(Shape::Capsule({62, 32}, {34, 60}, 5.5f)));
    out.Save("ui_close", c, {0.5f, 0.5f}, UI_PPU);
  }
  for (int on = 0; on < 2; ++on) {
    Canvas c = Icon();
    RoundBadge(c, on ? Hex(0x4cc43a) : Hex(0x8a94a8));
    Vec2 at{44, 46};
    Shape sym = Speaker(at);
    if (on) {
      // The sound waves are full rings around a point in front of the speaker, each cut by a
      // rectangle that keeps only its right side. The larger ring starts further right, so the two
      // arcs stay apart.
      sym = sym.Union(Shape::Circle(at + Vec2{8, 0}, 14).Outline(4).Intersect(Shape::RoundedRect(at + Vec2{12, -20}, at + Vec2{40, 20}, 0)))
                .Union(Shape::Circle(at + Vec2{8, 0}, 24).Outline(4).Intersect(Shape::RoundedRect(at + Vec2{18, -26}, at + Vec2{44, 26}, 0)));
    } else {
      // The slash is centred on the badge at (48, 46) and not on the speaker, which sits 4 pixels
      // to the left to make room for the waves.
      sym = sym.Union(Slash({48, 46}));
    }
    WhiteSymbol(c, sym);
    out.Save(on ? "ui_sound_on" : "ui_sound_off", c, {0.5f, 0.5f}, UI_PPU);
  }
  for (int on = 0; on < 2; ++on) {
    Canvas c = Icon();
    RoundBadge(c, on ? Hex(0x4cc43a) : Hex(0x8a94a8));
    Shape sym = Note({44, 48});
    // Joining the slash before WhiteSymbol gives note and slash one shadow and one gradient.
    if (!on) sym = sym.Union(Slash({48, 46}));
    WhiteSymbol(c, sym);
    out.Save(on ? "ui_music_on" : "ui_music_off", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c(256, 48);
    Shape bar = Shape::RoundedRect({4, 4}, {252, 42}, 19);
    DropShadow(c, bar, {0, 2}, 2, 0.3f);
    c.Fill(bar, Paint::Solid(Hex(0x2a2c48, 0.85f)));
    c.Fill(bar.Grow(-3), Paint::Linear({0, 6}, {0, 40}, {{0, Hex(0x12142a)}, {1, Hex(0x3a3e60)}}));
    out.Save("ui_bar_bg", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    // The map's top bar: a band across the screen's top with rounded lower corners and a light lower rim,
    // 9-slice friendly (corners within 48 px); its top edge runs off the image so it can reach into a notch.
    Canvas c(256, 128);
    // The rectangle starts at y = -60 with a corner radius of 40, so its upper corners end at y =
    // -20, above the image. Inside the picture the sides run straight to the top edge, and only
    // the lower corners are round.
    Shape band = Shape::RoundedRect({4, -60}, {252, 112}, 40);
    DropShadow(c, band, {0, 5}, 5, 0.4f);
    c.Fill(band, Paint::Linear({0, 0}, {0, 112}, {{0, Hex(0x2e5aa8)}, {0.7f, Hex(0x3d74c8)}, {1, Hex(0x2a4c90)}}));
    c.Fill(band.Outline(3).Intersect(band), Paint::Solid(Hex(0x9ad0ff, 0.9f)), Blend::Atop);
    c.Fill(band.Grow(-9).Outline(1.5f), Paint::Solid(Color(1, 1, 1, 0.25f)), Blend::Atop);
    out.Save("ui_top_bar", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c(256, 48);
    // The fill lies 3 pixels inside the background bar on each side, which leaves that bar visible
    // as a frame. Its radius of 16 is half the height of 32, so the ends are half circles.
    Shape bar = Shape::RoundedRect({7, 7}, {249, 39}, 16);
    c.Fill(bar, Paint::Linear({0, 7}, {0, 39}, {{0, Hex(0xfff080)}, {0.5f, Hex(0xffc020)}, {1, Hex(0xe88a00)}}));
    // The spot radius of zero leaves out the highlight spot, so the given position has no effect.
    Gloss(c, bar, {0, 0}, 0, 0.9f);
    out.Save("ui_bar_fill", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c = Icon();
    // The outline is a closed loop; cutting it at y = 48 opens the bottom. The body starts at y =
    // 42 and is painted later, so it hides the cut ends.
    Shape shackle = Shape::RoundedRect({28, 10}, {68, 60}, 20).Outline(9).Intersect(Shape::RoundedRect({0, 0}, {96, 48}, 0));
    Shape body = Shape::RoundedRect({18, 42}, {78, 88}, 10);
    DropShadow(c, shackle.Union(body), {0, 3}, 3, 0.35f);
    ShadeBody(c, shackle, Hex(0xb8c0cc), {34, 14}, 60);
    ShadeBody(c, body, Hex(0xffb020), {30, 46}, 80);
    Rim(c, body, Hex(0xffb020), 3);
    c.Fill(Shape::Circle({48, 60}, 7).Union(Shape::Capsule({48, 62}, {48, 74}, 3.5f)), Paint::Solid(Hex(0x6a3a00)));
    Gloss(c, body, {30, 50}, 5, 0.8f);
    out.Save("ui_lock", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c(128, 128);
    Vec2 at{64, 60};
    // The same ellipse as the top, 10 pixels lower and in a darker colour, shows below it as the
    // thickness of the disc.
    Shape base = Shape::Ellipse(at + Vec2{0, 10}, {52, 44});
    DropShadow(c, base, {0, 6}, 4, 0.4f);
    c.Fill(base, Paint::Solid(Hex(0xc86a2a)));
    Shape top = Shape::Ellipse(at, {52, 44});
    ShadeBody(c, top, Hex(0xffc23a), at - Vec2{18, 18}, 90);
    c.Fill(Shape::Ellipse(at, {38, 31}).Outline(4), Paint::Solid(Hex(0xfff0a0, 0.9f)), Blend::Atop);
    Rim(c, top, Hex(0xffc23a), 3);
    Gloss(c, top, at - Vec2{22, 20}, 8, 0.8f);
    out.Save("ui_level_node", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c(64, 64);
    // Alpha reaches zero at the circle's own radius of 31, just inside the 64-pixel image, so no
    // hard edge shows. The stop at 0.35 keeps a brighter core: most of the opacity is still there
    // about 11 pixels out.
    c.Fill(Shape::Circle({32, 32}, 31), Paint::Radial({32, 32}, 31, {{0, Color(1, 1, 1, 1)}, {0.35f, Color(1, 1, 1, 0.6f)}, {1, Color(1, 1, 1, 0)}}));
    out.Save("particle_soft", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c(64, 64);
    // The soft glow goes under the star, so the four thin points stay sharp while the middle looks
    // hazy.
    c.FillSoft(Shape::Circle({32, 32}, 14), 8, Paint::Solid(Color(1, 1, 1, 0.5f)));
    c.Fill(Shape::Star({32, 32}, 4, 30, 7), Paint::Radial({32, 32}, 30, {{0, Color(1, 1, 1)}, {1, Color(1, 1, 1, 0.5f)}}));
    out.Save("particle_star", c, {0.5f, 0.5f}, UI_PPU);
  }
  {
    Canvas c(48, 48);
    Shape shard = Shape::Polygon({{10, 8}, {40, 18}, {28, 42}, {6, 30}});
    c.Fill(shard, Paint::Linear({6, 8}, {40, 42}, {{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0.55f)}}));
    c.Fill(shard.Grow(-0.5f).Outline(1.5f), Paint::Solid(Color(1, 1, 1, 0.9f)));
    out.Save("particle_shard", c, {0.5f, 0.5f}, UI_PPU);
  }
}

}  // namespace artgen
