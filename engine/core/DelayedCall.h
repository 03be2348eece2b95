#pragma once
// Delayed calls tied to no scene object: they always fire unless killed by handle or by
// owner key. A call never fires inline: a delay of 0 fires on the next frame. Calls due at
// the same time fire in the order they were scheduled. Main thread only.
#include <cstdint>
#include <functional>

namespace eng {

struct DelayHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const DelayHandle&) const = default;
};

struct DelayOptions {
  bool realtime = false;  // unscaled time instead of scaled game time
  uint64_t owner = 0;     // any key (e.g. an object id's Key()) to kill calls together
};

class DelayedCalls {
 public:
  static DelayHandle After(double seconds, std::function<void()> call, DelayOptions options = {});
  static bool Kill(DelayHandle handle);
  static int KillOwner(uint64_t owner);
  static bool IsPending(DelayHandle handle);
  static int PendingCount();

  // Frame loop only.
  static void FirePass();
  static void Reset();
};

}  // namespace eng
