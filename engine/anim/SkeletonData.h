#pragma once
// The shared, read-only description of a skeleton: bones, slots, skins and keyframed animations.
// One SkeletonData is loaded per file and shared (std::shared_ptr<const SkeletonData>) by every
// SkeletonAnimation that shows it. Units: positions and sizes in the skeleton's own units (the
// owning object's Transform maps them to the world), angles in degrees counter-clockwise, times
// in seconds.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Vec.h"

namespace eng {

struct SkeletonBoneData {
  std::string name;
  int parent = -1;  // index of a bone listed earlier, or -1 for a root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float length = 0;  // drawn length along the bone's x axis (for debug views)
};

// Slots are listed in draw order (first drawn first, that is behind the others).
struct SkeletonSlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // in the setup pose; "" shows nothing
  Color color;
};

enum class AttachmentShape { Rect, Circle, Sprite };

// What a slot shows: a shape drawn by our renderer, or a sprite resource, placed relative to the
// slot's bone and tinted by `color`.
struct SkeletonAttachment {
  std::string name;
  AttachmentShape shape = AttachmentShape::Rect;
  std::string sprite;  // resource path for AttachmentShape::Sprite
  Vec2 offset;
  float rotation = 0;
  Vec2 size{1, 1};
  Color color;
};

struct SkeletonSkin {
  std::string name;
  std::vector<std::pair<int, SkeletonAttachment>> attachments;  // by slot index
  const SkeletonAttachment* Find(int slot, std::string_view attachmentName) const;
};

// Interpolation from a key to the next one.
struct KeyCurve {
  enum class Kind { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  // Control points of a cubic Bezier from (0, 0) to (1, 1), as in CSS timing functions.
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
  // Maps the linear fraction between two keys (0..1) to the eased fraction.
  float Apply(float fraction) const;
};

// Rotate keys hold an angle in `x`, added to the bone's setup rotation; translate keys an offset
// added to the setup position; scale keys factors multiplied with the setup scale.
struct BoneKey {
  float time = 0;
  float x = 0, y = 0;
  KeyCurve curve;
};

struct BoneTimeline {
  enum class Kind { Rotate, Translate, Scale };
  int bone = 0;
  Kind kind = Kind::Rotate;
  std::vector<BoneKey> keys;  // ascending time, at least one
  // Value at `time`: the first key's before it, the last key's after it.
  Vec2 Sample(float time) const;
};

struct SlotColorKey {
  float time = 0;
  Color color;
  KeyCurve curve;
};

struct SlotColorTimeline {
  int slot = 0;
  std::vector<SlotColorKey> keys;
  Color Sample(float time) const;
};

struct SlotAttachmentKey {
  float time = 0;
  std::string attachment;  // "" hides the slot
};

struct SlotAttachmentTimeline {
  int slot = 0;
  std::vector<SlotAttachmentKey> keys;
  // The attachment of the last key at or before `time`, or null before the first key.
  const std::string* Sample(float time) const;
};

struct SkeletonEvent {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> boneTimelines;
  std::vector<SlotColorTimeline> colorTimelines;
  std::vector<SlotAttachmentTimeline> attachmentTimelines;
  std::vector<SkeletonEvent> events;  // ascending time
};

struct SkeletonData {
  std::string name;
  std::vector<SkeletonBoneData> bones;
  std::vector<SkeletonSlotData> slots;
  std::vector<SkeletonSkin> skins;  // "default" (when present) backs every other skin
  std::vector<SkeletonAnimationData> animations;

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const SkeletonSkin* FindSkin(std::string_view name) const;
  const SkeletonAnimationData* FindAnimation(std::string_view name) const;

  // Reads a skeleton such as
  //   {"bones":[{"name":"root"},{"name":"arm","parent":"root","x":1,"rotation":90,"length":2}],
  //    "slots":[{"name":"hand","bone":"arm","attachment":"fist","color":"ffffffff"}],
  //    "skins":[{"name":"default","attachments":{"hand":{"fist":{"shape":"circle",
  //              "x":0,"y":0,"rotation":0,"width":1,"height":1,"color":"ff8000ff"}}}}],
  //    "animations":{"wave":{"duration":1,
  //      "bones":{"arm":{"rotate":[{"time":0,"angle":0,"curve":[0.25,0.1,0.25,1]},{"time":1,"angle":45}],
  //                      "translate":[{"time":0,"x":0,"y":0}],"scale":[{"time":0,"x":1,"y":1}]}},
  //      "slots":{"hand":{"color":[{"time":0,"color":"ffffffff","curve":"stepped"}],
  //                       "attachment":[{"time":0.5,"name":"open"}]}},
  //      "events":[{"time":0.5,"name":"wave","int":0,"float":0,"string":""}]}}}
  // Colours are "RRGGBB", "RRGGBBAA" or [r, g, b, a] in 0..1; "curve" is "linear" (default),
  // "stepped" or four Bezier control values; "duration" defaults to the last key's time. A
  // damaged skeleton (a bone whose parent is not listed before it, an unknown bone or slot name,
  // keys out of order) logs one line naming `source` and returns null.
  static std::shared_ptr<const SkeletonData> FromJson(const nlohmann::json& json, std::string_view source);
  static std::shared_ptr<const SkeletonData> FromJsonText(std::string_view text, std::string_view source);
};

}  // namespace eng
