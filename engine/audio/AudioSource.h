#pragma once
// A playing slot owned by its holder (move-only). Created by AudioSystem::CreateSource; a
// default-constructed source is detached and every call on it is a harmless no-op.
// Two-dimensional playback: no position, no attenuation. Main thread only.
#include <cstdint>
#include <memory>

namespace eng {

class AudioClip;
class AudioSystem;
struct AudioSystemImpl;

class AudioSource {
 public:
  AudioSource() = default;
  ~AudioSource();
  AudioSource(AudioSource&& other) noexcept;
  AudioSource& operator=(AudioSource&& other) noexcept;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Changing the clip stops the source; the new clip plays at the next Play().
  void SetClip(std::shared_ptr<const AudioClip> clip);
  std::shared_ptr<const AudioClip> Clip() const;
  // 0 (muted: plays silence, still playing) to 1; values outside are clamped. Applies while playing.
  void SetVolume(float volume);
  float Volume() const;
  // Playback speed and pitch factor, > 0 (others are refused with a log line). A clip plays for
  // Length() / pitch seconds of engine time.
  void SetPitch(float pitch);
  float Pitch() const;
  void SetLoop(bool loop);
  bool Loop() const;
  // Music: every start and stop (restart, release and shutdown included) ramps the device gain
  // instead of stepping it, so no click is heard. Off by default, because the start is heard one
  // mixing period (about 25 ms) late; the logical state is unchanged (a stopped source reports
  // stopped at once). Pause and Resume stay immediate.
  void SetRamped(bool ramped);
  bool Ramped() const;

  // Starts the clip from its beginning at the current engine time (restarts when already playing).
  void Play();
  void Stop();
  // Pause keeps the position; Resume continues from it. Neither does anything in the wrong state.
  void Pause();
  void Resume();

  bool IsPlaying() const;
  bool IsPaused() const;
  // Play position within the clip in seconds (0 when stopped).
  double Time() const;

  // Attached to a system that still exists.
  bool Valid() const;

 private:
  friend class AudioSystem;
  AudioSource(std::weak_ptr<AudioSystemImpl> system, std::uint32_t slot, std::uint32_t generation);
  void Release();

  std::weak_ptr<AudioSystemImpl> system_;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace eng
