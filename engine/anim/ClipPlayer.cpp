/*
 * Keeps a list of clips and a clock for the one that plays, looked up by name on each Update.
 * Looping clips wrap the clock, while one-shot clips stop at their end and report it through a
 * callback.
 */
#include "engine/anim/ClipPlayer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

void ClipPlayer::AddClip(std::string name, float durationSeconds, bool loop) {
  float duration = durationSeconds > 0 ? durationSeconds : 0;
  // Replacing a clip while it plays leaves its clock alone; the next Update works with the new
  // length and loop setting.
  for (auto& c : clips_)
    if (c.name == name) {
      c.duration = duration;
      c.loop = loop;
      return;
    }
  if (clips_.empty()) defaultClip_ = name;
  clips_.push_back({std::move(name), duration, loop});
}

const ClipPlayer::Clip* ClipPlayer::Find(std::string_view name) const {
  for (const auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

bool ClipPlayer::HasClip(std::string_view name) const { return Find(name) != nullptr; }

void ClipPlayer::SetDefaultClip(std::string_view name) {
  if (!Find(name)) {
    if (warned_.insert(std::string(name)).second)
      Log::Warning("anim", "clip player on '" + gameObject().Name() + "': unknown clip '" + std::string(name) + "'");
    return;
  }
  defaultClip_ = name;
}

bool ClipPlayer::Play(std::string_view name) {
  if (!Find(name)) {
    if (warned_.insert(std::string(name)).second)
      Log::Warning("anim", "clip player on '" + gameObject().Name() + "': unknown clip '" + std::string(name) + "'");
    return false;
  }
  current_ = name;
  time_ = 0;
  playing_ = true;
  return true;
}

bool ClipPlayer::PlayDefault() { return Play(defaultClip_); }

void ClipPlayer::Stop() {
  playing_ = false;
  current_.clear();
  time_ = 0;
}

float ClipPlayer::NormalizedTime() const {
  const Clip* c = Find(current_);
  return c && c->duration > 0 ? time_ / c->duration : 0;
}

void ClipPlayer::OnEnable() {
  // The check for an empty name avoids a warning when no clip has been added yet.
  if (playAutomatically_ && !defaultClip_.empty()) Play(defaultClip_);
}

void ClipPlayer::Update() {
  if (!playing_) return;
  const Clip* c = Find(current_);
  if (!c) return;
  time_ += unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  if (c->loop) {
    // Keeps the remainder: 1.25 seconds into a 0.5 second loop becomes 0.25. A zero-length loop
    // stays at 0.
    time_ = c->duration > 0 ? std::fmod(time_, c->duration) : 0;
    return;
  }
  if (time_ < c->duration) return;
  time_ = c->duration;
  // Cleared before the callback runs, so a Play made inside it is not undone.
  playing_ = false;
  if (onClipEnd_) {
    auto callback = onClipEnd_;  // the callback may replace itself
    callback(current_);
  }
}

}  // namespace eng
