#pragma once
// Reads the layout of the screen as the engine has it now (the canvases' rectangles, the texts' laid-out lines,
// the drawing order, the world camera) and names what a player could not read or reach:
// - a visible text whose laid-out lines do not fit its rectangle (a word wider than the box, which the layout
//   breaks inside the word, or more lines than the box's height was given), read again with each of the widest
//   texts a label that shows a changing number declares (WidestText), that sits closer to the edge of the
//   panel it is drawn on than a small margin, that reads poorly on that panel (colour contrast, the outline
//   counted when it is strong enough to carry the text), that touches another text or a button other than its
//   own, or that lies under the banner or inside a safe-area inset;
// - an interactive element (a button, a toggle) that lies partly off the screen, under the banner or inside a
//   safe-area inset, or whose centre is covered by another visible element drawn above it (a full-screen
//   backdrop above it takes it out of play instead: a popup is open over it), or that touches a picture or a
//   press area beside it on its panel (a skeleton counted where its attachments are drawn);
// - what moves with a scroll view's content (the map's level buttons) may pass under the banner and the insets
//   on every shape; the view's clip decides what of it shows. Fixed elements keep what shows of them clear, a
//   part cut by a mask too;
// - a full-screen backdrop that stops at the safe area and leaves the inset strips uncovered (a backdrop in
//   pieces under one parent, the map's stacked scenery, read as one).
// Every text is read as the game lays it out on the screen (eng::Text::OnScreen): at the font's pixel size there
// and with the engine's own line breaking, so a box the check passes shows the text as it passed it.
// Screen-specific rules (the launcher, the HUD's top bar, a tutorial's spotlight) are in ScreenTour. Main thread
// only; needs the drawing device for fonts and pictures.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Rect.h"

namespace eng {
class GameObject;
class SceneCamera;
class Text;
}  // namespace eng

namespace game {

struct LayoutFault {
  std::string object;   // the object's path from its scene root
  std::string problem;  // what is wrong, with the numbers
};

class LayoutCheck {
 public:
  // The lowest contrast (WCAG ratio of relative luminances) a text may have against its panel.
  static constexpr float MIN_CONTRAST = 3.0f;
  // An outline carries a text when it is at least this wide (canvas units) and this opaque.
  static constexpr float MIN_OUTLINE_WIDTH = 3.0f;
  static constexpr float MIN_OUTLINE_ALPHA = 0.8f;
  // Room a text keeps to the edges of its panel, as fractions of its font size (across, up and down).
  static constexpr float MARGIN_ACROSS = 0.25f;
  static constexpr float MARGIN_UP = 0.08f;
  // Room between two texts, and between a text and a button that is not its own, as a fraction of the (smaller)
  // font size.
  static constexpr float MIN_TEXT_GAP = 0.5f;
  static constexpr float MIN_GAP = 0.15f;
  // Room a button keeps to the pictures and press areas beside it on its panel, as a fraction of its shorter
  // side.
  static constexpr float BUTTON_ROOM = 0.05f;

  // Every fault of the screen as it is laid out now.
  static std::vector<LayoutFault> Inspect();

  // The banner along the bottom, in screen pixels (bottom-left origin), while one shows.
  static std::optional<eng::Rect> BannerRect();
  // The screen and its safe area, pixels.
  static eng::Rect Screen();
  static eng::Rect SafeArea();
  // "Canvas/SafeArea/Panel/Button".
  static std::string PathOf(const eng::GameObject& object);
  // Screen bounds of the first object named `name` under an active canvas, if it is drawn.
  static std::optional<eng::Rect> DrawnBounds(const std::string& name);
  // The width, canvas units, `shown` takes on one line in `label` as the game lays it out on this screen, at the
  // font size the label takes for it: the measure the check holds the label's box to.
  static float Across(const eng::Text& label, const std::string& shown);
  // WCAG contrast ratio of two colours (1 to 21).
  static float Contrast(eng::Color a, eng::Color b);
};

}  // namespace game
