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

void Platform::PumpEvents(const RenderDevice& device) {
  Vec2 logical = device.ScreenSize();
  int ww = static_cast<int>(logical.x), wh = static_cast<int>(logical.y);
  if (SDL_Window* w = SDL_GetMouseFocus()) SDL_GetWindowSize(w, &ww, &wh);
  auto toEngine = [&](float x, float y) {
    float sx = ww > 0 ? logical.x / static_cast<float>(ww) : 1.f;
    float sy = wh > 0 ? logical.y / static_cast<float>(wh) : 1.f;
    return Vec2{x * sx, logical.y - y * sy};
  };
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
        Vec2 p{e.tfinger.x * logical.x, logical.y - e.tfinger.y * logical.y};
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
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !g_backgrounded) {
          g_backgrounded = true;
          World::EnterBackground();
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && g_backgrounded) {
          g_backgrounded = false;
          World::EnterForeground();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          World::SendFocus(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          World::SendFocus(true);
        }
        break;
      default: break;
    }
  }
}

}  // namespace eng
