/*
 * Plays back a scripted purchase outcome from one mutex-guarded state: the caller's thread records
 * the product id, a background task reads the script and logs the result, and the main thread gets
 * the callback.
 */
#include "sdk/store/Store.h"

#include <mutex>

#include "sdk/core/Background.h"
#include "sdk/core/EventLog.h"
#include "sdk/core/RecentCalls.h"

namespace sdk {
namespace {

struct StoreState {
  std::mutex mutex;
  Store::Script script;
  RecentCalls<std::string> requests;
};

StoreState& State() {
  // Never destroyed: the worker thread may still write while the process exits.
  static auto* state = new StoreState;
  return *state;
}

}  // namespace

const char* PurchaseResultName(PurchaseResult result) {
  switch (result) {
    case PurchaseResult::Done: return "Done";
    case PurchaseResult::NotAvailable: return "NotAvailable";
    case PurchaseResult::Cancelled: return "Cancelled";
    case PurchaseResult::Failed: return "Failed";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "Failed";
}

void Store::Purchase(const std::string& productId, std::function<void(PurchaseResult)> done) {
  {
    std::lock_guard lock(State().mutex);
    State().requests.Add(productId);
  }
  Background::Run([productId, done = std::move(done)] {
    Script script;
    {
      // Read when the task runs, so a SetScript made after Purchase can still decide the result;
      // the copy frees the lock before logging.
      std::lock_guard lock(State().mutex);
      script = State().script;
    }
    EventLog::Write("store", "purchase", {{"product", productId}, {"result", PurchaseResultName(script.result)}});
    Background::ToMain(script.delaySeconds, [done, result = script.result] {
      if (done) done(result);
    });
  });
}

void Store::SetScript(Script script) {
  std::lock_guard lock(State().mutex);
  State().script = script;
}

std::vector<std::string> Store::Requests() {
  std::lock_guard lock(State().mutex);
  // The returned vector is built before the lock is released.
  return State().requests.Items();
}

void Store::Reset() {
  std::lock_guard lock(State().mutex);
  // Queued purchases still answer: one that has not read the script yet reports NotAvailable with
  // no delay.
  State().script = {};
  State().requests.Clear();
}

}  // namespace sdk
