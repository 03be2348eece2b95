/*
 * Copies a rectangle of a texture into memory by way of the renderer, and saves RGBA bytes as a
 * PNG. The read borrows the renderer and the source texture: it notes their render target, blend
 * mode and tint, changes them for one copy, and puts them back whether or not the copy worked. The
 * two functions share the same tightly packed layout, so the result of the first can go straight
 * into the second.
 */
#include "engine/render/TexturePixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {
constexpr const char* MODULE = "TexturePixels";
}

std::optional<std::vector<std::uint8_t>> ReadTexturePixels(RenderDevice& device, const Texture& texture, int x, int y,
                                                           int width, int height) {
  SDL_Renderer* renderer = device.NativeRenderer();
  SDL_Texture* source = texture.Native();
  if (renderer == nullptr || source == nullptr) {
    Log::Error(MODULE, "no renderer to read a texture from");
    return std::nullopt;
  }
  // The region may touch the edge: on a 128 wide texture x = 96 with width 32 passes, x = 97 does
  // not.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > texture.Width() || y + height > texture.Height()) {
    Log::Error(MODULE, "region " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                           std::to_string(height) + " is not inside the " + std::to_string(texture.Width()) + "x" +
                           std::to_string(texture.Height()) + " texture");
    return std::nullopt;
  }
  SDL_Texture* scratch =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (scratch == nullptr) {
    Log::Error(MODULE, std::string("cannot make a read target: ") + SDL_GetError());
    return std::nullopt;
  }
  SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer);
  SDL_BlendMode previousBlend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(source, &previousBlend);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);

  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  SDL_SetRenderTarget(renderer, scratch);
  // Copied as they are: no blending, no tint, no scaling.
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  const SDL_Rect from{x, y, width, height};
  // The same size as `from`, so nothing is scaled, and the whole scratch gets overwritten, which
  // is why it needs no clearing first.
  const SDL_Rect to{0, 0, width, height};
  // A failed copy skips the read. The outcome is kept rather than returned at once, because the
  // state below must be restored either way.
  bool ok = SDL_RenderCopy(renderer, source, &from, &to) == 0 &&
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) == 0;
  // Texture::UseModes skips the SDL call when its remembered mode matches, so a mode left changed
  // here would stay wrong in later draws.
  SDL_SetTextureBlendMode(source, previousBlend);
  SDL_SetTextureColorMod(source, r, g, b);
  SDL_SetTextureAlphaMod(source, a);
  // Drawing that was under way on another target continues there.
  SDL_SetRenderTarget(renderer, previousTarget);
  SDL_DestroyTexture(scratch);
  if (!ok) {
    Log::Error(MODULE, std::string("cannot read the texture back: ") + SDL_GetError());
    return std::nullopt;
  }
  return pixels;
}

bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    Log::Error(MODULE, "cannot write " + path + ": the pixels do not match " + std::to_string(width) + "x" +
                           std::to_string(height));
    return false;
  }
  // The surface borrows the caller's bytes without copying them, so they must stay alive until it
  // is freed; freeing it leaves them alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return false;
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) Log::Error(MODULE, "cannot write " + path + ": " + SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace eng
