/*
 * Holds the process's audio system and its loaded clips in one function-local static, created on
 * first use. Clip looks in the loaded clips, then in the names that failed, and only then reads
 * and decodes the file. Update passes the unscaled time to the system before updating it.
 */
#include "engine/scene/Audio.h"

#include <set>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
struct AudioState {
  std::unique_ptr<AudioSystem> system;
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips;
  std::set<std::string, std::less<>> missing;
};
AudioState& A() {
  static AudioState a;
  return a;
}
}  // namespace

void Audio::Init(bool headless) {
  AudioState& a = A();
  a.clips.clear();
  a.system = std::make_unique<AudioSystem>(AudioOptions{.headless = headless});
}

void Audio::Shutdown() {
  A().clips.clear();
  A().system.reset();
}

AudioSystem& Audio::System() {
  // Also true after Shutdown, so a late call gets a new headless system instead of a null one.
  if (!A().system) Init(true);
  return *A().system;
}

std::shared_ptr<const AudioClip> Audio::Clip(std::string_view name) {
  AudioState& a = A();
  std::string key(name);
  if (auto it = a.clips.find(key); it != a.clips.end()) return it->second;
  if (a.missing.count(key)) return nullptr;
  auto bytes = Resources::LoadBytes("Audio/" + key);
  std::shared_ptr<const AudioClip> clip;
  if (bytes) clip = AudioClip::FromWav(*bytes, key);
  // Missing bytes and bytes that do not decode both end here.
  if (!clip) {
    a.missing.insert(key);
    Log::Warning("audio", "clip not available: " + key);
    return nullptr;
  }
  a.clips[key] = clip;
  return clip;
}

void Audio::Update() {
  AudioSystem& s = System();
  s.SetTime(Time::UnscaledTime());
  s.Update();
}

}  // namespace eng
