#pragma once
// The desktop's events turned into the engine's: pointer and touch input (y flipped to the
// bottom-left origin, scaled from window to logical pixels), the back key, window close
// (Device::Quit), focus and minimise (World::EnterBackground / EnterForeground).
namespace eng {

class RenderDevice;

class Platform {
 public:
  static void PumpEvents(const RenderDevice& device);
};

}  // namespace eng
