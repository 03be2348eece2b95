#pragma once
// Stand-in of crash reporting: non-fatal exceptions and the user id (written redacted). Thread-safe.
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class Crashlytics {
 public:
  static void LogException(std::string_view message);
  static void SetUserId(std::string_view id);
  // The messages of the exceptions recorded since the last Reset.
  static std::vector<std::string> Exceptions();
  static bool UserIdSet();
  static void Reset();
};

}  // namespace sdk
