#pragma once
// Parking: a component whose per-frame work depends only on its object's pose (a renderer's bounds out of view,
// a still body's pushed pose) leaves its per-frame pass while that pose stays as it is, so the pass costs what
// moves and what is seen, not the number of objects in the level. The pose is not polled: a parked component is
// counted on every transform of its chain (Transform::ParkedBelow), and a change of any of them (a move, a
// re-parent, a destroy) brings it back through ReleaseParkedUnder before the next pass.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

class GameObject;

class Parkable {
 public:
  virtual ~Parkable() = default;
  bool IsParked() const { return parked_; }
  // Back into its pass (a no-op when not parked).
  virtual void Unpark() = 0;

 protected:
  // Marks this component parked on `object` (its own) and counts it on every transform of the object's chain, or
  // takes both back; each kind keeps its own list and figures around these.
  void MarkParked(GameObject& object);
  void MarkUnparked(GameObject& object);

  template <class T>
  friend class UnparkedList;
  bool parked_ = false;
  bool listed_ = false;     // in the unparked list
  bool returning_ = false;  // unparked, waiting to be merged back into the list
  uint64_t seq_ = 0;        // when it joined: the list keeps this order
};

// Unparks every parked component at or under `object`: the hook transforms call before their pose or chain changes.
void ReleaseParkedUnder(GameObject* object);

// The components of one kind that are not parked, in the order they joined, which their pass keeps.
template <class T>
class UnparkedList {
 public:
  void Join(T* item) {
    item->seq_ = ++lastSeq_;
    list_.push_back({item->seq_, item});
    item->listed_ = true;
  }
  // Out of the list and of those returning to it; idempotent.
  void Leave(T* item) {
    if (item->listed_) {
      auto it = std::lower_bound(list_.begin(), list_.end(), item->seq_,
                                 [](const Entry& e, uint64_t seq) { return e.seq < seq; });
      if (it != list_.end() && it->item == item) list_.erase(it);
      item->listed_ = false;
    }
    if (item->returning_) {
      std::erase(returning_, item);
      item->returning_ = false;
    }
  }
  // Unparked: back in the list from the next Collect (at once when it was parked during the current pass and is
  // still listed).
  void Return(T* item) {
    if (item->listed_ || item->returning_) return;
    returning_.push_back(item);
    item->returning_ = true;
  }
  // The unparked items in order, those returned since the last call merged in.
  void Collect(std::vector<T*>& out) {
    if (!returning_.empty()) {
      std::vector<Entry> back;
      back.reserve(returning_.size());
      for (T* item : returning_) {
        item->returning_ = false;
        if (item->parked_ || item->listed_) continue;
        item->listed_ = true;
        back.push_back({item->seq_, item});
      }
      returning_.clear();
      auto bySeq = [](const Entry& a, const Entry& b) { return a.seq < b.seq; };
      std::sort(back.begin(), back.end(), bySeq);
      const auto middle = static_cast<std::ptrdiff_t>(list_.size());
      list_.insert(list_.end(), back.begin(), back.end());
      std::inplace_merge(list_.begin(), list_.begin() + middle, list_.end(), bySeq);
    }
    out.clear();
    out.reserve(list_.size());
    for (const Entry& e : list_) out.push_back(e.item);
  }
  // Drops the items parked during the pass.
  void DropParked() {
    std::erase_if(list_, [](const Entry& e) {
      if (!e.item->parked_) return false;
      e.item->listed_ = false;
      return true;
    });
  }
  size_t Size() const { return list_.size(); }

 private:
  struct Entry {
    uint64_t seq;
    T* item;
  };
  std::vector<Entry> list_;  // sorted by seq
  std::vector<T*> returning_;
  uint64_t lastSeq_ = 0;
};

}  // namespace eng
