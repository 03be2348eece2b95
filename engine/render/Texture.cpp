#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RendererLink.h"

namespace eng {
namespace {

constexpr const char* MODULE = "render";

// Textures are stored as ARGB8888 whatever the caller's bytes: it is the format SDL's software blitters have
// fast paths for, and accelerated renderers take it natively. Callers always hand over RGBA bytes.
constexpr Uint32 STORAGE = SDL_PIXELFORMAT_ARGB8888;

SDL_Texture* MakeNative(SDL_Renderer* renderer, int width, int height) {
  SDL_Texture* t = SDL_CreateTexture(renderer, STORAGE, SDL_TEXTUREACCESS_STATIC, width, height);
  if (t == nullptr) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Converts RGBA rows to the storage format and writes them into a region of the texture.
bool Upload(SDL_Texture* t, int x, int y, int width, int height, const uint8_t* rgba, int pitch) {
  std::vector<uint8_t> converted(static_cast<size_t>(width) * height * 4);
  if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, pitch, STORAGE, converted.data(), width * 4) != 0)
    return false;
  SDL_Rect r{x, y, width, height};
  return SDL_UpdateTexture(t, &r, converted.data(), width * 4) == 0;
}

}  // namespace

Texture::Texture(std::shared_ptr<detail::RendererLink> link, SDL_Texture* texture, int width, int height)
    : link_(std::move(link)), texture_(texture), width_(width), height_(height) {}

Texture::~Texture() {
  if (link_ && link_->renderer != nullptr && texture_ != nullptr) SDL_DestroyTexture(texture_);
}

SDL_Texture* Texture::Native() const { return link_ && link_->renderer != nullptr ? texture_ : nullptr; }

std::shared_ptr<Texture> Texture::FromBytes(RenderDevice& device, std::span<const uint8_t> bytes, const char* what) {
  if (!device.IsReady()) {
    Log::Error(MODULE, std::string("cannot create texture ") + what + ": no render device");
    return nullptr;
  }
  if (bytes.empty()) {
    Log::Warning(MODULE, std::string("cannot decode ") + what + ": no bytes");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
  if (decoded == nullptr) {
    Log::Warning(MODULE, std::string("cannot decode ") + what + ": " + IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (rgba == nullptr) {
    Log::Warning(MODULE, std::string("cannot convert ") + what + ": " + SDL_GetError());
    return nullptr;
  }
  std::shared_ptr<Texture> result;
  if (SDL_Texture* t = MakeNative(device.NativeRenderer(), rgba->w, rgba->h)) {
    result.reset(new Texture(device.Link(), t, rgba->w, rgba->h));
    Upload(t, 0, 0, rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
  } else {
    Log::Warning(MODULE, std::string("cannot create texture ") + what + ": " + SDL_GetError());
  }
  SDL_FreeSurface(rgba);
  return result;
}

std::shared_ptr<Texture> Texture::FromPixels(RenderDevice& device, int width, int height,
                                             std::span<const uint8_t> rgba) {
  if (!device.IsReady() || width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error(MODULE, "Texture::FromPixels: no device or pixel count does not match the size");
    return nullptr;
  }
  SDL_Texture* t = MakeNative(device.NativeRenderer(), width, height);
  if (t == nullptr) {
    Log::Warning(MODULE, std::string("cannot create texture: ") + SDL_GetError());
    return nullptr;
  }
  Upload(t, 0, 0, width, height, rgba.data(), width * 4);
  return std::shared_ptr<Texture>(new Texture(device.Link(), t, width, height));
}

bool Texture::Update(int x, int y, int width, int height, std::span<const uint8_t> rgba) {
  SDL_Texture* t = Native();
  if (t == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ || y + height > height_ ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error(MODULE, "Texture::Update: region outside the texture or wrong pixel count");
    return false;
  }
  return Upload(t, x, y, width, height, rgba.data(), width * 4);
}

}  // namespace eng
