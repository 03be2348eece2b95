/*
 * Runs posted jobs one at a time, in order, on a single thread, and passes their answers to the
 * main-thread queue. Jobs and both flags are guarded by one mutex; wake_ signals new work or the
 * end, idle_ signals that nothing is left.
 */
#include "sdk/core/Background.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/DelayedCall.h"
#include "engine/core/MainThreadQueue.h"

namespace sdk {
namespace {

// One thread, started on the first job and joined when the process ends.
class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_all();
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    // The queue is already empty while the last job runs, so busy_ is needed to wait for its end.
    // A job must not call this: it would wait for itself.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Stopping ends the loop only once the queue is empty, so the destructor's join waits for
      // the jobs still queued.
      if (jobs_.empty()) return;
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      // Unlocked during the job, so that it and other threads can post more.
      lock.unlock();
      job();
      lock.lock();
      busy_ = false;
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

void Background::Run(std::function<void()> job) { TheWorker().Post(std::move(job)); }

void Background::ToMain(double delaySeconds, std::function<void()> answer) {
  eng::MainThreadQueue::Post([delaySeconds, answer = std::move(answer)]() mutable {
    if (delaySeconds > 0)
      eng::DelayedCalls::After(delaySeconds, std::move(answer), {.realtime = true});
    else
      answer();
  });
}

void Background::WaitIdle() { TheWorker().WaitIdle(); }

}  // namespace sdk
