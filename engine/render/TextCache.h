#pragma once
// Labels composed once into a texture of their own and drawn as one quad while they stay the same. A label is
// the list of glyph quads it draws, in order (every outline copy, then the fill), with their atlas pixels,
// whole-pixel places and tints: anything that changes its pixels (text, font, size, colour, outline, wrapping,
// alignment) changes that list, so the list itself is the key. A label is composed the second frame in a row it
// is asked for, so a text that changes every frame (a countdown, a rolling score, a fade) stays glyph by glyph
// and costs no texture. Bounded by count and texture bytes, least recently used out; a texture let go of is kept
// until the frames that may still draw it are done. Fonts whose glyphs it holds must outlive it (or it is
// cleared). Main thread only; the device must outlive it or it must be cleared first.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class RenderDevice;
class Texture;

// One glyph copy of a label, as the glyph-by-glyph drawing places it.
struct TextQuad {
  const uint8_t* pixels = nullptr;  // the atlas page's RGBA rows
  int stride = 0;                   // the page's width, pixels
  uint64_t pageId = 0;
  int srcX = 0, srcY = 0, width = 0, height = 0;  // in the page, top-left origin
  int x = 0, y = 0;                 // whole pixels in the label's frame, y down
  uint8_t r = 255, g = 255, b = 255, a = 255;  // tint
};

struct TextImage {
  Texture* texture = nullptr;
  int x = 0, y = 0;  // the texture's top-left pixel in the label's frame
  int width = 0, height = 0;
};

class TextCache {
 public:
  static constexpr size_t DEFAULT_MAX_ENTRIES = 192;
  static constexpr size_t DEFAULT_MAX_BYTES = size_t{16} << 20;

  explicit TextCache(RenderDevice& device, size_t maxEntries = DEFAULT_MAX_ENTRIES,
                     size_t maxBytes = DEFAULT_MAX_BYTES);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Starts a frame: textures let go of two frames ago are freed.
  void BeginFrame();
  // The label drawn from its own texture; none the first frame it is seen (or after a frame without it), when
  // it would take more than a quarter of the byte budget, when this frame's labels already fill the budget, or
  // when the texture cannot be made. Then the caller draws it glyph by glyph.
  std::optional<TextImage> Find(std::span<const TextQuad> quads);
  // Forgets every label (their textures are freed after the frames that may draw them).
  void Clear();

  size_t Count() const { return lru_.size(); }  // labels remembered, with a texture or waiting for one
  size_t Bytes() const { return bytes_; }       // texture bytes held
  uint64_t Made() const { return made_; }       // textures composed so far
  uint64_t Reused() const { return reused_; }   // labels drawn from a texture made in an earlier frame

  // The label's pixels as a picture of width x height whose top-left is (originX, originY) in the label's
  // frame: the quads laid over one another in order, then un-premultiplied (the renderer blends straight
  // alpha). A pixel one quad covers gets that quad's tinted texel exactly as the renderer tints it.
  static std::vector<uint8_t> Compose(std::span<const TextQuad> quads, int originX, int originY, int width,
                                      int height);

 private:
  struct Entry {
    const std::string* key = nullptr;
    std::shared_ptr<Texture> texture;
    int x = 0, y = 0, width = 0, height = 0;  // relative to the quads' least corner
    uint64_t lastFrame = 0;
    bool refused = false;  // too large or could not be made: never tried again
  };
  using Lru = std::list<Entry>;

  // Drops least recently used labels not drawn this frame until `entries` and `bytes` more would fit.
  bool MakeRoom(size_t entries, size_t bytes);
  void Drop(Lru::iterator it);

  RenderDevice& device_;
  size_t maxEntries_, maxBytes_;
  Lru lru_;  // most recently used first
  std::unordered_map<std::string, Lru::iterator> index_;
  size_t bytes_ = 0;
  uint64_t frame_ = 1;
  uint64_t made_ = 0, reused_ = 0;
  std::string key_;  // scratch
  struct Retired {
    std::shared_ptr<Texture> texture;
    uint64_t frame;
  };
  std::vector<Retired> retired_;
};

}  // namespace eng
