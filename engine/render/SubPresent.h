#pragma once
// Shows only the changed parts of a frame in a GL window on X11, for a GL that rasterises on the CPU. There a GL
// present copies the frame target whole into the back buffer and then all of it to the window, and wakes the
// rasteriser's threads for that copy, however little changed. Instead the changed rectangles are read back
// from the frame target and put into the window with plain X11 image copies (what SDL does for a software
// window); the rest of the window keeps the picture last shown, and the next whole present replaces all of it.
// Not available (every present stays whole) off X11, without Xlib, or for a visual other than 24-bit
// little-endian true colour. Engine-internal. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class SubPresent {
 public:
  // For `window` on X11, or null when its parts cannot be put there.
  static std::unique_ptr<SubPresent> Attach(SDL_Window* window);
  ~SubPresent();
  SubPresent(const SubPresent&) = delete;
  SubPresent& operator=(const SubPresent&) = delete;

  // Puts the rectangles `parts` of the render target now set on `renderer` (its pixels, top-left origin) into
  // the window at (dx, dy) from their place. False when a part cannot be read back: the caller then shows the
  // frame whole.
  bool Put(SDL_Renderer* renderer, const std::vector<PixelRect>& parts, int dx, int dy);

 private:
  SubPresent() = default;
  void* display_ = nullptr;
  unsigned long window_ = 0;
  void* visual_ = nullptr;
  void* gc_ = nullptr;
  int depth_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace eng
