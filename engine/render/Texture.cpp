#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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

// Sizes a texture is commonly shown at (a bubble in the grid, in the queue, on the launcher).
constexpr size_t MAX_STRETCHED_COPIES = 6;
// Sizes asked for without a copy that are remembered: a picture drawn at a few sizes in one frame.
constexpr size_t MAX_MISSES = 4;

uint64_t NextContentId() {
  static uint64_t last = 0;
  return ++last;
}

SDL_Texture* MakeNative(SDL_Renderer* renderer, int width, int height) {
  SDL_Texture* t = SDL_CreateTexture(renderer, STORAGE, SDL_TEXTUREACCESS_STATIC, width, height);
  if (t == nullptr) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

bool AllOpaque(int width, int height, const uint8_t* rgba, int pitch) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x)
      if (row[x * 4 + 3] != 255) return false;
  }
  return true;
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
    : link_(std::move(link)), texture_(texture), width_(width), height_(height), contentId_(NextContentId()) {
  SDL_RendererInfo info{};
  softwareRenderer_ = link_ && link_->renderer != nullptr && SDL_GetRendererInfo(link_->renderer, &info) == 0 &&
                      (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Texture::~Texture() {
  DropStretched();
  if (link_ && link_->renderer != nullptr && texture_ != nullptr) SDL_DestroyTexture(texture_);
}

void Texture::DropStretched() {
  const bool alive = link_ && link_->renderer != nullptr;
  for (Stretched& copy : stretched_)
    if (alive && copy.texture != nullptr) link_->retired.push_back(copy.texture);
  stretched_.clear();
  missed_.clear();
}

void Texture::UseModes(bool blend, bool linear) {
  SDL_Texture* t = Native();
  if (t == nullptr) return;
  if (blendMode_ != static_cast<int>(blend)) {
    SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    blendMode_ = blend;
  }
  if (!softwareRenderer_) linear = true;
  if (linear_ != static_cast<int>(linear)) {
    SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    linear_ = linear;
  }
}

SDL_Texture* Texture::StretchedCopy(int srcX, int srcY, int srcWidth, int srcHeight, int width, int height) {
  SDL_Texture* source = Native();
  if (source == nullptr || width <= 0 || height <= 0 || cannotStretch_) return nullptr;
  const StretchKey key{srcX, srcY, srcWidth, srcHeight, width, height};
  for (size_t i = 0; i < stretched_.size(); ++i) {
    if (!(stretched_[i].key == key)) continue;
    std::rotate(stretched_.begin(), stretched_.begin() + static_cast<std::ptrdiff_t>(i),
                stretched_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return stretched_.front().texture;
  }
  // Only a size asked for again soon is worth a copy; one that changes every time is drawn stretched.
  const auto seen = std::find(missed_.begin(), missed_.end(), key);
  if (seen == missed_.end()) {
    if (missed_.size() == MAX_MISSES) missed_.pop_back();
    missed_.insert(missed_.begin(), key);
    return nullptr;
  }
  missed_.erase(seen);
  SDL_Renderer* renderer = link_->renderer;
  SDL_Texture* copy = SDL_CreateTexture(renderer, STORAGE, SDL_TEXTUREACCESS_TARGET, width, height);
  if (copy == nullptr) {
    cannotStretch_ = true;  // the renderer will not make it; do not ask every frame
    return nullptr;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  SDL_Rect clip{};
  const bool clipped = SDL_RenderIsClipEnabled(renderer);
  if (clipped) SDL_RenderGetClipRect(renderer, &clip);
  SDL_SetRenderTarget(renderer, copy);
  // A translucent picture keeps its alpha in the copy: it is stretched onto transparent pixels unblended.
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_RenderClear(renderer);
  UseModes(false, true);
  // The software renderer leaves the tint of the last rectangle it drew from this texture on it: a copy made
  // while a picture fades in would keep that fade for good.
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  SDL_Rect from{srcX, srcY, srcWidth, srcHeight};
  SDL_RenderCopy(renderer, source, &from, nullptr);
  SDL_SetTextureColorMod(source, r, g, b);
  SDL_SetTextureAlphaMod(source, a);
  SDL_SetRenderTarget(renderer, previous);
  if (clipped) SDL_RenderSetClipRect(renderer, &clip);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(copy, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // Drawn one to one; only the software renderer takes a filter change safely in the middle of a frame.
  if (softwareRenderer_) SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);
  if (stretched_.size() == MAX_STRETCHED_COPIES) {
    link_->retired.push_back(stretched_.back().texture);
    stretched_.pop_back();
  }
  stretched_.insert(stretched_.begin(), {key, copy});
  return copy;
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
    result->opaque_ = AllOpaque(rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
    result->NoteOpaqueBlocks(0, 0, rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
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
  std::shared_ptr<Texture> result(new Texture(device.Link(), t, width, height));
  result->opaque_ = AllOpaque(width, height, rgba.data(), width * 4);
  result->NoteOpaqueBlocks(0, 0, width, height, rgba.data(), width * 4);
  return result;
}

bool Texture::Update(int x, int y, int width, int height, std::span<const uint8_t> rgba) {
  SDL_Texture* t = Native();
  if (t == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ || y + height > height_ ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error(MODULE, "Texture::Update: region outside the texture or wrong pixel count");
    return false;
  }
  // A translucent pixel makes the texture need blending; an opaque region cannot tell about the rest.
  if (opaque_ && !AllOpaque(width, height, rgba.data(), width * 4)) opaque_ = false;
  NoteOpaqueBlocks(x, y, width, height, rgba.data(), width * 4);
  insets_.clear();
  DropStretched();
  contentId_ = NextContentId();
  return Upload(t, x, y, width, height, rgba.data(), width * 4);
}

void Texture::NoteOpaqueBlocks(int x, int y, int width, int height, const uint8_t* rgba, int pitch) {
  constexpr int B = OPAQUE_BLOCK;
  if (opaqueBlocks_.empty()) {
    blockCols_ = (width_ + B - 1) / B;
    opaqueBlocks_.assign(static_cast<size_t>(blockCols_) * static_cast<size_t>((height_ + B - 1) / B), 0);
  }
  for (int by = y / B; by <= (y + height - 1) / B; ++by)
    for (int bx = x / B; bx <= (x + width - 1) / B; ++bx) {
      // The part of the block the region wrote; a block it covers only in part was opaque before or is not.
      const int x0 = std::max(x, bx * B), x1 = std::min({x + width, (bx + 1) * B, width_});
      const int y0 = std::max(y, by * B), y1 = std::min({y + height, (by + 1) * B, height_});
      const bool whole = x0 == bx * B && y0 == by * B && x1 == std::min((bx + 1) * B, width_) &&
                         y1 == std::min((by + 1) * B, height_);
      uint8_t& mark = opaqueBlocks_[static_cast<size_t>(by * blockCols_ + bx)];
      const bool part = AllOpaque(x1 - x0, y1 - y0, rgba + static_cast<ptrdiff_t>(y0 - y) * pitch + (x0 - x) * 4,
                                  pitch);
      mark = part && (whole || mark != 0) ? 1 : 0;
    }
}

int Texture::OpaqueInset(int x0, int y0, int x1, int y1) const {
  for (const Inset& i : insets_)
    if (i.x0 == x0 && i.y0 == y0 && i.x1 == x1 && i.y1 == y1) return i.inset;
  int inset = -1;
  const int most = std::min(x1 - x0, y1 - y0) / 4;
  for (int d = 0; d <= most; d += OPAQUE_BLOCK)
    if (IsOpaqueIn(x0 + d, y0 + d, x1 - d, y1 - d)) {
      inset = d;
      break;
    }
  constexpr size_t KEPT = 8;
  insets_.insert(insets_.begin(), {x0, y0, x1, y1, inset});
  if (insets_.size() > KEPT) insets_.pop_back();
  return inset;
}

bool Texture::IsOpaqueIn(int x0, int y0, int x1, int y1) const {
  if (opaque_) return true;
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width_), y1 = std::min(y1, height_);
  if (x0 >= x1 || y0 >= y1 || opaqueBlocks_.empty()) return false;
  constexpr int B = OPAQUE_BLOCK;
  for (int by = y0 / B; by <= (y1 - 1) / B; ++by)
    for (int bx = x0 / B; bx <= (x1 - 1) / B; ++bx)
      if (opaqueBlocks_[static_cast<size_t>(by * blockCols_ + bx)] == 0) return false;
  return true;
}

}  // namespace eng
