/*
 * Loads skeleton data from JSON and samples its timelines. FromJson reads bones, slots, skins and
 * animations in that order, because later steps turn names into indexes of what was read before. A
 * failed check throws, and FromJson logs it and returns null, so a half-read skeleton does not get
 * out. The samplers rely on those checks: they find the key at or before the time, map the
 * fraction up to the next key through the key's curve and blend; attachments switch without
 * blending.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {
namespace {
using nlohmann::json;

// Thrown only inside this file; FromJson turns it into a log line and a null result.
struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Position of `time` between two keys: 1.5 between 1 and 3 gives 0.25. Keys at the same time give
// 1, which avoids a division by zero and selects the later key.
float Fraction(float time, float t0, float t1) {
  float span = t1 - t0;
  return span > 0 ? std::clamp((time - t0) / span, 0.f, 1.f) : 1.f;
}

// Index of the last key at or before `time` (0 when `time` is before every key).
template <class Key>
size_t KeyBefore(const std::vector<Key>& keys, float time) {
  // Needs ascending keys, which CheckAscending ensures at load. With keys at 0, 1, 1, 2 and time 1
  // the result is 2, the last of the equal keys, so two keys at one time make a jump.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

// One coordinate of a cubic Bezier curve whose ends are fixed at 0 and 1, with p1 and p2 as inner
// control values; p1 = 0, p2 = 1, t = 0.5 gives 0.375 + 0.125 = 0.5.
float CubicAt(float p1, float p2, float t) {
  float u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// Derivative of CubicAt with respect to t, the divisor in the Newton steps of KeyCurve::Apply.
float CubicSlope(float p1, float p2, float t) {
  float u = 1 - t;
  return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A missing key yields the fallback, but a present value of the wrong form throws.
Color ReadColor(const json& j, std::string_view key, Color fallback = Color::White()) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_string()) {
    const std::string s = it->get<std::string>();
    if (s.size() != 6 && s.size() != 8) throw DataError("colour '" + s + "' is not RRGGBB or RRGGBBAA");
    // Alpha stays 255 for six digits: "FF8000" becomes 255, 128, 0, 255.
    int ch[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < s.size() / 2; ++i) {
      int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
      if (hi < 0 || lo < 0) throw DataError("colour '" + s + "' is not hexadecimal");
      ch[i] = hi * 16 + lo;
    }
    return Color::Rgba8(ch[0], ch[1], ch[2], ch[3]);
  }
  if (it->is_array() && (it->size() == 3 || it->size() == 4)) {
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
            it->size() == 4 ? (*it)[3].get<float>() : 1.f};
  }
  throw DataError("a colour is neither a hex string nor an array of 3 or 4 numbers");
}

KeyCurve ReadCurve(const json& key) {
  KeyCurve c;
  auto it = key.find("curve");
  if (it == key.end()) return c;
  if (it->is_string()) {
    std::string s = it->get<std::string>();
    if (s == "stepped") c.kind = KeyCurve::Kind::Stepped;
    else if (s != "linear") throw DataError("unknown curve '" + s + "'");
    return c;
  }
  if (it->is_array() && it->size() == 4) {
    c.kind = KeyCurve::Kind::Bezier;
    // Only x is clamped, which Apply needs to invert the curve; y may leave 0..1, so a curve can
    // overshoot its keys.
    c.cx1 = std::clamp((*it)[0].get<float>(), 0.f, 1.f);
    c.cy1 = (*it)[1].get<float>();
    c.cx2 = std::clamp((*it)[2].get<float>(), 0.f, 1.f);
    c.cy2 = (*it)[3].get<float>();
    return c;
  }
  throw DataError("a curve is neither a name nor four numbers");
}

// Rejects an empty list because the samplers index the keys and ReadAnimation calls back() on
// them. Equal neighbouring times are accepted.
template <class Key>
void CheckAscending(const std::vector<Key>& keys, const std::string& what) {
  if (keys.empty()) throw DataError(what + " has no keys");
  for (size_t i = 1; i < keys.size(); ++i)
    if (keys[i].time < keys[i - 1].time) throw DataError(what + " has keys out of time order");
}

// Names are resolved to indexes once, at load, so posing indexes bones directly and needs no case
// for -1.
int BoneIndex(const SkeletonData& d, const std::string& name, const std::string& where) {
  int i = d.FindBone(name);
  if (i < 0) throw DataError(where + " names unknown bone '" + name + "'");
  return i;
}

int SlotIndex(const SkeletonData& d, const std::string& name, const std::string& where) {
  int i = d.FindSlot(name);
  if (i < 0) throw DataError(where + " names unknown slot '" + name + "'");
  return i;
}

void ReadBones(const json& j, SkeletonData& d) {
  for (const auto& b : j.value("bones", json::array())) {
    SkeletonBoneData bone;
    bone.name = b.value("name", "");
    if (bone.name.empty()) throw DataError("a bone has no name");
    if (d.FindBone(bone.name) >= 0) throw DataError("bone '" + bone.name + "' is listed twice");
    std::string parent = b.value("parent", "");
    if (!parent.empty()) {
      // The lookup sees only bones already read, so a parent's index is smaller than its child's.
      // That rules out cycles and lets UpdateWorldTransforms work in one pass.
      bone.parent = d.FindBone(parent);
      if (bone.parent < 0) throw DataError("bone '" + bone.name + "' has parent '" + parent + "' not listed before it");
    }
    bone.x = b.value("x", 0.f);
    bone.y = b.value("y", 0.f);
    bone.rotation = b.value("rotation", 0.f);
    bone.scaleX = b.value("scaleX", 1.f);
    bone.scaleY = b.value("scaleY", 1.f);
    bone.length = b.value("length", 0.f);
    d.bones.push_back(std::move(bone));
  }
  if (d.bones.empty()) throw DataError("no bones");
}

void ReadSlots(const json& j, SkeletonData& d) {
  for (const auto& s : j.value("slots", json::array())) {
    SkeletonSlotData slot;
    slot.name = s.value("name", "");
    if (slot.name.empty()) throw DataError("a slot has no name");
    if (d.FindSlot(slot.name) >= 0) throw DataError("slot '" + slot.name + "' is listed twice");
    slot.bone = BoneIndex(d, s.value("bone", ""), "slot '" + slot.name + "'");
    // Not checked against the skins, which are read later; a name that no skin holds shows
    // nothing.
    slot.attachment = s.value("attachment", "");
    slot.color = ReadColor(s, "color");
    d.slots.push_back(std::move(slot));
  }
}

SkeletonAttachment ReadAttachment(const std::string& name, const json& a) {
  SkeletonAttachment att;
  att.name = name;
  std::string shape = a.value("shape", "rect");
  if (shape == "rect") att.shape = AttachmentShape::Rect;
  else if (shape == "circle") att.shape = AttachmentShape::Circle;
  else if (shape == "sprite") att.shape = AttachmentShape::Sprite;
  else throw DataError("attachment '" + name + "' has unknown shape '" + shape + "'");
  att.sprite = a.value("sprite", "");
  att.offset = {a.value("x", 0.f), a.value("y", 0.f)};
  att.rotation = a.value("rotation", 0.f);
  att.size = {a.value("width", 1.f), a.value("height", 1.f)};
  att.color = ReadColor(a, "color");
  return att;
}

void ReadSkins(const json& j, SkeletonData& d) {
  for (const auto& s : j.value("skins", json::array())) {
    SkeletonSkin skin;
    skin.name = s.value("name", "");
    if (skin.name.empty()) throw DataError("a skin has no name");
    if (d.FindSkin(skin.name)) throw DataError("skin '" + skin.name + "' is listed twice");
    // A named copy, because items() refers to its object and a temporary would be destroyed before
    // the loop body runs.
    const json bySlot = s.value("attachments", json::object());
    for (const auto& [slotName, attachments] : bySlot.items()) {
      int slot = SlotIndex(d, slotName, "skin '" + skin.name + "'");
      // Stored flat as slot and attachment, so one name can mean different attachments on
      // different slots.
      for (const auto& [attName, a] : attachments.items()) skin.attachments.emplace_back(slot, ReadAttachment(attName, a));
    }
    d.skins.push_back(std::move(skin));
  }
}

std::vector<BoneKey> ReadBoneKeys(const json& keys, BoneTimeline::Kind kind) {
  std::vector<BoneKey> out;
  // An omitted value has to leave the setup pose unchanged: Apply multiplies by scale keys and
  // adds the others.
  float fallback = kind == BoneTimeline::Kind::Scale ? 1.f : 0.f;
  for (const auto& k : keys) {
    BoneKey key;
    key.time = k.value("time", 0.f);
    if (kind == BoneTimeline::Kind::Rotate) {
      key.x = k.value("angle", 0.f);
    } else {
      key.x = k.value("x", fallback);
      key.y = k.value("y", fallback);
    }
    key.curve = ReadCurve(k);
    out.push_back(key);
  }
  return out;
}

SkeletonAnimationData ReadAnimation(const std::string& name, const json& a, const SkeletonData& d) {
  SkeletonAnimationData anim;
  anim.name = name;
  const std::string where = "animation '" + name + "'";
  float lastKey = 0;
  const json bones = a.value("bones", json::object());
  for (const auto& [boneName, timelines] : bones.items()) {
    int bone = BoneIndex(d, boneName, where);
    static constexpr std::pair<const char*, BoneTimeline::Kind> KINDS[] = {
        {"rotate", BoneTimeline::Kind::Rotate},
        {"translate", BoneTimeline::Kind::Translate},
        {"scale", BoneTimeline::Kind::Scale}};
    for (const auto& [key, kind] : KINDS) {
      auto it = timelines.find(key);
      if (it == timelines.end()) continue;
      BoneTimeline t{bone, kind, ReadBoneKeys(*it, kind)};
      CheckAscending(t.keys, where + " " + key + " of '" + boneName + "'");
      lastKey = std::max(lastKey, t.keys.back().time);
      anim.boneTimelines.push_back(std::move(t));
    }
  }
  const json slots = a.value("slots", json::object());
  for (const auto& [slotName, timelines] : slots.items()) {
    int slot = SlotIndex(d, slotName, where);
    if (auto it = timelines.find("color"); it != timelines.end()) {
      SlotColorTimeline t{slot, {}};
      for (const auto& k : *it) t.keys.push_back({k.value("time", 0.f), ReadColor(k, "color"), ReadCurve(k)});
      CheckAscending(t.keys, where + " colour of '" + slotName + "'");
      lastKey = std::max(lastKey, t.keys.back().time);
      anim.colorTimelines.push_back(std::move(t));
    }
    if (auto it = timelines.find("attachment"); it != timelines.end()) {
      SlotAttachmentTimeline t{slot, {}};
      for (const auto& k : *it) {
        // A missing or null name becomes "", the key that hides the slot. contains comes first
        // because [] on a const object requires the key to exist.
        const json& n = k.contains("name") ? k["name"] : json();
        t.keys.push_back({k.value("time", 0.f), n.is_string() ? n.get<std::string>() : std::string()});
      }
      CheckAscending(t.keys, where + " attachment of '" + slotName + "'");
      lastKey = std::max(lastKey, t.keys.back().time);
      anim.attachmentTimelines.push_back(std::move(t));
    }
  }
  for (const auto& e : a.value("events", json::array())) {
    anim.events.push_back({e.value("time", 0.f), e.value("name", ""), e.value("int", 0), e.value("float", 0.f),
                           e.value("string", "")});
    lastKey = std::max(lastKey, anim.events.back().time);
  }
  // Events may be listed in any order. The stable sort keeps file order for equal times, the order
  // in which AdvanceTrack fires them.
  std::stable_sort(anim.events.begin(), anim.events.end(),
                   [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time < y.time; });
  // A written duration wins over the last key or event time: keys up to 1.5 and an event at 2 give
  // 2 unless the file says otherwise.
  anim.duration = a.value("duration", lastKey);
  if (anim.duration < 0) throw DataError(where + " has a negative duration");
  return anim;
}
}  // namespace

float KeyCurve::Apply(float f) const {
  switch (kind) {
    case Kind::Linear: return f;
    case Kind::Stepped: return f >= 1.f ? 1.f : 0.f;
    case Kind::Bezier: break;
  }
  // Solve x(t) = f for t (x is monotonic since cx1, cx2 lie in 0..1), then return y(t).
  float t = f;
  // Newton steps from the guess t = f. A nearly flat slope stops them, since dividing by it would
  // throw t far off.
  for (int i = 0; i < 8; ++i) {
    float slope = CubicSlope(cx1, cx2, t);
    if (std::fabs(slope) < 1e-6f) break;
    t = std::clamp(t - (CubicAt(cx1, cx2, t) - f) / slope, 0.f, 1.f);
  }
  // Bisection finishes the job if Newton did not converge. Its first probe is Newton's t, so with
  // an error within 1e-5 the loop does not run; otherwise it narrows the interval at most 20
  // times.
  float lo = 0, hi = 1;
  for (int i = 0; i < 20 && std::fabs(CubicAt(cx1, cx2, t) - f) > 1e-5f; ++i) {
    if (CubicAt(cx1, cx2, t) < f) lo = t;
    else hi = t;
    t = (lo + hi) / 2;
  }
  return CubicAt(cy1, cy2, t);
}

Vec2 BoneTimeline::Sample(float time) const {
  size_t i = KeyBefore(keys, time);
  const BoneKey& k = keys[i];
  // Outside the keys the nearest one is held: the first before its time, the last after it.
  if (i + 1 >= keys.size() || time <= k.time) return {k.x, k.y};
  const BoneKey& n = keys[i + 1];
  float f = k.curve.Apply(Fraction(time, k.time, n.time));
  // Angles are blended as plain numbers, without taking the shorter way: 350 to 10 passes 180
  // halfway.
  return {k.x + (n.x - k.x) * f, k.y + (n.y - k.y) * f};
}

Color SlotColorTimeline::Sample(float time) const {
  size_t i = KeyBefore(keys, time);
  const SlotColorKey& k = keys[i];
  if (i + 1 >= keys.size() || time <= k.time) return k.color;
  const SlotColorKey& n = keys[i + 1];
  return Color::Lerp(k.color, n.color, k.curve.Apply(Fraction(time, k.time, n.time)));
}

// Null before the first key leaves the choice to the setup pose or a lower track, where bone and
// colour timelines would already hold their first key.
const std::string* SlotAttachmentTimeline::Sample(float time) const {
  if (keys.empty() || time < keys.front().time) return nullptr;
  return &keys[KeyBefore(keys, time)].attachment;
}

const SkeletonAttachment* SkeletonSkin::Find(int slot, std::string_view attachmentName) const {
  for (const auto& [s, a] : attachments)
    if (s == slot && a.name == attachmentName) return &a;
  return nullptr;
}

int SkeletonData::FindBone(std::string_view n) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == n) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(std::string_view n) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == n) return static_cast<int>(i);
  return -1;
}

// The pointer refers into skins, so it is valid only as long as this data lives; Skeleton keeps
// such pointers next to its shared_ptr.
const SkeletonSkin* SkeletonData::FindSkin(std::string_view n) const {
  for (const auto& s : skins)
    if (s.name == n) return &s;
  return nullptr;
}

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view n) const {
  for (const auto& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const json& j, std::string_view source) {
  auto data = std::make_shared<SkeletonData>();
  data->name = source;
  try {
    if (!j.is_object()) throw DataError("not a JSON object");
    ReadBones(j, *data);
    ReadSlots(j, *data);
    ReadSkins(j, *data);
    const json animations = j.value("animations", json::object());
    for (const auto& [name, a] : animations.items())
      data->animations.push_back(ReadAnimation(name, a, *data));
  } catch (const std::exception& e) {
    // DataError for our checks, json::exception for values of the wrong type.
    Log::Error("anim", "skeleton '" + std::string(source) + "' is damaged: " + e.what());
    return nullptr;
  }
  return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::FromJsonText(std::string_view text, std::string_view source) {
  // The false turns exceptions off; bad text comes back as a discarded value instead.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    Log::Error("anim", "skeleton '" + std::string(source) + "' is damaged: not valid JSON");
    return nullptr;
  }
  return FromJson(j, source);
}

}  // namespace eng
