#pragma once
// Stand-in of push messaging: a registration token and incoming messages, announced on the main thread to
// the handlers set here. Offline nothing arrives by itself; Deliver* plays a token or a message from the
// stand-in's thread, as the real service does.
#include <functional>
#include <string>

namespace sdk {

class Messaging {
 public:
  static void SetTokenReceived(std::function<void(const std::string& token)> handler);
  static void SetMessageReceived(std::function<void(const std::string& from)> handler);
  static void DeliverToken(std::string token);
  static void DeliverMessage(std::string from);
  static void Reset();
};

}  // namespace sdk
