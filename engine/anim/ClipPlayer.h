#pragma once
// Plays one of a list of named clips at a time, without a state machine: the simple clip
// animation some objects carry. Nothing is drawn here; the renderer reads CurrentClip() and
// ClipTime(). Advances from Update in scaled time (or unscaled, see SetUseUnscaledTime).
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class ClipPlayer : public Component {
 public:
  // Adds a clip, or replaces the clip of that name. The first clip added is the default one.
  void AddClip(std::string name, float durationSeconds, bool loop);
  bool HasClip(std::string_view name) const;
  int ClipCount() const { return static_cast<int>(clips_.size()); }
  // An unknown name logs once and is ignored.
  void SetDefaultClip(std::string_view name);
  const std::string& DefaultClip() const { return defaultClip_; }
  // When on (off by default), each enable plays the default clip.
  void SetPlayAutomatically(bool on) { playAutomatically_ = on; }

  // Plays a clip from its start (restarting it when it already plays); false for an unknown
  // name, which logs once per name.
  bool Play(std::string_view name);
  bool PlayDefault();
  // Stops and rewinds; CurrentClip() becomes "".
  void Stop();

  // A looping clip plays until stopped; a one-shot one until its end, where it holds its last
  // frame (CurrentClip() stays, IsPlaying() turns false).
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const { return playing_ && current_ == name; }
  const std::string& CurrentClip() const { return current_; }
  // Seconds into the clip, wrapped for a looping clip; and that over the clip's duration.
  float ClipTime() const { return time_; }
  float NormalizedTime() const;

  // Runs when a one-shot clip reaches its end (not on Stop), with the clip's name.
  void SetOnClipEnd(std::function<void(const std::string&)> callback) { onClipEnd_ = std::move(callback); }
  void SetUseUnscaledTime(bool unscaled) { unscaled_ = unscaled; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Clip {
    std::string name;
    float duration;
    bool loop;
  };
  const Clip* Find(std::string_view name) const;

  std::vector<Clip> clips_;
  std::string defaultClip_;
  std::string current_;
  float time_ = 0;
  bool playing_ = false;
  bool playAutomatically_ = false;
  bool unscaled_ = false;
  std::function<void(const std::string&)> onClipEnd_;
  std::set<std::string> warned_;
};

}  // namespace eng
