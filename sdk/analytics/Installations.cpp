#include "sdk/analytics/Installations.h"

#include <mutex>
#include <random>

#include "sdk/core/Background.h"
#include "sdk/core/EventLog.h"

namespace sdk {
namespace {

struct InstallState {
  std::mutex mutex;
  Installations::Script script;
  std::string generated;
};

InstallState& State() {
  // Never destroyed: the worker thread may still write while the process exits.
  static auto* state = new InstallState;
  return *state;
}

std::string NewId() {
  static constexpr char ALPHABET[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
  std::random_device device;
  std::mt19937 random(device());
  std::string id;
  for (int i = 0; i < 22; ++i) id += ALPHABET[random() % 64];
  return id;
}

}  // namespace

void Installations::GetIdAsync(std::function<void(const IdResult&)> done) {
  Background::Run([done = std::move(done)] {
    IdResult result;
    double delay = 0;
    {
      std::lock_guard lock(State().mutex);
      const Script& s = State().script;
      delay = s.outcome.delaySeconds;
      result.status = s.outcome.status;
      if (result.status == TaskStatus::Faulted) {
        result.errors.emplace_back(s.outcome.errorCode, s.outcome.error);
        result.errors.insert(result.errors.end(), s.innerErrors.begin(), s.innerErrors.end());
      } else if (result.status == TaskStatus::Completed) {
        if (State().generated.empty()) State().generated = NewId();
        result.id = s.id.empty() ? State().generated : s.id;
      }
    }
    EventLog::Write("installations", "get_id",
                    {{"status", result.status == TaskStatus::Completed   ? "completed"
                                : result.status == TaskStatus::Cancelled ? "cancelled"
                                                                         : "faulted"}});
    Background::ToMain(delay, [done, result] {
      if (done) done(result);
    });
  });
}

void Installations::SetScript(Script script) {
  std::lock_guard lock(State().mutex);
  State().script = std::move(script);
}

void Installations::Reset() {
  std::lock_guard lock(State().mutex);
  State().script = {};
}

}  // namespace sdk
