/*
 * Copies rectangles of the current render target into an X11 window without a whole present.
 * Attach checks once that the window's pixel layout matches the words read back and gathers the X
 * handles; Put then reads each rectangle into a reused buffer, wraps it as an image and sends it.
 * Built without X11 support, Attach gives null and Put reports failure.
 */
#include "engine/render/SubPresent.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BUBBLE_XLIB)
#include <X11/Xutil.h>
#endif

#include "engine/core/Log.h"

namespace eng {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BUBBLE_XLIB)

std::unique_ptr<SubPresent> SubPresent::Attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the version is filled in first.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* display = info.info.x11.display;
  const Window xWindow = info.info.x11.window;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, xWindow, &attributes) == 0 || attributes.visual == nullptr) return nullptr;
  // The frame target reads back as ARGB words; in a little-endian image of a 24-bit true colour visual with
  // these masks each word is the window's pixel as it is.
  const Visual* v = attributes.visual;
  if ((attributes.depth != 24 && attributes.depth != 32) || v->red_mask != 0xff0000 || v->green_mask != 0xff00 ||
      v->blue_mask != 0xff || ImageByteOrder(display) != LSBFirst)
    return nullptr;
  // Made after the checks, so none of their early returns has a context to free.
  GC gc = XCreateGC(display, xWindow, 0, nullptr);
  if (gc == nullptr) return nullptr;
  std::unique_ptr<SubPresent> sub(new SubPresent());
  sub->display_ = display;
  sub->window_ = xWindow;
  sub->visual_ = attributes.visual;
  sub->gc_ = gc;
  sub->depth_ = attributes.depth;
  Log::Info("render", "a frame drawn in part shows only its changed parts in the window");
  return sub;
}

SubPresent::~SubPresent() {
  // Only the graphics context was created here; freeing it needs the display still open.
  if (gc_ != nullptr) XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
}

bool SubPresent::Put(SDL_Renderer* renderer, const std::vector<PixelRect>& parts, int dx, int dy) {
  Display* display = static_cast<Display*>(display_);
  for (const PixelRect& r : parts) {
    if (r.w <= 0 || r.h <= 0) continue;
    pixels_.resize(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
    const SDL_Rect from{r.x, r.y, r.w, r.h};
    // A failure part way leaves earlier rectangles already queued for the window.
    if (SDL_RenderReadPixels(renderer, &from, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), r.w * 4) != 0) return false;
    XImage* image = XCreateImage(display, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels_.data()), static_cast<unsigned>(r.w),
                                 static_cast<unsigned>(r.h), 32, r.w * 4);
    if (image == nullptr) return false;
    // Xlib copies the pixels into its request, so the next rectangle may reuse the buffer.
    XPutImage(display, static_cast<Window>(window_), static_cast<GC>(gc_), image, 0, 0, r.x + dx, r.y + dy,
              static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    image->data = nullptr;  // ours, not Xlib's to free
    XDestroyImage(image);
  }
  // The puts are only queued until this sends them.
  XFlush(display);
  return true;
}

#else

std::unique_ptr<SubPresent> SubPresent::Attach(SDL_Window*) { return nullptr; }
SubPresent::~SubPresent() = default;
bool SubPresent::Put(SDL_Renderer*, const std::vector<PixelRect>&, int, int) { return false; }

#endif

}  // namespace eng
