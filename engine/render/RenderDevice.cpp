#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/RendererLink.h"

namespace eng {
namespace {

constexpr const char* MODULE = "render";

bool WantsHeadless(const WindowConfig& config) {
  if (config.headless) return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0);
}

// SDL_image keeps process-wide state; devices come and go in tests, so count them.
int imageUsers = 0;

static_assert(sizeof(Pixel) == 4, "Pixel is read straight from RGBA32 rows");

}  // namespace

RenderDevice::RenderDevice() = default;

RenderDevice::~RenderDevice() { Shutdown(); }

bool RenderDevice::Init(const WindowConfig& config) {
  if (renderer_ != nullptr) {
    Log::Error(MODULE, "RenderDevice::Init called twice");
    return false;
  }
  if (config.width <= 0 || config.height <= 0) {
    Log::Error(MODULE, "window size must be positive");
    return false;
  }
  headless_ = WantsHeadless(config);
  if (headless_) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Keep the window surface a plain memory buffer: otherwise SDL backs it with a GL renderer, loading a GL
    // driver just to show pixels nobody sees.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(MODULE, std::string("cannot start SDL video: ") + SDL_GetError());
    return false;
  }
  videoInit_ = true;
  if (imageUsers++ == 0) IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

  Uint32 windowFlags = headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                             config.height, windowFlags);
  if (window_ == nullptr) {
    Log::Error(MODULE, std::string("cannot create window: ") + SDL_GetError());
    Shutdown();
    return false;
  }
  if (!headless_) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (config.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
  }
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    Log::Error(MODULE, std::string("cannot create renderer: ") + SDL_GetError());
    Shutdown();
    return false;
  }
  width_ = config.width;
  height_ = config.height;
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
  if (target_ == nullptr) {
    Log::Error(MODULE, std::string("cannot create frame target: ") + SDL_GetError());
    Shutdown();
    return false;
  }
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  link_ = std::make_shared<detail::RendererLink>();
  link_->renderer = renderer_;

  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  dpi_ = (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) ? ddpi
                                                                                                 : DEFAULT_DPI;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  Log::Info(MODULE, std::string("renderer ") + info.name + (headless_ ? " (headless)" : ""));
  return true;
}

void RenderDevice::Shutdown() {
  if (link_) link_->renderer = nullptr;
  link_.reset();
  if (target_ != nullptr) SDL_DestroyTexture(target_);
  target_ = nullptr;
  // Destroying the renderer frees every texture created on it; the link above keeps their owners from
  // freeing them a second time.
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoInit_) {
    if (--imageUsers == 0) IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
  }
  inFrame_ = false;
  width_ = height_ = 0;
}

void RenderDevice::BeginFrame(Color clear) {
  if (renderer_ == nullptr) return;
  SDL_SetRenderTarget(renderer_, target_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, channel(clear.r), channel(clear.g), channel(clear.b), channel(clear.a));
  SDL_RenderClear(renderer_);
  inFrame_ = true;
}

void RenderDevice::EndFrame() {
  if (renderer_ == nullptr) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Headless nobody looks at the window; skipping the copy keeps offscreen frames cheap.
  if (!headless_) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
  inFrame_ = false;
}

Rect RenderDevice::SafeArea() const {
  float w = static_cast<float>(width_), h = static_cast<float>(height_);
  float left = std::min(insetLeft_, w), right = std::min(insetRight_, w - left);
  float bottom = std::min(insetBottom_, h), top = std::min(insetTop_, h - bottom);
  return {left, bottom, w - left - right, h - bottom - top};
}

void RenderDevice::SetSafeAreaInsets(float left, float top, float right, float bottom) {
  insetLeft_ = std::max(0.f, left);
  insetTop_ = std::max(0.f, top);
  insetRight_ = std::max(0.f, right);
  insetBottom_ = std::max(0.f, bottom);
}

bool RenderDevice::SaveScreenshot(const std::string& path) {
  if (renderer_ == nullptr) {
    Log::Error(MODULE, "screenshot without a render device");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return false;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target_);
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
  SDL_SetRenderTarget(renderer_, previous);
  ok = ok && IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) Log::Error(MODULE, "cannot write screenshot " + path + ": " + SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

Pixel RenderDevice::ReadPixel(int x, int y) {
  if (renderer_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
    Log::Warning(MODULE, "ReadPixel outside the screen: " + std::to_string(x) + "," + std::to_string(y));
    return {};
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target_);
  SDL_Rect one{x, height_ - 1 - y, 1, 1};
  Uint8 rgba[4] = {0, 0, 0, 0};
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
  SDL_SetRenderTarget(renderer_, previous);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}


std::vector<Pixel> RenderDevice::ReadFrame() {
  std::vector<Pixel> pixels;
  if (renderer_ == nullptr) return pixels;
  std::vector<Pixel> topDown(static_cast<size_t>(width_) * height_);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target_);
  int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, topDown.data(), width_ * 4);
  SDL_SetRenderTarget(renderer_, previous);
  if (rc != 0) return pixels;
  pixels.resize(topDown.size());
  for (int row = 0; row < height_; ++row)
    std::copy_n(topDown.begin() + static_cast<ptrdiff_t>(height_ - 1 - row) * width_, width_,
                pixels.begin() + static_cast<ptrdiff_t>(row) * width_);
  return pixels;
}

}  // namespace eng
