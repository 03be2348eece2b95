/*
 * Lays tweens and callbacks out on a sequence's timeline inside the shared tween store. Append,
 * Join, Insert and the callback forms choose a start time and go through Place, which vets the
 * tween, hands it to the sequence, sorts it in by start time and stretches the sequence's
 * duration. Nothing can be added once the sequence has started.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenStore.h"

namespace eng {
namespace {

using tween_detail::Child;
using tween_detail::Extras;
using tween_detail::Kind;
using tween_detail::Record;
using tween_detail::Store;

// The sequence behind a handle when it can still take children; logs why not otherwise.
Record* Editable(TweenHandle seq) {
  Record* r = Store::Get().Find(seq);
  if (!r) return nullptr;
  if (r->started) {
    Log::Warning("tween", "Sequence: it has started; nothing more can be added");
    return nullptr;
  }
  return r;
}

void Place(TweenHandle seq, TweenHandle tween, double at, bool join) {
  Store& s = Store::Get();
  Record* sr = Editable(seq);
  if (!sr) return;
  Record* kr = s.Find(tween);
  const char* refusal = nullptr;
  if (!kr)
    refusal = "the tween is not active";
  else if (tween == seq)
    refusal = "a sequence cannot contain itself";
  else if (kr->kind == Kind::Sequence)
    refusal = "nested sequences are not supported";
  else if (kr->parent != 0)
    refusal = "the tween already belongs to a sequence";
  else if (kr->started)
    refusal = "the tween has already started";
  if (refusal) {
    Log::Warning("tween", std::string("Sequence: ") + refusal + "; not added");
    return;
  }
  // Changes to the tween begin only after the refusals, so a refused one keeps its settings.
  if (kr->loops < 0) {
    Log::Warning("tween", "Sequence: an endless tween plays one loop inside a sequence");
    kr->loops = 1;
  }
  if (s.X(tween.index).setup.speedBased) {
    Log::Warning("tween", "Sequence: speed-based timing is not available inside a sequence; the speed is taken as seconds");
    s.X(tween.index).setup.speedBased = false;
  }
  Extras& x = s.X(seq.index);
  // lastAt is the slot of the last addition before its delay, so a joined tween does not inherit
  // that delay.
  if (join) at = x.lastAt;
  s.Adopt(tween.index, seq.index);
  // The delay becomes part of the start. Added at 2 with delay 0.5, duration 1 and 3 loops, the
  // tween starts at 2.5 and ends at 5.5.
  const double start = at + s.X(tween.index).setup.delay;
  kr->delayLeft = 0;
  const double end = start + static_cast<double>(kr->duration) * kr->loops;
  sr->duration = static_cast<float>(std::max<double>(sr->duration, end));
  // Searching past equal start times keeps children that start together in the order they were
  // added.
  auto it = std::upper_bound(x.children.begin(), x.children.end(), start,
                             [](double t, const Child& c) { return t < c.at; });
  x.children.insert(it, Child{tween.index, start});
  x.lastAt = at;
}

void PlaceCallback(TweenHandle seq, double at, std::function<void()> call) {
  // Checked before Create, so that a refused callback leaves no stray record in the store.
  if (!Editable(seq)) return;
  Store& s = Store::Get();
  uint32_t index = s.Create(Kind::Callback, {});
  s.SetCallback(index, tween_detail::CallbackSlot::Complete, std::move(call));
  Place(seq, s.HandleOf(index), at, false);
}

}  // namespace

Sequence Sequence::Create() {
  Store& s = Store::Get();
  uint32_t index = s.Create(Kind::Sequence, {});
  s.R(index).ease = Ease::Linear;
  return Sequence(s.HandleOf(index));
}

Sequence Sequence::Append(TweenHandle tween) {
  Place(handle_, tween, Duration(), false);
  return *this;
}

Sequence Sequence::Join(TweenHandle tween) {
  Place(handle_, tween, 0, true);
  return *this;
}

Sequence Sequence::Insert(float atSeconds, TweenHandle tween) {
  Place(handle_, tween, std::max(0.0f, atSeconds), false);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
  if (Record* r = Editable(handle_)) {
    // The gap counts as the last addition: at length 2, an interval of 1 makes the next Join start
    // at 2 and the next Append at 3.
    Store::Get().X(handle_.index).lastAt = r->duration;
    r->duration += std::max(0.0f, seconds);
  }
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> call) {
  PlaceCallback(handle_, Duration(), std::move(call));
  return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> call) {
  PlaceCallback(handle_, std::max(0.0f, atSeconds), std::move(call));
  return *this;
}

float Sequence::Duration() const {
  Record* r = Store::Get().Find(handle_);
  return r ? r->duration : 0.0f;
}

}  // namespace eng
