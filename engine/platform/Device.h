#pragma once
// What the game asks of the device: memory, network reachability, the application id,
// opening a URL, quitting. Desktop values come from the system or from settings
// (environment variables), so tests and headless runs can choose them.
#include <string>

namespace eng {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Device {
 public:
  // Physical memory in megabytes ($BUBBLE_MEMORY_MB when set to a positive number).
  static int SystemMemoryMB();
  // BUBBLE_REACHABILITY = none | carrier | lan (default lan).
  static NetworkReachability Reachability();
  static void SetReachability(NetworkReachability r);
  // BUBBLE_APP_ID, default "com.bubble.shooter".
  static std::string ApplicationId();
  // Only http and https addresses are opened (through the desktop's handler); anything
  // else is refused with a log line. The last address asked for is kept for tests.
  static bool OpenURL(const std::string& url);
  static const std::string& LastOpenedURL();
  // The display's refresh rate in Hz: the current mode of the first display, 60 when the video system is not up
  // or the display does not say (the offscreen driver); BUBBLE_REFRESH_RATE (a positive number) overrides it.
  static int RefreshRate();
  // Asks the frame loop to end after the current frame.
  static void Quit();
  static bool QuitRequested();
  static void ClearQuit();
  // The game never runs inside an editor.
  static constexpr bool IsEditor() { return false; }
};

}  // namespace eng
