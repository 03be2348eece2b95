#pragma once
// The service layer's events: one multicast callback per event object. Owners add and remove handlers,
// the announcer invokes, and Destroy drops every handler at once (one-shot events destroy themselves right
// after they fire). Handlers run in the order added; a handler may destroy the event it is called from (the
// handlers of that announce still run, as the list was taken when the announce began). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

class IAction {
 public:
  virtual ~IAction() = default;
  virtual void Destroy() = 0;
};

// A multicast callback taking `Args`.
template <class... Args>
class Multicast {
 public:
  using Handler = std::function<void(Args...)>;
  // Adds `handler`; the id removes it again.
  std::uint64_t operator+=(Handler handler) {
    handlers_.push_back({++nextId_, std::move(handler)});
    return nextId_;
  }
  void operator-=(std::uint64_t id) { std::erase_if(handlers_, [id](const auto& h) { return h.first == id; }); }
  bool Empty() const { return handlers_.empty(); }
  std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }
  void operator()(Args... args) const {
    const auto handlers = handlers_;
    for (const auto& entry : handlers)
      if (entry.second) entry.second(args...);
  }

 private:
  std::vector<std::pair<std::uint64_t, Handler>> handlers_;
  std::uint64_t nextId_ = 0;
};

// A parameterless event; empty after construction.
class BaseAction : public IAction {
 public:
  Multicast<> Action;
  void Destroy() override { Action.Clear(); }
};

// An event with one argument; empty after construction.
template <class T>
class BaseActionOf : public IAction {
 public:
  Multicast<T> Action;
  void Destroy() override { Action.Clear(); }
};

// The three typed events start with one shared do-nothing handler that writes "I just executed Event 6 with
// <argument>" to the console, so an event is never empty before Destroy.
class IntAction : public BaseActionOf<std::int32_t> {
 public:
  IntAction();
};

class BooleanAction : public BaseActionOf<bool> {
 public:
  BooleanAction();
};

// The purchase event; its argument is a shop-item key.
class ShopItemKeyAction : public BaseActionOf<std::int32_t> {
 public:
  ShopItemKeyAction();
};

// One handler on a shared event, removed when the subscription is reset or destroyed, unless the event is gone
// already: views subscribe to long-lived services' events this way so that no event reaches a destroyed view.
template <class Event>
class Subscription {
 public:
  Subscription() = default;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  template <class F>
  void Set(const std::shared_ptr<Event>& event, F&& handler) {
    Reset();
    if (!event) return;
    event_ = event;
    id_ = event->Action += std::forward<F>(handler);
  }
  void Reset() {
    if (const std::shared_ptr<Event> event = event_.lock(); event && id_) event->Action -= id_;
    event_.reset();
    id_ = 0;
  }
  bool Active() const { return id_ != 0 && !event_.expired(); }

 private:
  std::weak_ptr<Event> event_;
  std::uint64_t id_ = 0;
};

}  // namespace game
