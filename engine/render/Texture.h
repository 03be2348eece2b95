#pragma once
// An RGBA image on the renderer: no mipmaps, coordinates clamped (the batcher never emits texture coordinates
// outside 0..1). The batcher picks blending and filtering per draw: a texture whose every pixel is opaque is
// copied without blending, and one drawn one texel to one pixel is sampled without filtering. Shared by sprites
// through std::shared_ptr. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SDL_Texture;

namespace eng {

class RenderDevice;
namespace detail {
struct RendererLink;
}

class Texture {
 public:
  // Decodes PNG or JPEG bytes. Null (with a log line naming `what`) when they do not decode.
  static std::shared_ptr<Texture> FromBytes(RenderDevice& device, std::span<const uint8_t> bytes,
                                            const char* what = "image");
  // `rgba` holds width*height pixels, 4 bytes each, rows from the TOP. Null when sizes do not match.
  static std::shared_ptr<Texture> FromPixels(RenderDevice& device, int width, int height,
                                             std::span<const uint8_t> rgba);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Whether the texture belongs to SDL's software renderer (engine-internal: the batch's painter).
  bool OnSoftwareRenderer() const { return softwareRenderer_; }
  // Replaces a region (pixels, rows from the top, origin top-left of the texture) with tightly packed RGBA.
  bool Update(int x, int y, int width, int height, std::span<const uint8_t> rgba);
  // Null once the device that made it has shut down.
  SDL_Texture* Native() const;
  // A label for logs and tools ("" unless the maker set one).
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Tells this texture's pixels from any other texture's and from its own before an Update: a new number on
  // creation and on every change, never reused in the process.
  uint64_t ContentId() const { return contentId_; }
  // Every pixel has alpha 255 (as far as the texture knows: an Update with a translucent pixel clears it).
  bool IsOpaque() const { return opaque_; }
  // Every texel of [x0, x1) x [y0, y1) (texels, top-left origin, cut to the texture) has alpha 255, as far as
  // the texture knows: it keeps that per block of OPAQUE_BLOCK texels a side, so a block holding one translucent
  // texel answers no for all of it.
  bool IsOpaqueIn(int x0, int y0, int x1, int y1) const;
  static constexpr int OPAQUE_BLOCK = 8;
  // The least inset (texels, the same from each side, in steps of OPAQUE_BLOCK) that leaves [x0, x1) x [y0, y1)
  // opaque, -1 when none up to a quarter of its smaller side does: a panel with round corners is opaque inside
  // them. Kept for the last few rectangles asked about, until the pixels change.
  int OpaqueInset(int x0, int y0, int x1, int y1) const;

  // Engine-internal (the batcher): sets SDL's blend and scale modes when they differ from the last ones set. The
  // filter is only changed on the software renderer: a GL renderer binds the texture to change it while earlier
  // draws are still queued, and then draws them from the wrong texture. GL textures stay linear, which is exact
  // for pictures drawn one to one.
  void UseModes(bool blend, bool linear);
  // A copy of the source region (pixels, top-left origin) stretched to width x height with filtering, made the
  // second time the same region and size are asked for among the texture's last few misses (so one picture
  // shown at two sizes in a frame gets both) and kept (the last few kept per texture), so a
  // picture shown at a steady size is not stretched again every frame. Null the first time, while the region or
  // size keeps changing (a scroller, a shrinking pop) and when the renderer cannot make it: the caller then draws
  // it stretched. Must be called outside a batch (it switches the render target).
  SDL_Texture* StretchedCopy(int srcX, int srcY, int srcWidth, int srcHeight, int width, int height);

 private:
  Texture(std::shared_ptr<detail::RendererLink> link, SDL_Texture* texture, int width, int height);

  void DropStretched();
  // Notes which blocks of the region just written (rows of `pitch` bytes) are opaque.
  void NoteOpaqueBlocks(int x, int y, int width, int height, const uint8_t* rgba, int pitch);

  std::shared_ptr<detail::RendererLink> link_;
  SDL_Texture* texture_;
  int width_, height_;
  std::string name_;
  bool opaque_ = false;
  std::vector<uint8_t> opaqueBlocks_;  // 1: every texel of the block is opaque; row by row
  int blockCols_ = 0;
  struct Inset {
    int x0, y0, x1, y1, inset;
  };
  mutable std::vector<Inset> insets_;  // the last few OpaqueInset answers, the newest first
  uint64_t contentId_ = 0;
  bool softwareRenderer_ = false;
  int blendMode_ = 1, linear_ = 1;  // as last set on SDL (made blended and linear)
  struct StretchKey {
    int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0, width = 0, height = 0;
    bool operator==(const StretchKey&) const = default;
  };
  struct Stretched {
    StretchKey key;
    SDL_Texture* texture = nullptr;
  };
  std::vector<Stretched> stretched_;  // most recently used first
  std::vector<StretchKey> missed_;  // the last few asked for without a copy, most recent first
  bool cannotStretch_ = false;  // the renderer refused a copy once
};

}  // namespace eng
