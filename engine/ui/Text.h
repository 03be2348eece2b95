#pragma once
// A label in the element's rect: plain or rich text (<color=#RRGGBB>, <b>), font size in canvas units (scaled
// with the canvas and the element's scale, rounded to whole pixels), alignment, wrapping at the rect width, an
// optional outline. No best fit: text that does not fit overflows the rect. A turned label is drawn without mask
// clipping. Without a font (and no UISystem default font) nothing is drawn.
#include <memory>
#include <optional>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Font;
struct UINode;

class Text : public Graphic {
 public:
  std::string text;
  std::shared_ptr<Font> font;  // null: UISystem::DefaultFont()
  std::shared_ptr<Font> boldFont;
  int fontSize = 32;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wrap = true;
  bool rich = true;
  float lineSpacing = 1;
  std::optional<Color> outline;
  float outlineWidth = 2;  // canvas units

  // Size of the text at fontSize in canvas units, wrapped at the current rect width when wrap is on.
  Vec2 PreferredSize() const;
  // Size that `shown` would take in this label at `size` (canvas units), laid out as PreferredSize lays out the
  // label's own text: what a label would need for a text it does not show now.
  Vec2 PreferredSizeOf(const std::string& shown, int size) const;

  // Where and how the label lays a text out on the screen as it stands now, as Paint does: the style at the pixel
  // size of `size` canvas units, the screen box (pixels, bottom-left origin) and the screen pixels per canvas
  // unit across. A TextLayout built from it breaks the lines exactly as the player sees them.
  struct ScreenPlacement {
    TextStyle style;
    Rect box;
    float scale = 1;
  };
  ScreenPlacement OnScreen(int size) const;

 protected:
  void Paint(const UIPaint& paint) const override;

 private:
  TextStyle Style(float pixelScale, int size) const;
  ScreenPlacement PlaceOn(const UINode& node, const Rect& box, int size) const;
};

}  // namespace eng
