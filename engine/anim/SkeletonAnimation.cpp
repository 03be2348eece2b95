/*
 * Plays queued animations on numbered tracks and turns them into one skeleton pose. Update scales
 * the frame time, Advance moves each track and fires its callbacks, and Pose then rebuilds the
 * skeleton from the current entries; CollectDrawItems reads the result. Callbacks may start, queue
 * or clear animations while a track is being advanced, so the running code holds its entry by
 * shared_ptr, uses no Track reference across a callback, and asks IsCurrent afterwards whether to
 * go on.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
constexpr std::string_view MODULE = "anim";
constexpr int MAX_TRACKS = 32;
const std::string EMPTY;

Color Multiply(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }

// Track time at which an entry queued after `e` starts by default: the end of the current
// play-through (the end of the running loop for a looping entry; now for a finished one-shot).
float PlayThroughEnd(const TrackEntry& e) {
  float d = e.AnimationEnd();
  if (d <= 0) return e.TrackTime();
  // With a 2 s loop at track time 5 this gives 2 * (2 + 1) = 6; exactly at 4 it also gives 6.
  if (e.Loop()) return d * (std::floor(e.TrackTime() / d) + 1);
  return std::max(d, e.TrackTime());
}
}  // namespace

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) {
  if (data) SetSkeletonData(std::move(data));
}

SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  // The old entries were built from pointers into the old data, so they end, callbacks included,
  // before data_ is replaced.
  ClearTracks();
  // Drops whatever an end callback started during ClearTracks.
  tracks_.clear();
  data_ = std::move(data);
  skeleton_ = data_ ? std::make_unique<Skeleton>(data_) : nullptr;
}

const SkeletonAnimationData* SkeletonAnimation::FindAnimationLogged(std::string_view name) const {
  const SkeletonAnimationData* a = data_ ? data_->FindAnimation(name) : nullptr;
  // insert reports true for a new string only, so each name is logged once; the prefix keeps an
  // animation and a skin of the same name apart.
  if (!a && warned_.insert("animation:" + std::string(name)).second)
    Log::Warning(MODULE, "skeleton on '" + gameObject().Name() + "': unknown animation '" + std::string(name) + "'");
  return a;
}

SkeletonAnimation::Track& SkeletonAnimation::TrackAt(int track) {
  if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
  return tracks_[static_cast<size_t>(track)];
}

bool SkeletonAnimation::IsCurrent(int track, const TrackEntry* entry) const {
  return static_cast<size_t>(track) < tracks_.size() && tracks_[static_cast<size_t>(track)].current.get() == entry;
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0 || track >= MAX_TRACKS) {
    Log::Error(MODULE, "SetAnimation: track " + std::to_string(track) + " is out of range");
    return nullptr;
  }
  const SkeletonAnimationData* anim = FindAnimationLogged(name);
  if (!anim) return nullptr;
  auto entry = std::make_shared<TrackEntry>(track, anim, loop);
  Track& t = TrackAt(track);
  std::shared_ptr<TrackEntry> old = std::move(t.current);
  // Queued entries have not started, so they are dropped without an end callback.
  t.queue.clear();
  t.current = entry;
  // The new entry is already in place here, so the end callback sees it as current and may itself
  // replace it; the result is then null, since the caller's pointer would outlive the entry.
  if (old) EndEntry(old);
  return IsCurrent(track, entry.get()) ? entry.get() : nullptr;
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  if (track < 0 || track >= MAX_TRACKS) {
    Log::Error(MODULE, "AddAnimation: track " + std::to_string(track) + " is out of range");
    return nullptr;
  }
  const SkeletonAnimationData* anim = FindAnimationLogged(name);
  if (!anim) return nullptr;
  auto entry = std::make_shared<TrackEntry>(track, anim, loop);
  Track& t = TrackAt(track);
  const TrackEntry* last = !t.queue.empty() ? t.queue.back().get() : t.current.get();
  if (!last) {
    // The entry is current at once but waits: AdvanceTrack counts wait_ down and Pose skips the
    // entry until it reaches 0.
    entry->delay_ = entry->wait_ = std::max(0.f, delay);
    t.current = entry;
  } else {
    // delay_ is a track time of the preceding entry. After a fresh 2 s one-shot, delay -0.5 gives
    // 1.5, while delay 0.5 is taken as it is and cuts in at 0.5.
    entry->delay_ = delay > 0 ? delay : std::max(0.f, PlayThroughEnd(*last) + delay);
    t.queue.push_back(entry);
  }
  return entry.get();
}

void SkeletonAnimation::ClearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  Track& t = tracks_[static_cast<size_t>(track)];
  t.queue.clear();
  std::shared_ptr<TrackEntry> old = std::move(t.current);
  t.current = nullptr;
  if (old) EndEntry(old);
}

void SkeletonAnimation::ClearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].current.get();
}

const std::string& SkeletonAnimation::CurrentAnimationName(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return EMPTY;
  const auto& current = tracks_[static_cast<size_t>(track)].current;
  return current ? current->AnimationName() : EMPTY;
}

float SkeletonAnimation::AnimationDuration(std::string_view name) const {
  const SkeletonAnimationData* a = FindAnimationLogged(name);
  return a ? a->duration : 0.f;
}

bool SkeletonAnimation::HasAnimation(std::string_view name) const { return data_ && data_->FindAnimation(name); }

bool SkeletonAnimation::SetSkin(std::string_view name) {
  if (skeleton_ && skeleton_->SetSkin(name)) return true;
  if (warned_.insert("skin:" + std::string(name)).second)
    Log::Warning(MODULE, "skeleton on '" + gameObject().Name() + "': unknown skin '" + std::string(name) + "'");
  return false;
}

const std::string& SkeletonAnimation::SkinName() const { return skeleton_ ? skeleton_->SkinName() : EMPTY; }

void SkeletonAnimation::SetToSetupPose() {
  if (!skeleton_) return;
  skeleton_->SetToSetupPose();
  skeleton_->UpdateWorldTransforms();
}

SkeletonBone* SkeletonAnimation::FindBone(std::string_view name) {
  return skeleton_ ? skeleton_->FindBone(name) : nullptr;
}

Affine2 SkeletonAnimation::SkeletonToWorld() const { return transform().LocalToWorld(); }

Vec3 SkeletonAnimation::BoneWorldPosition(const SkeletonBone& bone) const {
  return SkeletonToWorld().Apply({bone.world.tx, bone.world.ty, 0});
}

float SkeletonAnimation::BoneWorldRotation(const SkeletonBone& bone) const {
  // Composing the transforms, rather than adding angles, also accounts for mirroring and uneven
  // scale in the object or parent bones.
  Affine2 m = SkeletonToWorld() * bone.world;
  return std::atan2(m.b, m.a) * RAD2DEG;
}

void SkeletonAnimation::SetAlpha(float alpha) { color_.a = std::clamp(alpha, 0.f, 1.f); }

void SkeletonAnimation::CollectDrawItems(std::vector<SkeletonDrawItem>& out) const {
  CollectDrawItems(out, SkeletonToWorld());
}

void SkeletonAnimation::CollectDrawItems(std::vector<SkeletonDrawItem>& out, const Affine2& toWorld) const {
  if (!skeleton_) return;
  for (const SkeletonSlot& slot : skeleton_->Slots()) {
    const SkeletonAttachment* a = skeleton_->AttachmentOf(slot);
    if (!a) continue;
    const SkeletonBone& bone = skeleton_->Bones()[static_cast<size_t>(slot.bone)];
    Affine2 place = toWorld * bone.world * Affine2::Trs({a->offset.x, a->offset.y, 0}, a->rotation, {1, 1, 1});
    out.push_back({&slot.Name(), a, place, Multiply(Multiply(color_, slot.color), a->color)});
  }
}

void SkeletonAnimation::Update() { Advance(Time::DeltaTime() * timeScale_); }

void SkeletonAnimation::OnDestroy() {
  // A destroyed skeleton calls nobody back.
  tracks_.clear();
}

void SkeletonAnimation::Advance(float seconds) {
  // Callbacks may add tracks, so the size is read on every pass.
  for (size_t i = 0; i < tracks_.size(); ++i) AdvanceTrack(static_cast<int>(i), seconds);
  // Posing waits until the tracks have advanced, so bone changes made in event callbacks are
  // overwritten.
  if (skeleton_) Pose();
}

void SkeletonAnimation::AdvanceTrack(int track, float seconds) {
  std::shared_ptr<TrackEntry> entry = tracks_[static_cast<size_t>(track)].current;
  if (!entry) return;
  float step = seconds * entry->timeScale_;
  // A wait of 0.3 with a step of 0.5 leaves 0.2 to play in this same update.
  if (entry->wait_ > 0) {
    if (step < entry->wait_) {
      entry->wait_ -= step;
      return;
    }
    step -= entry->wait_;
    entry->wait_ = 0;
  }
  // Each pass plays one entry; leftover time flows into the queued entry that follows it.
  while (entry) {
    float from = entry->trackTime_;
    // When set, this pass includes events lying exactly at `from`; clearing it makes later passes
    // cover (from, to], so an event on the boundary does not fire twice.
    bool inclusive = entry->includeLast_;
    entry->includeLast_ = false;
    entry->trackTime_ += step;
    float to = entry->trackTime_;
    float d = entry->AnimationEnd();

    const auto& events = entry->Animation().events;
    if (!events.empty() && entry->onEvent_) {
      float lo = from;
      bool loInclusive = inclusive;
      bool looping = entry->loop_ && d > 0;
      if (looping && to - lo > d) {  // at most one play-through's events per update
        // For d = 1 and a step from 0.2 to 3.5 the window becomes (2.5, 3.5], which holds each
        // event once.
        lo = to - d;
        loInclusive = false;
      }
      // k counts play-throughs. With d = 2 and a step from 1.5 to 2.5, k runs from 0 to 1: an
      // event at 1.75 fires at 1.75 and one at 0.25 fires at 2.25.
      long k0 = looping ? static_cast<long>(std::floor(lo / d)) : 0;
      long k1 = looping ? static_cast<long>(std::floor(to / d)) : 0;
      for (long k = k0; k <= k1; ++k)
        for (const SkeletonEvent& e : events) {
          if (e.time > d && d > 0) continue;
          float t = static_cast<float>(k) * d + e.time;
          if ((loInclusive ? t < lo : t <= lo) || t > to) continue;
          // The copy keeps the function alive if the callback assigns a new one to the entry.
          auto callback = entry->onEvent_;
          callback(*entry, e);
          // If the callback replaced the entry, the animation data may be gone too, so nothing
          // more of it is read.
          if (!IsCurrent(track, entry.get())) return;
        }
    }

    // A one-shot completes once; a loop completes when a step crosses a multiple of d, once even
    // if it crosses several.
    bool complete;
    if (d <= 0) complete = !entry->completed_;
    else if (!entry->loop_) complete = !entry->completed_ && to >= d;
    else complete = std::floor(to / d) > std::floor(from / d);
    if (complete) {
      // A zero-length loop is marked too, or it would complete on every update.
      if (!entry->loop_ || d <= 0) entry->completed_ = true;
      if (entry->onComplete_) {
        auto callback = entry->onComplete_;
        callback(*entry);
        if (!IsCurrent(track, entry.get())) return;
      }
    }

    Track& t = tracks_[static_cast<size_t>(track)];
    if (t.queue.empty() || entry->trackTime_ < t.queue.front()->delay_) return;
    std::shared_ptr<TrackEntry> next = t.queue.front();
    t.queue.erase(t.queue.begin());
    // Track time 2.3 against delay 2 hands 0.3 s to the next entry.
    step = entry->trackTime_ - next->delay_;
    t.current = next;
    EndEntry(entry);
    if (!IsCurrent(track, next.get())) return;
    entry = next;
  }
}

// Fires the end callback at most once per entry. Callers pass their own shared_ptr, not the one
// stored in tracks_, because the callback can change tracks_.
void SkeletonAnimation::EndEntry(const std::shared_ptr<TrackEntry>& entry) {
  if (entry->ended_) return;
  entry->ended_ = true;
  if (entry->onEnd_) {
    auto callback = entry->onEnd_;
    callback(*entry);
  }
}

void SkeletonAnimation::Pose() {
  // Apply writes only what an animation keys, so without the reset a bone would keep values from
  // an animation no longer playing.
  skeleton_->SetToSetupPose();
  for (const Track& t : tracks_)
    if (t.current && t.current->wait_ <= 0) skeleton_->Apply(t.current->Animation(), t.current->AnimationTime());
  if (onUpdateLocal_) {
    auto hook = onUpdateLocal_;
    hook(*this);
  }
  skeleton_->UpdateWorldTransforms();
}

}  // namespace eng
