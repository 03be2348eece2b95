#include "engine/platform/Platform.h"

#include <SDL.h>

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

}  // namespace

void Platform::PumpEvents(RenderDevice& device) {
  // Window points to screen pixels through the letterbox that keeps the picture's proportions.
  auto toEngine = [&](float x, float y) { return device.WindowToScreen(x, y); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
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
      default: break;
    }
  }
}

}  // namespace eng
