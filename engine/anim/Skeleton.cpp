/*
 * Keeps one changeable pose on top of shared, read-only skeleton data. Bones and slots are created
 * one for one with the data's lists, so an index found in the data also addresses the pose, and
 * each holds a raw pointer into data that data_ keeps alive. A frame runs as a reset to the setup
 * pose, Apply for each animation, then UpdateWorldTransforms; the world transforms are stale until
 * that last step.
 */
#include "engine/anim/Skeleton.h"

#include <cassert>
#include <cmath>

#include "engine/anim/SkeletonData.h"
#include "engine/core/MathUtil.h"

namespace eng {
namespace {
const std::string EMPTY;
}  // namespace

const std::string& SkeletonBone::Name() const { return data->name; }

float SkeletonBone::WorldRotation() const { return std::atan2(world.b, world.a) * RAD2DEG; }

const std::string& SkeletonSlot::Name() const { return data->name; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  assert(data_);
  bones_.resize(data_->bones.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    bones_[i].data = &data_->bones[i];
    bones_[i].index = static_cast<int>(i);
    bones_[i].parent = data_->bones[i].parent;
  }
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].data = &data_->slots[i];
    slots_[i].index = static_cast<int>(i);
    slots_[i].bone = data_->slots[i].bone;
  }
  defaultSkin_ = data_->FindSkin("default");
  // Without a skin named "default" both pointers stay null, and no attachment resolves until
  // SetSkin succeeds.
  skin_ = defaultSkin_;
  SetToSetupPose();
  UpdateWorldTransforms();
}

SkeletonBone* Skeleton::FindBone(std::string_view name) {
  int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

SkeletonSlot* Skeleton::FindSlot(std::string_view name) {
  int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

bool Skeleton::SetSkin(std::string_view name) {
  const SkeletonSkin* skin = data_->FindSkin(name);
  if (!skin) return false;
  skin_ = skin;
  return true;
}

const std::string& Skeleton::SkinName() const { return skin_ ? skin_->name : EMPTY; }

const SkeletonAttachment* Skeleton::AttachmentOf(const SkeletonSlot& slot) const {
  if (slot.attachment.empty()) return nullptr;
  if (skin_)
    if (const SkeletonAttachment* a = skin_->Find(slot.index, slot.attachment)) return a;
  // The fallback is skipped when the active skin is the default one, which has just been searched.
  if (defaultSkin_ && defaultSkin_ != skin_) return defaultSkin_->Find(slot.index, slot.attachment);
  return nullptr;
}

void Skeleton::SetBonesToSetupPose() {
  for (auto& b : bones_) {
    b.x = b.data->x;
    b.y = b.data->y;
    b.rotation = b.data->rotation;
    b.scaleX = b.data->scaleX;
    b.scaleY = b.data->scaleY;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (auto& s : slots_) {
    s.color = s.data->color;
    s.attachment = s.data->attachment;
  }
}

void Skeleton::Apply(const SkeletonAnimationData& animation, float time) {
  for (const auto& t : animation.boneTimelines) {
    SkeletonBone& b = bones_[static_cast<size_t>(t.bone)];
    Vec2 v = t.Sample(time);
    switch (t.kind) {
      // Keys are offsets from the setup pose, not from the current one, so a later Apply replaces
      // an earlier one: setup 30 and key 15 give 45 whatever a lower track left.
      case BoneTimeline::Kind::Rotate: b.rotation = b.data->rotation + v.x; break;
      case BoneTimeline::Kind::Translate:
        b.x = b.data->x + v.x;
        b.y = b.data->y + v.y;
        break;
      case BoneTimeline::Kind::Scale:
        // Scale keys are factors: setup 2 with key 1.5 gives 3.
        b.scaleX = b.data->scaleX * v.x;
        b.scaleY = b.data->scaleY * v.y;
        break;
    }
  }
  for (const auto& t : animation.colorTimelines) slots_[static_cast<size_t>(t.slot)].color = t.Sample(time);
  // Before its first key the timeline returns null and the slot keeps its attachment; an empty
  // name, by contrast, hides the slot.
  for (const auto& t : animation.attachmentTimelines)
    if (const std::string* name = t.Sample(time)) slots_[static_cast<size_t>(t.slot)].attachment = *name;
}

void Skeleton::UpdateWorldTransforms() {
  for (auto& b : bones_) {
    Affine2 local = Affine2::Trs({b.x, b.y, 0}, b.rotation, {b.scaleX, b.scaleY, 1});
    b.world = b.parent < 0 ? local : bones_[static_cast<size_t>(b.parent)].world * local;
  }
}

}  // namespace eng
