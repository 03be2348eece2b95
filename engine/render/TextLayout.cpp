/*
 * Turns a string into placed glyphs. Build makes runs of the text, Break decodes them into
 * characters with advances and splits those into lines held as index ranges, and Build then aligns
 * each line in the box and emits the glyphs. Measure takes the same path through a temporary
 * layout, so its size follows the same line breaks.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace eng {
namespace {

constexpr uint32_t REPLACEMENT = 0xFFFD;

// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes become U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t b0 = byte(i);
  // The lead byte's high bits tell how many bytes follow: 0xE2 >> 4 is 0xE, so two; a stray 0x80
  // gives -1.
  int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
  if (extra == 0) {
    ++i;
    return b0;
  }
  // A sequence cut off by the end of the text uses up one byte only, so decoding still moves on.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return REPLACEMENT;
  }
  uint32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Stops at the offending byte, which the next call reads as a new lead byte.
      i += static_cast<size_t>(k);
      return REPLACEMENT;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

// Pixels a line may pass the wrap width by and stay whole: advances are whole pixels, and a box made exactly as
// wide as a line, in canvas units and scaled back to pixels, may come out a rounding error short.
constexpr float WRAP_SLACK = 1.0f / 64;

}  // namespace

// Needs the runs filled and a font set, as Build ensures; a width of 0 breaks only at newlines.
void TextLayout::Break(const TextStyle& style, float wrapWidth) {
  chars_.clear();
  lines_.clear();
  wordBreaks_ = 0;
  Font* bold = style.boldFont != nullptr ? style.boldFont : style.font;
  for (const TextRun& run : runs_) {
    Font* font = run.bold ? bold : style.font;
    for (size_t i = 0; i < run.text.size();) {
      uint32_t cp = NextCodepoint(run.text, i);
      if (cp == '\r') continue;
      float advance = cp == '\n' ? 0 : font->GetGlyph(cp, style.size).advance;
      chars_.push_back({cp, run.color, run.bold, advance});
    }
  }
  auto widthOf = [&](size_t begin, size_t end) {
    while (end > begin && IsSpace(chars_[end - 1].codepoint)) --end;  // trailing spaces do not count
    float w = 0;
    for (size_t k = begin; k < end; ++k) w += chars_[k].advance;
    return w;
  };
  size_t begin = 0;
  float pen = 0;
  size_t lastSpace = SIZE_MAX;
  for (size_t i = 0; i < chars_.size(); ++i) {
    const Char& c = chars_[i];
    if (c.codepoint == '\n') {
      lines_.push_back({begin, i, widthOf(begin, i)});
      begin = i + 1;
      pen = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    // Spaces may hang past the edge, and i > begin leaves at least one character on a line however
    // narrow the box.
    if (wrapWidth > 0 && !IsSpace(c.codepoint) && pen + c.advance > wrapWidth + WRAP_SLACK && i > begin) {
      // With 10-pixel advances and a width of 45, "ab cde" overflows at 'd' (40 + 10). The line
      // ends at the space, the next begins at 'c', and the pen restarts at 10 for the carried 'c'.
      size_t end = (lastSpace != SIZE_MAX && lastSpace >= begin) ? lastSpace : i;
      if (end == i) ++wordBreaks_;
      lines_.push_back({begin, end, widthOf(begin, end)});
      begin = end == i ? i : end + 1;
      while (begin < i && IsSpace(chars_[begin].codepoint)) ++begin;
      pen = 0;
      for (size_t k = begin; k < i; ++k) pen += chars_[k].advance;
      lastSpace = SIZE_MAX;
    }
    if (IsSpace(c.codepoint)) lastSpace = i;
    pen += c.advance;
  }
  // Runs for empty text too, so there is at least one line, and a final newline adds an empty one.
  lines_.push_back({begin, chars_.size(), widthOf(begin, chars_.size())});
}

void TextLayout::Build(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight) {
  glyphs_.clear();
  size_ = {};
  if (style.font == nullptr) {
    Log::Warning("render", "text without a font is not drawn");
    lines_.clear();
    wordBreaks_ = 0;
    return;
  }
  if (style.rich) {
    RichText::Parse(text, style.color, runs_);
  } else {
    runs_.clear();
    runs_.push_back({text, style.color, false});
  }
  Break(style, style.wrap ? boxWidth : 0);

  FontMetrics m = style.font->Metrics(style.size);
  float lineStep = m.lineSkip * style.lineSpacing;
  // The last line counts its height, not a step: three lines with step 20 and height 18 make 58.
  float total = lines_.empty() ? 0 : lineStep * static_cast<float>(lines_.size() - 1) + m.height;
  float widest = 0;
  for (const Line& l : lines_) widest = std::max(widest, l.width);
  size_ = {widest, total};

  // Text taller than its box starts above it: 58 in a box of 40 gives -9 for Middle.
  float top = style.vAlign == VAlign::Top ? 0 : style.vAlign == VAlign::Middle ? (boxHeight - total) * 0.5f
                                                                               : boxHeight - total;
  Font* bold = style.boldFont != nullptr ? style.boldFont : style.font;
  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    float x = style.hAlign == HAlign::Left ? 0 : style.hAlign == HAlign::Center ? (boxWidth - line.width) * 0.5f
                                                                                : boxWidth - line.width;
    float y = top + lineStep * static_cast<float>(li);
    for (size_t k = line.begin; k < line.end; ++k) {
      const Char& c = chars_[k];
      const Glyph& g = (c.bold ? bold : style.font)->GetGlyph(c.codepoint, style.size);
      // A glyph without a page adds no quad but still advances x.
      if (g.page != nullptr)
        glyphs_.push_back({g.page, g.source, x + g.offsetX, y, g.width, g.height, c.color, g.pixels, g.pageId});
      x += c.advance;
    }
  }
}

Vec2 TextLayout::Measure(std::string_view text, const TextStyle& style, float wrapWidth) {
  TextLayout layout;
  TextStyle s = style;
  s.wrap = wrapWidth > 0;
  // The zero box height shifts only the glyphs, which are discarded; the size does not depend on
  // it.
  layout.Build(text, s, wrapWidth > 0 ? wrapWidth : 0, 0);
  return layout.Size();
}

}  // namespace eng
