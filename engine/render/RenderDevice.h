#pragma once
// The window and the renderer. Every frame draws into a render target of the logical screen size, which is then
// copied to the window, so a screenshot or ReadPixel sees exactly what the player sees.
// Coordinates are screen pixels with a BOTTOM-LEFT origin. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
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
  // Forced on when neither $DISPLAY nor $WAYLAND_DISPLAY is set: SDL's "offscreen" driver (GL through EGL when
  // the system has it).
  bool headless = false;
  bool vsync = true;  // ignored when headless
  // One of RENDERERS, or "" (or "auto") for the first that can be created in the order of AUTO_ORDER: phones
  // draw with OpenGL ES 2, so that is tried first. A renderer that cannot be created falls back to software
  // with a log line.
  std::string renderer;
};

struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Pixel&) const = default;
};

class RenderDevice {
 public:
  static constexpr float DEFAULT_DPI = 160;
  // SDL's names of the renderers we know how to use.
  static constexpr const char* RENDERERS[] = {"opengles2", "opengl", "software"};
  // "" when `name` is "auto" or one of RENDERERS, else why it is not.
  static std::string RendererProblem(const std::string& name);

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
  // The renderer in use ("opengles2", "opengl", "software"); "" before Init.
  const std::string& RendererName() const { return rendererName_; }
  bool IsAccelerated() const { return rendererName_ != "software" && !rendererName_.empty(); }

  // Starts drawing into the frame target, cleared to `clear`; without a colour the target keeps its pixels (the
  // caller covers the whole view).
  void BeginFrame(std::optional<Color> clear);
  // Copies the frame target to the window and presents it. The target keeps the frame for screenshots.
  void EndFrame();
  // Waits until every queued drawing command has reached the frame target's pixels (GL renderers draw
  // asynchronously): benchmarks call it so a frame's cost includes the rasterising.
  void Finish();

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
  std::string rendererName_;
  int width_ = 0, height_ = 0;
  float dpi_ = DEFAULT_DPI;
  bool headless_ = false;
  bool inFrame_ = false;
  bool videoInit_ = false;
  bool CreateRenderer(const std::string& name, bool vsync);
  float insetLeft_ = 0, insetTop_ = 0, insetRight_ = 0, insetBottom_ = 0;
};

}  // namespace eng
