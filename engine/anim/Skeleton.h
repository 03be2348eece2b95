#pragma once
// The pose of one skeleton: the local transform of every bone, the colour and attachment of every
// slot, the active skin and the bones' world transforms in skeleton space (the owning object's
// Transform maps skeleton space to the world). SkeletonAnimation owns one and drives it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/Vec.h"

namespace eng {

struct SkeletonData;
struct SkeletonBoneData;
struct SkeletonSlotData;
struct SkeletonSkin;
struct SkeletonAttachment;
struct SkeletonAnimationData;

struct SkeletonBone {
  const SkeletonBoneData* data = nullptr;
  int index = 0;
  int parent = -1;
  // Local pose, relative to the parent bone; degrees for rotation. Writable from the
  // local-update hook (see SkeletonAnimation::OnUpdateLocal).
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  // Skeleton-space transform, valid after UpdateWorldTransforms.
  Affine2 world;

  const std::string& Name() const;
  Vec2 WorldPosition() const { return {world.tx, world.ty}; }
  float WorldRotation() const;  // degrees in skeleton space
};

struct SkeletonSlot {
  const SkeletonSlotData* data = nullptr;
  int index = 0;
  int bone = 0;
  Color color;
  std::string attachment;  // name; "" shows nothing

  const std::string& Name() const;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data_; }
  std::vector<SkeletonBone>& Bones() { return bones_; }
  const std::vector<SkeletonBone>& Bones() const { return bones_; }
  std::vector<SkeletonSlot>& Slots() { return slots_; }
  const std::vector<SkeletonSlot>& Slots() const { return slots_; }
  SkeletonBone* FindBone(std::string_view name);
  SkeletonSlot* FindSlot(std::string_view name);

  // The skin that attachment names resolve in first ("default" backs it); false for an
  // unknown name, which leaves the skin unchanged.
  bool SetSkin(std::string_view name);
  const std::string& SkinName() const;
  // The attachment the slot shows now, or null (no name, or the name is in no active skin).
  const SkeletonAttachment* AttachmentOf(const SkeletonSlot& slot) const;

  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  void SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
  }
  // Poses every timeline of `animation` at `time` seconds over the current pose.
  void Apply(const SkeletonAnimationData& animation, float time);
  // Parents are listed before their children, so one pass in order suffices.
  void UpdateWorldTransforms();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<SkeletonBone> bones_;
  std::vector<SkeletonSlot> slots_;
  const SkeletonSkin* skin_ = nullptr;
  const SkeletonSkin* defaultSkin_ = nullptr;
};

}  // namespace eng
