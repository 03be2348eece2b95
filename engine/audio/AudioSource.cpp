/*
 * Forwards each call to a voice held by the audio system, which does the actual playback. The
 * source keeps only a weak reference plus a slot and generation, and looks the voice up again on
 * every call; when the system is gone or the lookup fails, setters do nothing and getters return a
 * fixed default. Changes that affect how the position advances settle the voice first and
 * re-anchor it afterwards if it is playing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystemImpl.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* MODULE = "audio";

}  // namespace

AudioSource::AudioSource(std::weak_ptr<AudioSystemImpl> system, std::uint32_t slot, std::uint32_t generation)
    : system_(std::move(system)), slot_(slot), generation_(generation) {}

AudioSource::~AudioSource() { Release(); }

AudioSource::AudioSource(AudioSource&& other) noexcept
    : system_(std::move(other.system_)), slot_(other.slot_), generation_(other.generation_) {
  // Leaves the moved-from source detached, so its destructor does not release the voice that now
  // belongs to this one.
  other.system_.reset();
}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
  if (this != &other) {
    // Gives up the voice held so far before its slot and generation are overwritten; afterwards
    // nothing could release it. The self-check above keeps a self-move from dropping its own
    // voice.
    Release();
    system_ = std::move(other.system_);
    slot_ = other.slot_;
    generation_ = other.generation_;
    other.system_.reset();
  }
  return *this;
}

void AudioSource::Release() {
  // The lookup comes first so that a stale handle cannot release a voice it no longer owns.
  // Resetting the reference then makes a second Release do nothing.
  if (auto sys = system_.lock(); sys && sys->Find(slot_, generation_)) sys->ReleaseVoice(slot_);
  system_.reset();
}

bool AudioSource::Valid() const {
  auto sys = system_.lock();
  return sys && sys->Find(slot_, generation_) != nullptr;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  auto sys = system_.lock();
  AudioVoice* v = sys ? sys->Find(slot_, generation_) : nullptr;
  if (v == nullptr) return;
  // Stops while the voice still holds the old clip, and only then swaps it. A null clip is
  // accepted here.
  sys->Stop(slot_);
  v->clip = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioSource::Clip() const {
  auto sys = system_.lock();
  AudioVoice* v = sys ? sys->Find(slot_, generation_) : nullptr;
  return v ? v->clip : nullptr;
}

void AudioSource::SetVolume(float volume) {
  auto sys = system_.lock();
  AudioVoice* v = sys ? sys->Find(slot_, generation_) : nullptr;
  if (v == nullptr) return;
  // std::clamp would let NaN through, because both of its comparisons are false.
  if (std::isnan(volume)) {
    Log::Warning(MODULE, "volume NaN ignored");
    return;
  }
  v->volume = std::clamp(volume, 0.0f, 1.0f);
  sys->DeviceApply(*v);
}

float AudioSource::Volume() const {
  auto sys = system_.lock();
  AudioVoice* v = sys ? sys->Find(slot_, generation_) : nullptr;
  return v ? v->volume : 0.0f;
}

void AudioSource::SetPitch(float pitch) {
  auto sys = system_.lock();
  AudioVoice* v = sys ? sys->Find(slot_, generation_) : nullptr;
  if (v == nullptr) return;
  // Written as a negated test so that NaN is refused too; `pitch <= 0` would be false for it.
  if (!(pitch > 0) || std::isinf(pitch)) {
    Log::Warning(MODULE, "pitch must be > 0; " + std::to_string(pitch) + " ignored");
    return;
  }
  // The position is taken while the old pitch still applies, then passed to Reanchor, so the new
  // pitch counts from here on and not for time already played. The state is read only after
  // Settle.
  double position = sys->Settle(slot_);
  v->pitch = pitch;
  if (v->state == VoiceState::Playing) sys->Reanchor(*v, position);
  sys->DeviceApply(*v);
}

float AudioSource::Pitch() const {
  auto sys = system_.lock();
  AudioVoice* v = sys ? sys->Find(slot_, generation_) : nullptr;
  return v ? v->pitch : 1.0f;
}

void AudioSource::SetLoop(bool loop) {
  auto sys = system_.lock();
  AudioVoice* v = sys ? sys->Find(slot_, generation_) : nullptr;
  if (v == nullptr) return;
  // Same order as in SetPitch: the position is worked out under the old loop flag before the flag
  // changes.
  double position = sys->Settle(slot_);
  v->loop = loop;
  if (v->state == VoiceState::Playing) sys->Reanchor(*v, position);
  sys->DeviceApply(*v);
}

bool AudioSource::Loop() const {
  auto sys = system_.lock();
  AudioVoice* v = sys ? sys->Find(slot_, generation_) : nullptr;
  return v ? v->loop : false;
}

void AudioSource::SetRamped(bool ramped) {
  auto sys = system_.lock();
  AudioVoice* v = sys ? sys->Find(slot_, generation_) : nullptr;
  // Only stores the flag; unlike volume, pitch and loop, nothing is applied to the device here.
  if (v != nullptr) v->ramped = ramped;
}

bool AudioSource::Ramped() const {
  auto sys = system_.lock();
  AudioVoice* v = sys ? sys->Find(slot_, generation_) : nullptr;
  return v != nullptr && v->ramped;
}

// The only control that warns when detached; Stop, Pause and Resume return silently.
void AudioSource::Play() {
  auto sys = system_.lock();
  if (sys == nullptr || sys->Find(slot_, generation_) == nullptr) {
    Log::Warning(MODULE, "Play on a detached audio source ignored");
    return;
  }
  sys->Play(slot_);
}

void AudioSource::Stop() {
  auto sys = system_.lock();
  if (sys && sys->Find(slot_, generation_)) sys->Stop(slot_);
}

void AudioSource::Pause() {
  auto sys = system_.lock();
  if (sys && sys->Find(slot_, generation_)) sys->Pause(slot_);
}

void AudioSource::Resume() {
  auto sys = system_.lock();
  if (sys && sys->Find(slot_, generation_)) sys->Resume(slot_);
}

bool AudioSource::IsPlaying() const {
  auto sys = system_.lock();
  if (sys == nullptr || sys->Find(slot_, generation_) == nullptr) return false;
  // Settles before reading the state, so the answer reflects the current time and not the last
  // update.
  sys->Settle(slot_);
  return sys->voices[slot_].state == VoiceState::Playing;
}

bool AudioSource::IsPaused() const {
  auto sys = system_.lock();
  AudioVoice* v = sys ? sys->Find(slot_, generation_) : nullptr;
  // Reads the stored state directly, without settling.
  return v != nullptr && v->state == VoiceState::Paused;
}

double AudioSource::Time() const {
  auto sys = system_.lock();
  if (sys == nullptr || sys->Find(slot_, generation_) == nullptr) return 0;
  // Const only for the handle: Settle works on the shared system, as it does in IsPlaying.
  return sys->Settle(slot_);
}

}  // namespace eng
