#pragma once
// Brings the engine up for a program: window (or the offscreen driver), graphics, audio,
// the frame hooks (input, UI, physics, audio, rendering), an optional input script and
// screenshots. The executable and the end-to-end tests drive frames through it.
#include <optional>
#include <string>

#include "engine/input/Input.h"

#include "engine/render/Rect.h"

namespace eng {

class RenderDevice;

struct RuntimeOptions {
  int width = 540;  // the window's size (see WindowConfig: a landscape one shows the portrait screen between bars)
  int height = 960;
  // The size was not asked for: a desktop window opens at the largest 9:16 that fits the display.
  bool fitToDisplay = false;
  bool headless = false;
  // Insets from the left, top, right and bottom edges, pixels (emulates a notch).
  float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
  std::optional<InputScript> inputScript;  // timed events to replay, already read and parsed by the caller
  std::string title = "Bubble";
  // The renderer to draw with ("" or "auto": the fastest here); see WindowConfig.
  std::string renderer;
};

class Runtime {
 public:
  // False (logged) when no window can be had even offscreen; the engine then runs without drawing.
  static bool Start(const RuntimeOptions& options);
  static void Shutdown();
  // Adds the engine's frame hooks; World::Reset clears them, so tests call this after it.
  static void InstallHooks();
  // Pumps desktop events, then runs one frame of `seconds`.
  static void Frame(double seconds);
  static RenderDevice* Device();
  static bool Headless();
  // The input script has played every event.
  static bool InputScriptFinished();
};

}  // namespace eng
