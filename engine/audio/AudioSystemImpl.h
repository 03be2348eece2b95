#pragma once
// Private to engine/audio: the state shared by AudioSystem and its AudioSources. Sources hold it
// weakly so that a source outliving its system degrades to a no-op instead of a dangling pointer.
#include <cstdint>
#include <memory>
#include <string>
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
  bool ramped = false;  // starts and stops ramp the device gain instead of stepping it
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

  // What the device hears of a device source. A ramped start plays at gain 0 until the mixer has taken
  // the source in once (OpenAL Soft mixes a new source's first period at full gain, but spreads every
  // later gain change over a period), then goes to its volume. A ramped stop hands the gain to 0 and
  // keeps the source playing, detached from its voice, until the mixer has run a whole period since.
  enum class Phase { Steady, Rising, Falling };
  struct DeviceSource {
    unsigned name = 0;  // ALuint
    int voice = -1;     // owning voice slot, -1 when free or falling
    Phase phase = Phase::Steady;
    std::int64_t mark = 0;      // device clock (ns) when Rising or Falling began
    int startSample = 0;        // Rising: the play offset, to see the mixer move past it
    unsigned buffer = 0;        // ALuint bound to it, kept alive while Falling
    std::string clip;           // for the ramp log
    bool Free() const { return voice < 0 && phase != Phase::Falling; }
  };
  std::vector<DeviceSource> deviceSources;

  struct DeviceBuffer {
    unsigned name = 0;  // ALuint, 0 when the device refused the data
    std::weak_ptr<const AudioClip> clip;
  };
  std::unordered_map<std::uint64_t, DeviceBuffer> buffers;

  std::vector<PlayRecord> playLog;
  std::vector<RampRecord> rampLog;

  // OpenAL Soft's mixing period (ns) and device clock, for knowing when a gain change has been heard.
  std::int64_t periodNs = 0;
  void* clockFn = nullptr;  // LPALCGETINTEGER64VSOFT, null when the device has no clock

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
  // Detaches a voice's device source: ramped voices fall, others stop. `ended`: the clip ran its course.
  void DeviceRelease(AudioVoice& voice, bool ended = false);
  void DeviceApply(const AudioVoice& voice);
  // Hands a playing device source's gain to 0 and lets the mixer ramp it before it is stopped.
  void BeginFall(DeviceSource& ds);
  // Moves Rising sources to their volume and stops Falling ones once the mixer is past them.
  void AdvanceRamps();
  // Stops a device source now; a source still heard at some gain is logged as a cut.
  void HardStop(DeviceSource& ds, bool logCut = true);
  std::int64_t DeviceClock() const;
  // The mixer has run a whole period since `mark`: a gain change made at `mark` has been heard.
  bool MixedSince(std::int64_t mark) const;
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
};

}  // namespace eng
