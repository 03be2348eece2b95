#pragma once
// A list of listeners added at run time (`button->onClick.AddListener(fn)`). Invoke calls the listeners present
// when it starts, in the order they were added; a listener removed during the call is skipped, one added during
// the call waits for the next Invoke. Main thread only.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.emplace_back(++lastId_, std::move(listener));
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const auto& l : listeners_) ids.push_back(l.first);
    for (int id : ids) {
      auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; });
      if (it == listeners_.end()) continue;
      Listener copy = it->second;  // the listener may remove itself while it runs
      copy(args...);
    }
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int lastId_ = 0;
};

}  // namespace eng
