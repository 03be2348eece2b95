#pragma once
// An RGBA image on the renderer: no mipmaps, linear filtering, coordinates clamped (the batcher never emits
// texture coordinates outside 0..1). Shared by sprites through std::shared_ptr. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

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
  // Replaces a region (pixels, rows from the top, origin top-left of the texture) with tightly packed RGBA.
  bool Update(int x, int y, int width, int height, std::span<const uint8_t> rgba);
  // Null once the device that made it has shut down.
  SDL_Texture* Native() const;
  // A label for logs and tools ("" unless the maker set one).
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  Texture(std::shared_ptr<detail::RendererLink> link, SDL_Texture* texture, int width, int height);

  std::shared_ptr<detail::RendererLink> link_;
  SDL_Texture* texture_;
  int width_, height_;
  std::string name_;
};

}  // namespace eng
