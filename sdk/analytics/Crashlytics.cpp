/*
 * Keeps exception messages and a flag for the user id in one mutex-guarded state, and mirrors each
 * recorded call to the event log. The id passed in is dropped: only the flag and a redacted line
 * remain of it.
 */
#include "sdk/analytics/Crashlytics.h"

#include <mutex>

#include "sdk/core/EventLog.h"

namespace sdk {
namespace {

struct CrashState {
  std::mutex mutex;
  std::vector<std::string> exceptions;
  bool userId = false;
};

CrashState& State() {
  // Never destroyed: the worker thread may still write while the process exits.
  static auto* state = new CrashState;
  return *state;
}

}  // namespace

void Crashlytics::LogException(std::string_view message) {
  {
    std::lock_guard lock(State().mutex);
    State().exceptions.emplace_back(message);
  }
  // Written after the block above has released the state's lock, so the event log takes its own
  // lock without this one held.
  EventLog::Write("crash", "exception", {{"message", std::string(message)}});
}

void Crashlytics::SetUserId(std::string_view) {
  {
    std::lock_guard lock(State().mutex);
    State().userId = true;
  }
  EventLog::Write("crash", "user_id", {{"value", EventLog::REDACTED}});
}

std::vector<std::string> Crashlytics::Exceptions() {
  std::lock_guard lock(State().mutex);
  return State().exceptions;
}

bool Crashlytics::UserIdSet() {
  std::lock_guard lock(State().mutex);
  return State().userId;
}

void Crashlytics::Reset() {
  std::lock_guard lock(State().mutex);
  State().exceptions.clear();
  State().userId = false;
}

}  // namespace sdk
