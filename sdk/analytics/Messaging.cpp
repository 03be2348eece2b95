/*
 * Holds one handler for tokens and one for messages, and plays deliveries to them. A delivery is a
 * job on the worker thread that writes its event line, then posts to the main-thread queue, where
 * the handler is looked up and called. Setting a handler replaces the one before it.
 */
#include "sdk/analytics/Messaging.h"

#include <mutex>

#include "sdk/core/Background.h"
#include "sdk/core/EventLog.h"

namespace sdk {
namespace {

struct MessagingState {
  std::mutex mutex;
  std::function<void(const std::string&)> token;
  std::function<void(const std::string&)> message;
};

MessagingState& State() {
  // Never destroyed: the worker thread may still write while the process exits.
  static auto* state = new MessagingState;
  return *state;
}

}  // namespace

void Messaging::SetTokenReceived(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(State().mutex);
  State().token = std::move(handler);
}

void Messaging::SetMessageReceived(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(State().mutex);
  State().message = std::move(handler);
}

void Messaging::DeliverToken(std::string token) {
  Background::Run([token = std::move(token)] {
    EventLog::Write("messaging", "token", {{"value", EventLog::REDACTED}});
    Background::ToMain(0, [token] {
      // Looked up when the answer runs, so a handler set or cleared after the delivery still
      // counts. It is copied out and called without the lock, because a handler that calls
      // SetTokenReceived would otherwise lock the same mutex twice.
      std::function<void(const std::string&)> handler;
      {
        std::lock_guard lock(State().mutex);
        handler = State().token;
      }
      if (handler) handler(token);
    });
  });
}

void Messaging::DeliverMessage(std::string from) {
  Background::Run([from = std::move(from)] {
    EventLog::Write("messaging", "message", {{"from", from}});
    Background::ToMain(0, [from] {
      std::function<void(const std::string&)> handler;
      {
        std::lock_guard lock(State().mutex);
        handler = State().message;
      }
      if (handler) handler(from);
    });
  });
}

void Messaging::Reset() {
  std::lock_guard lock(State().mutex);
  State().token = {};
  State().message = {};
}

}  // namespace sdk
