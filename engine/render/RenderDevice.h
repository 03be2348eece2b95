#pragma once
// The window and the renderer. Every frame draws into a render target of the logical screen size, which is then
// copied to the window, so a screenshot or ReadPixel sees exactly what the player sees.
// Coordinates are screen pixels with a BOTTOM-LEFT origin. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Rect.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

namespace detail {
struct RendererLink;
}

struct WindowConfig {
  int width = 540;  // logical screen size in pixels (portrait)
  int height = 960;
  std::string title = "Bubble";
  // Forced on when neither $DISPLAY nor $WAYLAND_DISPLAY is set: SDL's "offscreen" driver, software renderer.
  bool headless = false;
  bool vsync = true;  // ignored when headless
};

struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Pixel&) const = default;
};

class RenderDevice {
 public:
  static constexpr float DEFAULT_DPI = 160;

  RenderDevice();
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // False (with a log line) when SDL cannot give a window or renderer; the device then stays unusable.
  bool Init(const WindowConfig& config);
  // Idempotent; textures still alive afterwards become inert.
  void Shutdown();
  bool IsReady() const { return renderer_ != nullptr; }
  bool IsHeadless() const { return headless_; }

  // Starts drawing into the frame target, cleared to `clear`.
  void BeginFrame(Color clear);
  // Copies the frame target to the window and presents it. The target keeps the frame for screenshots.
  void EndFrame();

  Vec2 ScreenSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Dots per inch of the display, DEFAULT_DPI when SDL cannot tell (offscreen, some drivers).
  float Dpi() const { return dpi_; }
  // The part of the screen free of notches, in pixels (bottom-left origin): the full screen minus the insets.
  Rect SafeArea() const;
  // Emulates a notch or rounded corners; insets in pixels from each edge (negative values count as 0).
  void SetSafeAreaInsets(float left, float top, float right, float bottom);

  // Writes the current frame target as PNG. False (with a log line) on failure.
  bool SaveScreenshot(const std::string& path);
  // One pixel of the current frame target; (0, 0) is the bottom-left pixel. Outside the screen: all zero, logged.
  Pixel ReadPixel(int x, int y);
  // The whole frame target, row by row from the BOTTOM row; empty without a device.
  std::vector<Pixel> ReadFrame();

  // Engine-internal access for the batcher, textures and benchmarks.
  SDL_Renderer* NativeRenderer() const { return renderer_; }
  const std::shared_ptr<detail::RendererLink>& Link() const { return link_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  std::shared_ptr<detail::RendererLink> link_;
  int width_ = 0, height_ = 0;
  float dpi_ = DEFAULT_DPI;
  bool headless_ = false;
  bool inFrame_ = false;
  bool videoInit_ = false;
  float insetLeft_ = 0, insetTop_ = 0, insetRight_ = 0, insetBottom_ = 0;
};

}  // namespace eng
