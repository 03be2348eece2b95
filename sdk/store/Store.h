#pragma once
// Stand-in of the app store's in-app purchases. A purchase answers on the main thread, from the stand-in's
// thread, with how it ended; offline (the default) every product reports NotAvailable.
#include <functional>
#include <string>
#include <vector>

namespace sdk {

enum class PurchaseResult { Done, NotAvailable, Cancelled, Failed };
const char* PurchaseResultName(PurchaseResult result);

class Store {
 public:
  struct Script {
    PurchaseResult result = PurchaseResult::NotAvailable;
    double delaySeconds = 0;
  };
  static void Purchase(const std::string& productId, std::function<void(PurchaseResult)> done);
  static void SetScript(Script script);
  // The product ids asked for (the newest few thousand), in order.
  static std::vector<std::string> Requests();
  static void Reset();
};

}  // namespace sdk
