#pragma once
// Plays skeletal animations on an object: numbered tracks, each with a current entry and a
// queue; skins; bone look-up in world space; a local-update hook; alpha, time scale and the
// sorting fields the renderer reads. Nothing is drawn here: CollectDrawItems hands the renderer
// plain data.
//
// Each Update (scaled time times TimeScale; a disabled component does not advance):
//   1. every track advances; events, completion, end and queued entries fire in track order;
//   2. the pose is reset to the setup pose, then tracks are applied from 0 upwards, so a higher
//      track overrides a lower one on every timeline it keys;
//   3. the OnUpdateLocal hook runs and may change bones and slots;
//   4. bone world transforms are computed.
// Because of step 2, game code changes bones or slots from the hook, not between frames.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec.h"

namespace eng {

struct SkeletonData;
struct SkeletonAttachment;
struct SkeletonBone;
struct SkeletonAnimationData;
class Skeleton;
class TrackEntry;

// One slot to draw, back to front, with everything already composed.
struct SkeletonDrawItem {
  const std::string* slotName;
  const SkeletonAttachment* attachment;
  Affine2 world;  // attachment placement in world space, or the space asked for (size is in this frame)
  Color color;    // skeleton colour x slot colour x attachment colour, alpha included
};

class SkeletonAnimation : public Component {
 public:
  explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data = nullptr);
  ~SkeletonAnimation() override;

  // Replaces the skeleton (setup pose, default skin) and clears every track.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* Data() const { return data_.get(); }
  // Null until skeleton data is set.
  Skeleton* GetSkeleton() { return skeleton_.get(); }
  const Skeleton* GetSkeleton() const { return skeleton_.get(); }

  // Starts an animation now on `track`, replacing its current entry and queue. An unknown name
  // logs once per name and returns null (the track is left as it was).
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // Queues an animation after the last entry of `track`: with delay <= 0 it starts when that
  // entry reaches its end plus `delay` ("once, then loop"); with delay > 0 when that entry has
  // played `delay` seconds. On an empty track it starts after `delay` seconds.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
  void ClearTrack(int track);
  void ClearTracks();
  TrackEntry* GetCurrent(int track);
  // "" when the track plays nothing.
  const std::string& CurrentAnimationName(int track) const;
  // Seconds; 0 (logged once) for an unknown name.
  float AnimationDuration(std::string_view name) const;
  bool HasAnimation(std::string_view name) const;

  // False (logged once) for an unknown skin. Attachments resolve in the new skin from the next
  // pose; SetToSetupPose applies it at once.
  bool SetSkin(std::string_view name);
  const std::string& SkinName() const;
  // Resets bones and slots to the setup pose and recomputes world transforms now.
  void SetToSetupPose();

  // Bones by name, or null. The pointer is valid until the skeleton data is replaced.
  SkeletonBone* FindBone(std::string_view name);
  // World space of the owning object (through its Transform).
  Vec3 BoneWorldPosition(const SkeletonBone& bone) const;
  float BoneWorldRotation(const SkeletonBone& bone) const;  // degrees
  Affine2 SkeletonToWorld() const;

  // Runs after the animation is applied and before world transforms are computed.
  void OnUpdateLocal(std::function<void(SkeletonAnimation&)> hook) { onUpdateLocal_ = std::move(hook); }

  // Alpha multiplies every slot (0..1); colour tints every slot.
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha);
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  const std::string& SortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Appends the visible slots in draw order; pointers stay valid until the next Update.
  void CollectDrawItems(std::vector<SkeletonDrawItem>& out) const;
  // The same, placed through `skeletonTo` instead of the object's Transform (a UI canvas places the skeleton
  // through its element's rect, not through the world).
  void CollectDrawItems(std::vector<SkeletonDrawItem>& out, const Affine2& skeletonTo) const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::vector<std::shared_ptr<TrackEntry>> queue;
  };
  const SkeletonAnimationData* FindAnimationLogged(std::string_view name) const;
  Track& TrackAt(int track);
  void Advance(float seconds);
  void AdvanceTrack(int track, float seconds);
  void EndEntry(const std::shared_ptr<TrackEntry>& entry);
  bool IsCurrent(int track, const TrackEntry* entry) const;
  void Pose();

  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::vector<Track> tracks_;
  std::function<void(SkeletonAnimation&)> onUpdateLocal_;
  Color color_;
  float timeScale_ = 1;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  mutable std::set<std::string> warned_;
};

}  // namespace eng
