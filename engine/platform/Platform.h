#pragma once
// The desktop's events turned into the engine's: pointer and touch input (y flipped to the
// bottom-left origin, mapped from the window through the letterbox to screen pixels), the back key, window
// close (Device::Quit), minimise or hide and restore (World::EnterBackground / EnterForeground; keyboard focus
// alone changes nothing), and the window's picture to show again (uncovered, resized).
namespace eng {

class RenderDevice;

class Platform {
 public:
  static void PumpEvents(RenderDevice& device);
};

}  // namespace eng
