#pragma once
// What an SDL window on X11 shows, read back from the X server (Xlib's names clash with the engine's and
// GoogleTest's, so they stay in WindowReadBack.cpp).
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Window;

namespace rendertest {

// False in a build without Xlib, where no window can be read back.
bool CanReadWindows();
// "" when the `width` x `height` pixels of `window` can be read and compared with a frame target's: an X11
// window of that size with a 24-bit little-endian true colour visual, in a build with Xlib; else why not.
std::string WindowReadBackProblem(SDL_Window* window, int width, int height);
// The window's pixels, rows from the BOTTOM as RenderDevice::ReadFrame gives them, alpha 255; empty when they
// cannot be read. Waits for every request sent on the window's connection first.
std::vector<eng::Pixel> ReadWindow(SDL_Window* window, int width, int height);

}  // namespace rendertest
