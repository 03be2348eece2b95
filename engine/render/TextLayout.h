#pragma once
// Places the glyphs of a (possibly marked-up, see RichText) string in a box: line breaks on '\n', optional word
// wrapping at the box width, horizontal and vertical alignment. Units are font pixels; glyph positions are from
// the box's TOP-LEFT corner with y growing DOWN (text reads top to bottom); the draw list turns them around.
// Holds scratch buffers, so keep one per user. Main thread only.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Rect.h"
#include "engine/render/RichText.h"

namespace eng {

class Font;
class Texture;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  Font* font = nullptr;      // required; the caller keeps it alive
  Font* boldFont = nullptr;  // used inside <b>; the regular font when null
  int size = 24;             // pixels
  Color color;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wrap = false;         // break lines at the box width (at spaces; inside a word only when it must)
  bool rich = true;          // parse <color> and <b>; false shows the text as it is
  float lineSpacing = 1;     // multiple of the font's line skip
  std::optional<Color> outline;  // drawn as four offset copies under the text
  float outlineWidth = 1.5f;     // pixels
};

struct PlacedGlyph {
  Texture* page = nullptr;
  Rect source;  // atlas pixels, top-left origin
  float x = 0, y = 0, width = 0, height = 0;
  Color color;
  const uint8_t* pixels = nullptr;  // the page's pixels in memory (Glyph::pixels)
  uint64_t pageId = 0;
};

class TextLayout {
 public:
  // Lays out `text` in a box of `boxWidth` x `boxHeight` pixels. An empty style.font gives no glyphs (logged).
  void Build(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight);
  const std::vector<PlacedGlyph>& Glyphs() const { return glyphs_; }
  // Size of the laid-out text (widest line, all lines), pixels.
  Vec2 Size() const { return size_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  // How many lines wrapping broke inside a word (a word wider than the box, "11/11" shown as "11/1" over "1").
  int WordBreaks() const { return wordBreaks_; }

  // Size the text would take; `wrapWidth` <= 0 means no wrapping.
  static Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth = 0);

 private:
  struct Char {
    uint32_t codepoint;
    Color color;
    bool bold;
    float advance;
  };
  struct Line {
    size_t begin, end;
    float width;
  };
  void Break(const TextStyle& style, float wrapWidth);

  std::vector<TextRun> runs_;
  std::vector<Char> chars_;
  std::vector<Line> lines_;
  std::vector<PlacedGlyph> glyphs_;
  Vec2 size_;
  int wordBreaks_ = 0;
};

}  // namespace eng
