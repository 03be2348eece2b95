/*
 * Reads a window's pixels straight from the X server, so a test compares what is really displayed,
 * not what the renderer holds. Both the check and the read get the X11 handles from one lookup,
 * whose null display means failure. The check comes first: its size and colour-mask tests are what
 * the read's rectangle and bit shifts rely on.
 */
#include "engine/render/WindowReadBack.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#if defined(BUBBLE_XLIB) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
// Needs SDL's X11 driver as well as Xlib, since SDL_SysWMinfo has its x11 member only then.
#define BUBBLE_TEST_READS_X11 1
#endif

namespace rendertest {

#ifdef BUBBLE_TEST_READS_X11

namespace {

struct XTarget {
  Display* display = nullptr;
  Window window = 0;
};

XTarget Find(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL compares this version with its own before filling the struct, so it must be set before the
  // call.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

}  // namespace

bool CanReadWindows() { return true; }

std::string WindowReadBackProblem(SDL_Window* window, int width, int height) {
  const XTarget x = Find(window);
  if (x.display == nullptr) return "not an X11 window";
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x.display, x.window, &attributes) == 0 || attributes.visual == nullptr)
    return "the X server tells nothing of the window";
  if (attributes.width != width || attributes.height != height)
    return "the window is " + std::to_string(attributes.width) + "x" + std::to_string(attributes.height);
  const Visual* v = attributes.visual;
  // These masks match the shifts by 16, 8 and 0 in ReadWindow.
  if (attributes.depth != 24 || v->red_mask != 0xff0000 || v->green_mask != 0xff00 || v->blue_mask != 0xff ||
      ImageByteOrder(x.display) != LSBFirst)
    return "the window's visual is not 24-bit little-endian true colour";
  return {};
}

std::vector<eng::Pixel> ReadWindow(SDL_Window* window, int width, int height) {
  std::vector<eng::Pixel> pixels;
  const XTarget x = Find(window);
  if (x.display == nullptr) return pixels;
  // False keeps queued events for SDL's event loop; True would discard them.
  XSync(x.display, False);
  // Xlib raises a BadMatch error if the rectangle reaches outside the window.
  XImage* image = XGetImage(x.display, x.window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int px = 0; px < width; ++px) {
      const unsigned long p = XGetPixel(image, px, y);
      // X rows run from the top, so they are flipped: at 3 x 4, column 2 of row 0 lands at (4 - 1
      // - 0) * 3 + 2 = 11.
      pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(px)] = {
          static_cast<uint8_t>((p >> 16) & 0xff), static_cast<uint8_t>((p >> 8) & 0xff),
          static_cast<uint8_t>(p & 0xff), 255};
    }
  XDestroyImage(image);
  return pixels;
}

#else

bool CanReadWindows() { return false; }
std::string WindowReadBackProblem(SDL_Window*, int, int) { return "built without Xlib"; }
std::vector<eng::Pixel> ReadWindow(SDL_Window*, int, int) { return {}; }

#endif

}  // namespace rendertest
