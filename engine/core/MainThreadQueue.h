#pragma once
// Work posted from other threads (SDK callbacks) runs on the main thread at the start of
// the next frame, in post order. Post is thread-safe; Drain is for the frame loop.
#include <functional>

namespace eng {

class MainThreadQueue {
 public:
  static void Post(std::function<void()> work);
  static int Drain();
  static void Reset();
};

}  // namespace eng
