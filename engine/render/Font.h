#pragma once
// A TrueType font at any pixel size. Each glyph is rendered once (white, with coverage in alpha) into the
// font's atlas pages, so text is drawn as tinted quads from one texture in the same batch as sprites.
// Owns its own SDL_ttf start-up. Main thread only; the device must stay up while the font draws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Rect.h"

namespace eng {

class RenderDevice;
class Texture;

struct Glyph {
  Texture* page = nullptr;  // null for glyphs with no pixels (space)
  Rect source;              // in the atlas page: pixels, TOP-LEFT origin
  float offsetX = 0;        // left edge of the quad relative to the pen, pixels
  float width = 0, height = 0;  // quad size, pixels; the quad's top is the line's top
  float advance = 0;        // pen advance, pixels
  // The page's pixels kept in memory (RGBA rows, the page's width apart), so a label can be composed into a
  // texture of its own without reading the renderer back; valid for the font's lifetime.
  const uint8_t* pixels = nullptr;
  uint64_t pageId = 0;      // tells pages apart for as long as the process runs, never reused
};

struct FontMetrics {
  float ascent = 0;    // baseline below the line top, pixels
  float height = 0;    // ascent plus descent
  float lineSkip = 0;  // distance between baselines
};

class Font {
 public:
  static constexpr int MAX_SIZE = 256;

  // Null (logged) when the file is missing or is not a font.
  static std::shared_ptr<Font> Load(RenderDevice& device, const std::string& path);
  static std::shared_ptr<Font> FromBytes(RenderDevice& device, std::vector<uint8_t> bytes, std::string name);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // `size` in pixels, clamped to 1..MAX_SIZE. A codepoint the font lacks gives the font's missing-glyph box.
  // The pointer stays valid for the font's lifetime.
  const Glyph& GetGlyph(uint32_t codepoint, int size);
  FontMetrics Metrics(int size);
  const std::string& Name() const;
  int PageCount() const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
