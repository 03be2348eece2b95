#pragma once
// The audio output: one OpenAL Soft device and context, a pool of device sources, and the logical
// state of every AudioSource. Main thread only.
//
// Playback state (is-playing, play position) follows the engine's unscaled clock handed to SetTime,
// not the device: a fixed-step headless run gives the same answers however fast it runs, and the
// answers are the same with a real device, the null device or no device at all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioSource;
struct AudioSystemImpl;

enum class AudioBackend {
  Device,  // the default output device
  Null,    // OpenAL Soft's "null" or "wave" (file) output: mixes, reaches no speaker
  None,    // no OpenAL device; only the logical state runs
};

struct AudioOptions {
  // Skip the default device and use the null output (when OpenAL Soft can still be pointed at it).
  bool headless = false;
  // Most device sources kept at once; further playing sources are silent but keep correct logical state.
  int maxDeviceSources = 64;
};

// One Play() call, as recorded for tests and diagnostics.
struct PlayRecord {
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  double startTime = 0;  // engine clock, seconds
};

// What the device heard of a ramped start or stop (see AudioSource::SetRamped).
enum class RampKind {
  In,   // a ramped source's gain goes from 0 to its volume, after the mixer took it in at 0
  Out,  // a playing ramped source's gain goes to 0 (stop, restart, release, shutdown)
  Cut,  // a device source stopped while it could still be heard: a hard step
};

struct RampRecord {
  std::string clip;
  RampKind kind = RampKind::In;
  double time = 0;  // engine clock, seconds
};

class AudioSystem {
 public:
  explicit AudioSystem(AudioOptions options = {});
  // Ramps every source the device still plays down (a few tens of ms at most) before closing it.
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioBackend Backend() const;

  // The engine's unscaled clock in seconds, once per frame before Update. It never goes back.
  void SetTime(double seconds);
  double Time() const;
  // Brings the device in line with the logical state: frees device sources of finished sources,
  // gives waiting sources a device source, releases buffers of clips nobody holds.
  void Update();

  // A new stopped source with no clip, volume 1, pitch 1, no loop. It may outlive the system: it then
  // reports stopped, and Play logs a line and does nothing.
  AudioSource CreateSource();

  // Every Play() since the last ClearPlayLog, oldest first.
  const std::vector<PlayRecord>& PlayLog() const;
  // The device's gain ramps and cuts since the last ClearPlayLog, oldest first; empty without a device.
  // Natural ends of clips are not cuts.
  const std::vector<RampRecord>& RampLog() const;
  // Clears both logs.
  void ClearPlayLog();

  // Sources whose logical state is playing (muted ones included).
  int PlayingCount() const;
  // Device sources currently bound to a playing source (0 without a device).
  int DeviceSourcesInUse() const;
  // Device sources ramping down after a stop, not yet free (0 without a device).
  int DeviceSourcesFalling() const;

 private:
  std::shared_ptr<AudioSystemImpl> impl_;
};

}  // namespace eng
