#include "engine/anim/TrackEntry.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonData.h"

namespace eng {

const std::string& TrackEntry::AnimationName() const { return animation_->name; }

float TrackEntry::AnimationEnd() const { return animation_->duration; }

void TrackEntry::SetTrackTime(float seconds) {
  trackTime_ = std::max(0.f, seconds);
  includeLast_ = true;
  // Jumping back before the end of a one-shot entry lets it complete again.
  if (trackTime_ < animation_->duration) completed_ = false;
}

float TrackEntry::AnimationTime() const {
  float d = animation_->duration;
  if (d <= 0) return 0;
  return loop_ ? std::fmod(trackTime_, d) : std::min(trackTime_, d);
}

}  // namespace eng
