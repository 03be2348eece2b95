#pragma once
// Builds the service layer when the app boots: the persistent kernel object with its services as children
// (FireBaseController with RemoteConfigController, AppFlyerController, FacebookController, Purchaser, and
// AdsManager with its ad adapters), the event controller, the interstitial overlay (LoadingTransition) and the
// local event file (events.jsonl in the player's data folder). Run options:
// a remote-overrides file (the local "server" values of remote configuration). Main thread only.
#include <string>

namespace game {

class Kernel;

class ServicesBoot {
 public:
  static constexpr const char* EVENT_FILE = "events.jsonl";

  // Creates the kernel object (once per process; later calls return the first). Opens the event file.
  static Kernel* Create();
  // Reads the overrides file (the remote values every fetch of the run answers); "" for none. What is wrong
  // with the file, in one line naming it ("" when it was read).
  static std::string SetRemoteOverrides(const std::string& path);
  static const std::string& RemoteOverrides();
  // Back to the state before any boot: the service statics and the stand-ins (tests).
  static void ResetAll();
};

}  // namespace game
