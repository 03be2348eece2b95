/*
 * Turns marked-up text into styled slices in one left-to-right scan, without copying characters.
 * Parse keeps the current style as a stack of colours and a count of open bold tags; a recognised
 * tag first ends the run before it, which takes the old style, and only then changes the style.
 * ParseColor helps decide whether a colour tag is recognised, and a tag that is not stays in its
 * run as text.
 */
#include "engine/render/RichText.h"

namespace eng {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr int MAX_DEPTH = 16;  // deeper colour nesting is shown literally

}  // namespace

bool RichText::ParseColor(std::string_view hex, Color& out) {
  // Seven characters leave alpha at 255, so "#FF8000" gives 255, 128, 0, 255. `out` is written
  // only after every digit has passed.
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return false;
  int channels[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int hi = HexDigit(hex[i + 1]), lo = i + 2 < hex.size() ? HexDigit(hex[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = hi * 16 + lo;
  }
  out = Color::Rgba8(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

void RichText::Parse(std::string_view text, Color base, std::vector<TextRun>& out) {
  out.clear();
  // Slot 0 holds the base colour, hence one more than MAX_DEPTH.
  Color colors[MAX_DEPTH + 1];
  int depth = 0;
  colors[0] = base;
  int bold = 0;
  size_t runStart = 0;
  auto flush = [&](size_t end) {
    if (end > runStart) out.push_back({text.substr(runStart, end - runStart), colors[depth], bold > 0});
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    size_t close = text.find('>', i);
    if (close == std::string_view::npos) break;
    std::string_view tag = text.substr(i + 1, close - i - 1);
    bool known = true;
    Color parsed;
    if (tag == "b") {
      flush(i);
      ++bold;
    } else if (tag == "/b" && bold > 0) {
      flush(i);
      --bold;
    } else if (tag.starts_with("color=") && depth < MAX_DEPTH && ParseColor(tag.substr(6), parsed)) {
      flush(i);
      colors[++depth] = parsed;
    } else if (tag == "/color" && depth > 0) {
      flush(i);
      --depth;
    } else {
      known = false;
    }
    if (known) {
      i = close + 1;
      runStart = i;
    } else {
      // Stepping one character, not past the '>', lets "<<b>" keep its first '<' as text and still
      // open bold.
      ++i;  // literal '<'; the rest of the would-be tag is scanned as text
    }
  }
  flush(text.size());
}

}  // namespace eng
