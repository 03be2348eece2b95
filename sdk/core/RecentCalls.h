#pragma once
// The in-memory record of what a stand-in (or the game's analytics facade) was asked, for tests and the
// developer's tools. A long session must not grow it without bound, so it keeps only the newest entries:
// once it holds MAX entries the oldest quarter is dropped (a whole quarter at a time, so adding stays cheap).
// Tests read far fewer entries than that. Not thread-safe: the owner guards it.
#include <cstddef>
#include <utility>
#include <vector>

namespace sdk {

template <class T>
class RecentCalls {
 public:
  static constexpr std::size_t MAX = 4096;

  void Add(T item) {
    if (items_.size() >= MAX) items_.erase(items_.begin(), items_.begin() + MAX / 4);
    items_.push_back(std::move(item));
  }
  const std::vector<T>& Items() const { return items_; }
  void Clear() { items_.clear(); }

 private:
  std::vector<T> items_;
};

}  // namespace sdk
