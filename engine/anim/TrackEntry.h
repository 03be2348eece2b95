#pragma once
// One animation playing (or queued) on a track of a SkeletonAnimation. The component owns its
// entries: a TrackEntry* stays valid until the entry ends (it is replaced, cleared, or its
// component is destroyed); use it within the call that got it, or inside its own callbacks.
#include <functional>
#include <string>

namespace eng {

struct SkeletonAnimationData;
struct SkeletonEvent;

class TrackEntry {
 public:
  using Callback = std::function<void(TrackEntry&)>;
  using EventCallback = std::function<void(TrackEntry&, const SkeletonEvent&)>;

  int TrackIndex() const { return track_; }
  const SkeletonAnimationData& Animation() const { return *animation_; }
  const std::string& AnimationName() const;

  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Seconds since the entry started (not wrapped by loops). Setting it jumps there; events
  // between the old and the new time are not fired.
  float TrackTime() const { return trackTime_; }
  void SetTrackTime(float seconds);
  // The time within the animation: wrapped when looping, held at the end when not.
  float AnimationTime() const;
  // The animation's duration in seconds; the end of one play-through.
  float AnimationEnd() const;
  // Multiplies the component's time scale for this entry.
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // For a queued entry: the previous entry's track time at which this one starts; for a
  // first entry added with a delay: the seconds it still waits.
  float Delay() const { return delay_; }
  // A one-shot entry that reached its end (it keeps holding its last pose).
  bool IsComplete() const { return completed_; }

  // Complete: at the end of a one-shot play-through (once), or at the end of each loop.
  // End: when the entry stops being current (replaced, cleared, or followed by a queued entry).
  // Event: for each keyed event whose time the entry passes.
  void SetOnComplete(Callback callback) { onComplete_ = std::move(callback); }
  void SetOnEnd(Callback callback) { onEnd_ = std::move(callback); }
  void SetOnEvent(EventCallback callback) { onEvent_ = std::move(callback); }

  TrackEntry(int track, const SkeletonAnimationData* animation, bool loop) :
      track_(track), animation_(animation), loop_(loop) {}

 private:
  friend class SkeletonAnimation;
  int track_;
  const SkeletonAnimationData* animation_;
  bool loop_;
  float trackTime_ = 0;
  bool includeLast_ = true;  // events at exactly trackTime_ still fire (fresh start or jump)
  float timeScale_ = 1;
  float delay_ = 0;
  float wait_ = 0;  // seconds a first entry still waits before it starts
  bool completed_ = false;
  bool ended_ = false;
  Callback onComplete_, onEnd_;
  EventCallback onEvent_;
};

}  // namespace eng
