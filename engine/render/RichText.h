#pragma once
// Splits marked-up text into runs: <color=#RRGGBB> or <color=#RRGGBBAA> ... </color> (nestable) and <b> ... </b>.
// Anything else that looks like a tag, a malformed colour or a closing tag with nothing open is kept as literal
// text, so user text can never break a label.
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"

namespace eng {

struct TextRun {
  std::string_view text;  // a slice of the parsed string; valid while it is
  Color color;
  bool bold = false;
};

class RichText {
 public:
  // Appends the runs of `text` to `out` (cleared first). Empty runs are not emitted.
  static void Parse(std::string_view text, Color base, std::vector<TextRun>& out);
  // "#RRGGBB" or "#RRGGBBAA" (hex, either case); false for anything else.
  static bool ParseColor(std::string_view hex, Color& out);
};

}  // namespace eng
