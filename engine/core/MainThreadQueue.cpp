/*
 * Keeps posted callables in a mutex-guarded list until Drain takes the whole list and runs it.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_work;
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(g_mutex);
  g_work.push_back(std::move(work));
}

int MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    // Swapping lets the work run unlocked, so an item may call Post without deadlock; what it
    // posts waits for the next Drain.
    batch.swap(g_work);
  }
  for (auto& w : batch) {
    try {
      if (w) w();
    } catch (const std::exception& e) {
      Log::Error("main-thread", std::string("posted work threw: ") + e.what());
    }
  }
  return static_cast<int>(batch.size());
}

void MainThreadQueue::Reset() {
  std::lock_guard lock(g_mutex);
  g_work.clear();
}

}  // namespace eng
