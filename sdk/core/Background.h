#pragma once
// The stand-ins' own worker thread. Outside services answer their asynchronous calls from threads of their
// own; the stand-ins do the same: the work of a call runs here, and its answer is handed to the game through
// the engine's main-thread queue (ToMain), so no game code ever runs on this thread.
#include <functional>

namespace sdk {

class Background {
 public:
  // Runs `job` on the worker thread, after the jobs posted before it. Thread-safe.
  static void Run(std::function<void()> job);
  // Posts `answer` to the main-thread queue; once it is drained the answer runs after `delaySeconds` of the
  // engine's unscaled clock (at once when 0). Thread-safe.
  static void ToMain(double delaySeconds, std::function<void()> answer);
  // Blocks until every job posted so far has run (so its answer is in the main-thread queue). Tests and
  // fixed-step runs call it before a frame to keep the order of answers deterministic.
  static void WaitIdle();
};

}  // namespace sdk
