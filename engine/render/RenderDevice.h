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
  // The window's size in pixels. A portrait size is also the game's screen; a landscape one shows the largest
  // 9:16 portrait screen of its height in the middle, with bars left and right (the game is portrait only).
  int width = 540;
  int height = 960;
  // A desktop window that has not been given a size opens at the largest 9:16 size that fits the display's
  // usable area, `width` x `height` when that fits. Ignored when headless.
  bool fitToDisplay = false;
  std::string title = "Bubble";
  // Forced on when neither $DISPLAY nor $WAYLAND_DISPLAY is set: SDL's "offscreen" driver (GL through EGL when
  // the system has it).
  bool headless = false;
  bool vsync = true;  // ignored when headless
  // One of RENDERERS, or "" (or "auto") for the fastest one here: OpenGL ES 2 (what phones draw with), then
  // OpenGL, unless the only GL is a CPU rasteriser, which draws slower than the software renderer; then the
  // software renderer. A renderer that cannot be created falls back to software with a log line.
  std::string renderer;
};

// Whole pixels of the screen, top-left origin (as SDL counts them).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class SubPresent;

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
  // The GL renderer string names a rasteriser that runs on the CPU (Mesa's llvmpipe, softpipe, swrast).
  static bool IsCpuRasteriser(const std::string& glRenderer);
  // Where a picture of `screen` pixels sits in a window of `window` pixels: the largest rectangle of the
  // screen's proportions, centred (x, y from the window's top-left, whole pixels).
  static Rect Letterbox(Vec2 screen, Vec2 window);
  // The screen's size (whole pixels) for a window of `window` pixels: the window itself when portrait, the
  // largest 9:16 of its height when landscape.
  static Vec2 ScreenFor(Vec2 window);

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
  // Why that renderer draws: "auto chose software: the only GL here is a CPU rasteriser (llvmpipe ...)",
  // "asked for", "fell back ...".
  const std::string& RendererChoice() const { return rendererChoice_; }
  // The GL driver's renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)"), "" on the software renderer.
  const std::string& GlRenderer() const { return glRenderer_; }
  bool IsAccelerated() const { return rendererName_ != "software" && !rendererName_.empty(); }

  // Starts drawing into the frame target, cleared to `clear`; without a colour the target keeps its pixels (the
  // caller covers the whole view).
  void BeginFrame(std::optional<Color> clear);
  // Copies the frame target to the window (letterboxed into its current size) and presents it. The target keeps
  // the frame for screenshots.
  void EndFrame();
  // Shows only the `changed` rectangles of the frame target (pixels, top-left origin) when the window can take a
  // part of a frame (SubPresent.h: a GL rasterised on the CPU, on X11) and shows the target one pixel to one; the
  // rest of the window keeps the picture last shown. False otherwise: EndFrame then shows the frame whole.
  bool PresentPart(const std::vector<PixelRect>& changed);
  // Something other than a frame changed the window's picture or may have lost the frame target's (uncovered,
  // resized, restored; the renderer reset its targets): the next frame is drawn whole and presented, even when
  // it draws nothing new. A frame that presents nothing leaves the window's picture as it was; the window's
  // buffers need nothing more, since every present copies the whole target into the buffer it shows next.
  void WantPresent() {
    presentWanted_ = true;
    ++targetEpoch_;
  }
  bool PresentWanted() const { return presentWanted_; }
  // Grows whenever the frame target's pixels are replaced wholesale outside a frame's own drawing (a cleared
  // BeginFrame) or may have been (WantPresent): a batch that keeps the last frame's picture draws the next one
  // whole.
  uint64_t TargetEpoch() const { return targetEpoch_; }
  // A window point (SDL's window coordinates, top-left origin) as a screen point (pixels, bottom-left origin),
  // through the letterbox; a point on a bar lands outside the screen.
  Vec2 WindowToScreen(float x, float y) const;
  // The window was destroyed from outside: nothing is shown any more and it is not destroyed again.
  void LoseWindow() { windowLost_ = true; }
  // The window's size in SDL's window coordinates (points).
  Vec2 WindowPoints() const;
  // Waits until every queued drawing command has reached the frame target's pixels (GL renderers draw
  // asynchronously): benchmarks call it so a frame's cost includes the rasterising.
  void Finish();

  Vec2 ScreenSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Dots per inch of the display, DEFAULT_DPI when SDL cannot tell (offscreen, some drivers).
  float Dpi() const { return dpi_; }
  // The part of the screen free of notches, in pixels (bottom-left origin): the full screen minus what of the
  // window's insets reaches into it (in a landscape window the bars beside the portrait screen hold its side
  // insets).
  Rect SafeArea() const;
  // Emulates a notch or rounded corners; insets in pixels from each edge of the window (negative values count
  // as 0).
  void SetSafeAreaInsets(float left, float top, float right, float bottom);

  // Writes the current frame target as PNG. False (with a log line) on failure.
  bool SaveScreenshot(const std::string& path);
  // One pixel of the current frame target; (0, 0) is the bottom-left pixel. Outside the screen: all zero, logged.
  Pixel ReadPixel(int x, int y);
  // The whole frame target, row by row from the BOTTOM row; empty without a device.
  std::vector<Pixel> ReadFrame();

  // Engine-internal access for the batcher, textures and benchmarks.
  SDL_Renderer* NativeRenderer() const { return renderer_; }
  SDL_Window* NativeWindow() const { return window_; }
  const std::shared_ptr<detail::RendererLink>& Link() const { return link_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  std::shared_ptr<detail::RendererLink> link_;
  std::string rendererName_;
  std::string rendererChoice_;
  std::string glRenderer_;
  int width_ = 0, height_ = 0;
  int windowWidth_ = 0, windowHeight_ = 0;  // headless: the window's fixed size
  uint64_t targetEpoch_ = 0;
  bool presentWanted_ = false;
  bool windowLost_ = false;
  float dpi_ = DEFAULT_DPI;
  bool headless_ = false;
  bool inFrame_ = false;
  bool videoInit_ = false;
  bool CreateRenderer(const std::string& name, bool vsync);
  void DropRenderer();
  // Window pixels (the renderer's output) per window point, along x and y.
  Vec2 OutputSize() const;
  std::unique_ptr<SubPresent> sub_;
  float insetLeft_ = 0, insetTop_ = 0, insetRight_ = 0, insetBottom_ = 0;
};

}  // namespace eng
