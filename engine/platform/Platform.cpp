#include "engine/platform/Platform.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderDevice.h"

namespace eng {
namespace {

Key MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_r: return Key::R;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_d: return Key::D;
    case SDLK_s: return Key::S;
    case SDLK_F1: return Key::F1;
    default: return Key::Unknown;
  }
}

bool g_backgrounded = false;

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BUBBLE_XLIB)
// A window destroyed by another program: X reports every later request on it as an error, and Xlib's own handler
// ends the process on the first one. Errors about our own window are noted instead, and the game then ends as a
// close does (its progress saved).
unsigned long g_xWindow = 0;
bool g_xWindowGone = false;
XErrorHandler g_previousXHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (g_xWindow != 0 && error->resourceid == g_xWindow &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    g_xWindowGone = true;
    return 0;
  }
  return g_previousXHandler != nullptr ? g_previousXHandler(display, error) : 0;
}

// The connection to the display is gone: the server dropped this client (xkill, `xdotool windowkill`) or ended.
// Xlib calls this from inside whichever call found it out and ends the process with exit(1) if it returns, and
// that exit's shutdown (the renderer, the window, SDL's video) would wait on the dead connection for good. So
// nothing more runs that talks to the display: every change of progress is committed as it is made, and what
// is still held back (a write a full disk refused) is written now; a transaction under way stays unwritten,
// whole. Then the line, which says whether that last write made it (or that no store could be opened, so nothing
// was ever kept), is out and the game ends at once, with 0 as a close ends it. Main thread: SDL makes its X calls
// there.
int OnXConnectionLost(Display* display) {
  const char* name = display != nullptr ? DisplayString(display) : nullptr;
  Prefs::Save();
  const std::string& openError = Prefs::OpenError();
  const std::size_t unsaved = Prefs::Unsaved();
  const std::string kept =
      !openError.empty() ? "; no progress could be kept: the store could not be opened (" + openError + ")"
      : unsaved == 0     ? std::string(" with its progress kept")
                         : " keeping the progress saved before; " + std::to_string(unsaved) +
                           " value(s) of its last moments could not be saved";
  Log::Warning("platform", "the connection to the display " + std::string(name != nullptr ? name : "") +
                               " was lost; the game ends" + kept);
  std::fflush(nullptr);
  ::_exit(0);
}

// Once per window, on X11 only: watch for its destruction and for the loss of the display.
void WatchXWindow(const RenderDevice& device) {
  SDL_Window* window = device.NativeWindow();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (window == nullptr || driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  if (g_xWindow == info.info.x11.window) return;
  g_xWindow = info.info.x11.window;
  g_xWindowGone = false;
  // The library is SDL's own (the same libX11 in the process), so the handlers are those SDL's calls meet.
  const XErrorHandler previous = XSetErrorHandler(OnXError);
  if (previous != OnXError) g_previousXHandler = previous;
  XSetIOErrorHandler(OnXConnectionLost);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool XWindowGone(const SDL_Event& e) {
  if (e.type == SDL_SYSWMEVENT && e.syswm.msg != nullptr && e.syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == g_xWindow) g_xWindowGone = true;
  }
  return g_xWindowGone;
}
#else
void WatchXWindow(const RenderDevice&) {}
bool XWindowGone(const SDL_Event&) { return false; }
#endif

}  // namespace

void Platform::PumpEvents(RenderDevice& device) {
  // Window points to screen pixels through the letterbox that keeps the picture's proportions.
  auto toEngine = [&](float x, float y) { return device.WindowToScreen(x, y); };
  WatchXWindow(device);
  SDL_Event e{};
  bool gone = XWindowGone(e);
  while (!gone && SDL_PollEvent(&e)) {
    if ((gone = XWindowGone(e))) break;
    switch (e.type) {
      case SDL_QUIT: Device::Quit(); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          Input::PushPointer(PointerEvent::Kind::Down, toEngine(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          Input::PushPointer(PointerEvent::Kind::Up, toEngine(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          Input::PushPointer(PointerEvent::Kind::Move, toEngine(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // Touch coordinates are normalised to the window.
        const Vec2 window = device.WindowPoints();
        const Vec2 p = toEngine(e.tfinger.x * window.x, e.tfinger.y * window.y);
        auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                    : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                             : PointerEvent::Kind::Move;
        // The first finger is pointer 0; the others are extra touches.
        static SDL_FingerID first = -1;
        if (kind == PointerEvent::Kind::Down && first == -1) first = e.tfinger.fingerId;
        int id = e.tfinger.fingerId == first ? 0 : static_cast<int>(e.tfinger.fingerId & 0xffff) + 1;
        Input::PushPointer(kind, p, id);
        if (kind == PointerEvent::Kind::Up && e.tfinger.fingerId == first) first = -1;
        break;
      }
      case SDL_KEYDOWN:
        if (!e.key.repeat) Input::PushKey(MapKey(e.key.keysym.sym), true);
        break;
      case SDL_KEYUP: Input::PushKey(MapKey(e.key.keysym.sym), false); break;
      case SDL_TEXTINPUT: Input::PushText(e.text.text); break;
      case SDL_WINDOWEVENT:
        // The app is in the background while its window is not seen (minimised or hidden), as a phone app is
        // while another has the screen. Keyboard focus moving to another window (alt-tab) leaves the game in
        // the foreground: it is still on screen.
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            if (!g_backgrounded) {
              g_backgrounded = true;
              World::EnterBackground();
            }
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            if (g_backgrounded) {
              g_backgrounded = false;
              World::EnterForeground();
            }
            device.WantPresent();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            device.WantPresent();
            break;
          case SDL_WINDOWEVENT_CLOSE: Device::Quit(); break;
          default: break;
        }
        break;
      // The renderer lost its targets' pixels (a GL context reset): the frame target is drawn again whole.
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: device.WantPresent(); break;
      default: break;
    }
  }
  if (gone) {
    device.LoseWindow();
    Device::Quit();
  }
}

}  // namespace eng
