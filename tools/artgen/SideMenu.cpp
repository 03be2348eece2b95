// The map's side-menu buttons that need a picture of their own: the unlock-stage button, a white padlock on a
// round blue button, so that it reads as a button beside the level path's gold padlocks.
#include "tools/artgen/AssetWriter.h"
#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

constexpr float UI_PPU = 100.f;
// The side menu's settings button's blue.
const Color MENU_BLUE = Hex(0x3a8ae8);

void UnlockStageButton(AssetWriter& out) {
  Canvas c(128, 128);
  // The round face of the side menu's other buttons, at the size of their 128-pixel pictures.
  RoundBadge(c, MENU_BLUE, {64, 62}, 56);

  // The padlock, white with a blue keyhole: an open-bottomed shackle over a rounded body.
  Shape shackle = Shape::RoundedRect({50, 30}, {78, 70}, 14).Outline(6).Intersect(Shape::RoundedRect({0, 0}, {128, 58}, 0));
  Shape body = Shape::RoundedRect({40, 54}, {88, 92}, 8);
  Shape lock = shackle.Union(body);
  c.FillSoft(lock.Translated({0, 3}), 2, Paint::Solid(Color(0, 0, 0, 0.3f)));
  c.Fill(lock, Paint::Linear({0, 26}, {0, 92}, {{0, Color(1, 1, 1)}, {1, Hex(0xdde6f2)}}));
  Shape keyhole = Shape::Circle({64, 69}, 6).Union(Shape::Capsule({64, 71}, {64, 82}, 3));
  c.Fill(keyhole, Paint::Solid(Shade(MENU_BLUE, -0.35f)));
  out.Save("ui_menu_unlock", c, {0.5f, 0.5f}, UI_PPU);
}

}  // namespace

void DrawSideMenu(AssetWriter& out) { UnlockStageButton(out); }

}  // namespace artgen
