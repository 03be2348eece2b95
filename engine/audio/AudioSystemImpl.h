#pragma once
// Private to engine/audio: the state shared by AudioSystem and its AudioSources. Sources hold it
// weakly so that a source outliving its system degrades to a no-op instead of a dangling pointer.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace eng {

class AudioClip;

enum class VoiceState { Stopped, Playing, Paused };

// The logical state of one AudioSource.
struct AudioVoice {
  std::uint32_t generation = 1;  // bumped when the slot is released, so stale handles miss
  bool inUse = false;
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  VoiceState state = VoiceState::Stopped;
  double anchor = 0;     // Playing: engine time (s) at which clip position 0 played, given the pitch
  double pausedAt = 0;   // Paused: clip position (s)
  int device = -1;       // index into AudioSystemImpl::deviceSources, -1 when silent/without one
};

struct AudioSystemImpl {
  AudioBackend backend = AudioBackend::None;
  void* alDevice = nullptr;   // ALCdevice*
  void* alContext = nullptr;  // ALCcontext*
  int maxDeviceSources = 0;
  bool exhaustionLogged = false;

  double now = 0;
  std::vector<AudioVoice> voices;
  std::vector<std::uint32_t> freeSlots;

  struct DeviceSource {
    unsigned name = 0;  // ALuint
    int voice = -1;     // owning voice slot, -1 when free
  };
  std::vector<DeviceSource> deviceSources;

  struct DeviceBuffer {
    unsigned name = 0;  // ALuint, 0 when the device refused the data
    std::weak_ptr<const AudioClip> clip;
  };
  std::unordered_map<std::uint64_t, DeviceBuffer> buffers;

  std::vector<PlayRecord> playLog;

  ~AudioSystemImpl();

  std::uint32_t NewVoice();
  void ReleaseVoice(std::uint32_t slot);
  // The voice behind a handle, or null when the handle is stale.
  AudioVoice* Find(std::uint32_t slot, std::uint32_t generation);

  // Clip position (s) of a voice now; moves a non-looping voice that has run its course to Stopped.
  double Settle(std::uint32_t slot);
  // Re-anchors a playing voice so that its position stays continuous across a pitch or loop change.
  void Reanchor(AudioVoice& voice, double position);

  void Play(std::uint32_t slot);
  void Stop(std::uint32_t slot);
  void Pause(std::uint32_t slot);
  void Resume(std::uint32_t slot);
  void Update();

  // Device side; all of these are no-ops without a device.
  void DeviceStart(std::uint32_t slot, double offset);
  void DeviceRelease(AudioVoice& voice);
  void DeviceApply(const AudioVoice& voice);
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
};

}  // namespace eng
