#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __linux__
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RendererLink.h"
#include "engine/render/SubPresent.h"

namespace eng {
namespace {

constexpr const char* MODULE = "render";

bool WantsHeadless(const WindowConfig& config) {
  if (config.headless) return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0);
}

#ifdef __linux__
// GL drivers (Mesa's among them) start worker threads and register at-exit work; when SDL unloads them at
// shutdown those can be left pointing into unmapped code, which crashes whatever walks the threads at exit
// (leak checkers, profilers). Once a GL renderer has been made, its driver libraries stay loaded until the
// process ends; the renderer, context and window are still destroyed as usual.
void PinGlDrivers() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        const std::string file = path.substr(path.rfind('/') + 1);
        const bool driver = path.find("/dri/") != std::string::npos || file.starts_with("libEGL") ||
                            file.starts_with("libGL") || file.starts_with("libgallium") ||
                            file.starts_with("libglapi") || file.starts_with("libLLVM");
        if (driver) dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void PinGlDrivers() {}
#endif

// The GL_RENDERER string of the current GL context, "" when it cannot be read.
std::string GlRendererString() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString != nullptr ? getString(GL_RENDERER_NAME) : nullptr;
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// Mesa's CPU rasteriser starts a raster thread per core and wakes every one of them for each frame it shows. The
// game's frames are phone-sized and mostly redraw a few tiles, so there the wake-ups cost more than the pixels:
// on a 15-core machine an idle map shown in a window spent a fifth of a core on them alone. A machine with no
// GPU render node can only rasterise GL on the CPU, so there GL keeps to two raster threads, which still
// share a whole frame's pixels. Mesa reads the setting when GL starts; one the user set stays.
void CapCpuRasteriserThreads() {
  if (std::getenv("LP_NUM_THREADS") != nullptr) return;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().starts_with("renderD")) return;
  ::setenv("LP_NUM_THREADS", "2", 0);
}

// Shrinks a portrait window size to the largest of its proportions that fits the first display's usable area
// (the desktop minus panels, less a title bar).
void FitToDisplay(int& width, int& height) {
  constexpr int TITLE_BAR = 32;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= TITLE_BAR) return;
  const double scale = std::min({1.0, static_cast<double>(usable.w) / width,
                                 static_cast<double>(usable.h - TITLE_BAR) / height});
  width = std::max(1, static_cast<int>(width * scale));
  height = std::max(1, static_cast<int>(height * scale));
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
  // Every renderer queues its commands until the frame is presented (or read back), so drawing happens in one
  // pass per frame and the software renderer too is measured apart from our submission.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(MODULE, std::string("cannot start SDL video: ") + SDL_GetError());
    return false;
  }
  videoInit_ = true;
  if (imageUsers++ == 0) IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

  const bool automatic = config.renderer.empty() || config.renderer == "auto";
  std::vector<std::string> candidates;
  if (automatic)
    candidates.assign(std::begin(RENDERERS), std::end(RENDERERS));
  else
    candidates = {config.renderer};
  if (candidates.back() != "software") candidates.push_back("software");
  const bool wantsGl = candidates.front() != "software";
  if (wantsGl) CapCpuRasteriserThreads();

  windowWidth_ = config.width;
  windowHeight_ = config.height;
  if (!headless_ && config.fitToDisplay) FitToDisplay(windowWidth_, windowHeight_);
  const Vec2 screen = ScreenFor({static_cast<float>(windowWidth_), static_cast<float>(windowHeight_)});
  width_ = static_cast<int>(screen.x);
  height_ = static_cast<int>(screen.y);

  // A GL renderer needs a GL window; asking for it up front spares SDL recreating the window.
  Uint32 windowFlags =
      headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (wantsGl) windowFlags |= SDL_WINDOW_OPENGL;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth_,
                             windowHeight_, windowFlags);
  if (window_ == nullptr && wantsGl) {
    Log::Info(MODULE, std::string("no GL window (") + SDL_GetError() + "); using the software renderer");
    candidates = {"software"};
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth_,
                               windowHeight_, windowFlags & ~static_cast<Uint32>(SDL_WINDOW_OPENGL));
  }
  // Making the renderer may recreate a GL window, unloading and reloading the GL library on the way.
  if (window_ != nullptr && (windowFlags & SDL_WINDOW_OPENGL) != 0) PinGlDrivers();
  if (window_ == nullptr) {
    Log::Error(MODULE, std::string("cannot create window: ") + SDL_GetError());
    Shutdown();
    return false;
  }
  std::string refused;
  for (const std::string& name : candidates) {
    if (CreateRenderer(name, config.vsync && !headless_)) break;
    refused += (refused.empty() ? "" : ", ") + name + " (" + SDL_GetError() + ")";
  }
  if (renderer_ == nullptr) {
    Log::Error(MODULE, "cannot create a renderer: " + refused);
    Shutdown();
    return false;
  }
  if (!refused.empty()) {
    Log::Info(MODULE, "renderer not available: " + refused + "; falling back to " + rendererName_);
    rendererChoice_ = "fell back to " + rendererName_ + ": " + refused + " not available";
  } else {
    rendererChoice_ = "asked for";
  }
  if (automatic && rendererName_ != "software") {
    // A GL that rasterises on the CPU draws the game slower than the software renderer, with more memory.
    const std::string gl = glRenderer_;
    if (IsCpuRasteriser(gl)) {
      const std::string glName = rendererName_;
      DropRenderer();
      if (CreateRenderer("software", config.vsync && !headless_)) {
        rendererChoice_ = "auto chose software: the only GL here is a CPU rasteriser (" + gl + ")";
      } else {
        Log::Warning(MODULE, std::string("no software renderer (") + SDL_GetError() + "); keeping " + glName);
        CreateRenderer(glName, config.vsync && !headless_);
        rendererChoice_ = "auto kept " + glName + " on a CPU rasteriser (" + gl + "): no software renderer";
      }
    } else {
      rendererChoice_ = "auto chose " + rendererName_ + ": GL renderer " + (gl.empty() ? "unknown" : gl);
    }
  } else if (automatic) {
    rendererChoice_ = refused.empty() ? "auto: software only" : "auto: " + rendererChoice_;
  }
  if (renderer_ == nullptr) {
    Log::Error(MODULE, "cannot create a renderer");
    Shutdown();
    return false;
  }
  Log::Info(MODULE, "renderer " + rendererName_ + " (" + rendererChoice_ + ")");
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  // On a CPU rasteriser a GL present is itself a copy of every pixel into the window, done on the CPU: there a
  // frame changed in part copies only its parts. A GPU presents for next to nothing, and reading back from it
  // would stall it.
  if (!headless_ && IsAccelerated() && IsCpuRasteriser(glRenderer_)) sub_ = SubPresent::Attach(window_);
  link_ = std::make_shared<detail::RendererLink>();
  link_->renderer = renderer_;

  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  dpi_ = (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) ? ddpi
                                                                                                 : DEFAULT_DPI;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  Log::Info(MODULE, "renderer " + rendererName_ + (headless_ ? " (headless)" : "") + ", max texture " +
                        std::to_string(info.max_texture_width) + "x" + std::to_string(info.max_texture_height));
  return true;
}

bool RenderDevice::IsCpuRasteriser(const std::string& glRenderer) {
  std::string lower = glRenderer;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (lower.find(cpu) != std::string::npos) return true;
  return false;
}

Rect RenderDevice::Letterbox(Vec2 screen, Vec2 window) {
  if (screen.x <= 0 || screen.y <= 0 || window.x <= 0 || window.y <= 0) return {};
  const float scale = std::min(window.x / screen.x, window.y / screen.y);
  const float w = std::round(screen.x * scale), h = std::round(screen.y * scale);
  return {std::floor((window.x - w) / 2), std::floor((window.y - h) / 2), w, h};
}

Vec2 RenderDevice::ScreenFor(Vec2 window) {
  if (window.x <= window.y) return {std::round(window.x), std::round(window.y)};
  return {std::max(1.f, std::round(window.y * 9 / 16)), std::round(window.y)};
}

Vec2 RenderDevice::OutputSize() const {
  int w = windowWidth_, h = windowHeight_;
  if (window_ != nullptr) SDL_GetWindowSizeInPixels(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 RenderDevice::WindowPoints() const {
  int w = windowWidth_, h = windowHeight_;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 RenderDevice::WindowToScreen(float x, float y) const {
  const Vec2 output = OutputSize(), points = WindowPoints();
  // Window points to pixels (they differ on a high-density display), then through the letterbox.
  const float px = points.x > 0 ? x * output.x / points.x : x;
  const float py = points.y > 0 ? y * output.y / points.y : y;
  const Rect box = Letterbox(ScreenSize(), output);
  if (box.IsEmpty()) return {px, static_cast<float>(height_) - py};
  const float sx = (px - box.x) * static_cast<float>(width_) / box.width;
  const float sy = (py - box.y) * static_cast<float>(height_) / box.height;
  return {sx, static_cast<float>(height_) - sy};
}

std::string RenderDevice::RendererProblem(const std::string& name) {
  if (name == "auto") return {};
  for (const char* known : RENDERERS)
    if (name == known) return {};
  std::string list = "auto";
  for (const char* known : RENDERERS) list += std::string(", ") + known;
  return "takes one of " + list + ", not '" + name + "'";
}

// The renderer `name` with its frame target, or nothing (SDL's error says why).
bool RenderDevice::CreateRenderer(const std::string& name, bool vsync) {
  int index = -1;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo driver{};
    if (SDL_GetRenderDriverInfo(i, &driver) == 0 && name == driver.name) index = i;
  }
  if (index < 0) {
    SDL_SetError("not built into this SDL");
    return false;
  }
  // The software renderer shows its pixels through the window surface; left to itself SDL backs that surface
  // with a GL renderer on X11, which costs a GL driver's frame on top of ours. Plain X11 copies are cheaper.
  if (name == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  renderer_ = SDL_CreateRenderer(window_, index, flags);
  if (renderer_ == nullptr) return false;
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
  if (target_ == nullptr) {
    std::string error = SDL_GetError();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_SetError("no frame target: %s", error.c_str());
    return false;
  }
  rendererName_ = name;
  glRenderer_.clear();
  if (name != "software") {
    PinGlDrivers();
    glRenderer_ = GlRendererString();
  }
  return true;
}

void RenderDevice::DropRenderer() {
  sub_.reset();
  if (target_ != nullptr) SDL_DestroyTexture(target_);
  target_ = nullptr;
  if (IsAccelerated()) PinGlDrivers();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  rendererName_.clear();
  glRenderer_.clear();
}

void RenderDevice::Shutdown() {
  // Its X11 resources go before the window and the display connection do.
  sub_.reset();
  // Retired copies go with the renderer, which frees every texture made on it.
  if (link_) {
    link_->renderer = nullptr;
    link_->retired.clear();
  }
  link_.reset();
  if (target_ != nullptr) SDL_DestroyTexture(target_);
  target_ = nullptr;
  // Destroying the renderer frees every texture created on it; the link above keeps their owners from
  // freeing them a second time.
  // Drivers load more of themselves while drawing (shader compilers), so pin again before letting go.
  if (IsAccelerated()) PinGlDrivers();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  // A window destroyed from outside is left alone, and so is the video system, whose shutdown would destroy it
  // again: X would answer with an error that ends the process.
  if (window_ != nullptr && !windowLost_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoInit_) {
    if (--imageUsers == 0) IMG_Quit();
    if (!windowLost_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
  }
  windowLost_ = false;
  inFrame_ = false;
  width_ = height_ = 0;
  windowWidth_ = windowHeight_ = 0;
  rendererName_.clear();
  rendererChoice_.clear();
  glRenderer_.clear();
}

void RenderDevice::BeginFrame(std::optional<Color> clear) {
  if (renderer_ == nullptr) return;
  SDL_SetRenderTarget(renderer_, target_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (clear) {
    auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(clear->r), channel(clear->g), channel(clear->b), channel(clear->a));
    SDL_RenderClear(renderer_);
    ++targetEpoch_;
  }
  inFrame_ = true;
}

void RenderDevice::EndFrame() {
  if (renderer_ == nullptr) return;
  if (windowLost_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    inFrame_ = false;
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Headless nobody looks at the window; skipping the copy keeps offscreen frames cheap. The target is opaque,
  // so the window needs clearing only where the letterbox leaves bars.
  if (!headless_) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const Rect box = Letterbox(ScreenSize(), {static_cast<float>(w), static_cast<float>(h)});
    const SDL_Rect to{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width),
                      static_cast<int>(box.height)};
    if (to.x > 0 || to.y > 0 || to.w < w || to.h < h) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, target_, nullptr, &to);
  }
  SDL_RenderPresent(renderer_);
  presentWanted_ = false;
  inFrame_ = false;
}

bool RenderDevice::PresentPart(const std::vector<PixelRect>& changed) {
  if (renderer_ == nullptr || headless_ || windowLost_ || presentWanted_ || !sub_) return false;
  // Only a frame shown one pixel to one, in a window of as many pixels as points.
  const Vec2 output = OutputSize();
  const Rect box = Letterbox(ScreenSize(), output);
  if (box.width != static_cast<float>(width_) || box.height != static_cast<float>(height_) ||
      output != WindowPoints())
    return false;
  if (!sub_->Put(renderer_, changed, static_cast<int>(box.x), static_cast<int>(box.y))) return false;
  SDL_SetRenderTarget(renderer_, nullptr);
  inFrame_ = false;
  return true;
}

void RenderDevice::Finish() {
  if (renderer_ == nullptr) return;
  // Reading a pixel back cannot complete before every command drawing into the target has.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target_);
  SDL_Rect one{0, 0, 1, 1};
  Uint8 rgba[4];
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
  SDL_SetRenderTarget(renderer_, previous);
}

Rect RenderDevice::SafeArea() const {
  float w = static_cast<float>(width_), h = static_cast<float>(height_);
  // The insets are the window's edges. A landscape window shows the portrait screen between bars, which hold
  // what of an inset lies over them: only the part that reaches into the screen's box narrows its safe area.
  const Vec2 window{static_cast<float>(windowWidth_), static_cast<float>(windowHeight_)};
  Rect box = Letterbox(ScreenSize(), window);
  if (box.IsEmpty()) box = {0, 0, w, h};
  const float perPixel = box.width > 0 ? w / box.width : 1.0f;  // screen pixels per window pixel
  const auto into = [perPixel](float inset, float bar) { return std::max(0.0f, inset - bar) * perPixel; };
  float left = std::min(into(insetLeft_, box.x), w);
  float right = std::min(into(insetRight_, window.x - box.XMax()), w - left);
  float bottom = std::min(into(insetBottom_, window.y - box.YMax()), h);
  float top = std::min(into(insetTop_, box.y), h - bottom);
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
  // The picture as the window shows it: with the letterbox's bars when the window is not of the screen's shape.
  const Vec2 output = OutputSize();
  const Rect box = Letterbox(ScreenSize(), output);
  if (ok && (box.x > 0 || box.y > 0 || box.width < output.x || box.height < output.y)) {
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(output.x), static_cast<int>(output.y), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (whole != nullptr) {
      SDL_FillRect(whole, nullptr, SDL_MapRGBA(whole->format, 0, 0, 0, 255));
      SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
      SDL_Rect to{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width),
                  static_cast<int>(box.height)};
      ok = SDL_BlitScaled(surface, nullptr, whole, &to) == 0;
      SDL_FreeSurface(surface);
      surface = whole;
    }
  }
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
