#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RendererLink.h"

namespace eng {
namespace {

constexpr const char* MODULE = "render";

SDL_Texture* MakeNative(SDL_Renderer* renderer, int width, int height) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (t == nullptr) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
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
    SDL_UpdateTexture(t, nullptr, rgba->pixels, rgba->pitch);
    result.reset(new Texture(device.Link(), t, rgba->w, rgba->h));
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
  SDL_UpdateTexture(t, nullptr, rgba.data(), width * 4);
  return std::shared_ptr<Texture>(new Texture(device.Link(), t, width, height));
}

bool Texture::Update(int x, int y, int width, int height, std::span<const uint8_t> rgba) {
  SDL_Texture* t = Native();
  if (t == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ || y + height > height_ ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error(MODULE, "Texture::Update: region outside the texture or wrong pixel count");
    return false;
  }
  SDL_Rect r{x, y, width, height};
  return SDL_UpdateTexture(t, &r, rgba.data(), width * 4) == 0;
}

}  // namespace eng
