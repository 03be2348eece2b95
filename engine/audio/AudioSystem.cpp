/*
 * Runs sound playback on two layers: voices, whose state and position are computed from the engine
 * clock, and OpenAL device sources that make them audible when one is to be had. Play, Stop, Pause
 * and Resume change a voice first and then its device source, so the answers do not depend on the
 * device. Update settles each voice against the clock, retries voices left without a device source
 * and drops unused buffers; SetTime must come before it in a frame. Voice and device source point
 * at each other by index, and ramped stops leave a device source fading on its own after that link
 * is cut.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystemImpl.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* MODULE = "audio";

// OpenAL has one current context per process, so only one system at a time drives the device;
// any other runs on logical state alone.
bool deviceClaimed = false;
// OpenAL Soft picks its output driver once, at the first ALC call in the process.
bool alcTouched = false;

// The null output and the wave-file writer never reach a speaker.
bool NullDriverSelected() {
  // Just the start of the list is compared: "null,pulse" counts as a null driver, "pulse,null"
  // does not.
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  return drivers != nullptr && (std::strncmp(drivers, "null", 4) == 0 || std::strncmp(drivers, "wave", 4) == 0);
}

// Longest the shutdown waits for the mixer to ramp playing sources down.
constexpr std::chrono::milliseconds SHUTDOWN_RAMP_LIMIT{250};

std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Opens the device and reports through `backend` what kind of output came of it. An ALSOFT_DRIVERS
// value set by the user wins over `headless`: with "pulse" set, a headless system gets no device
// at all rather than an audible one. Null comes back exactly when `backend` is None.
ALCdevice* OpenDevice(bool headless, AudioBackend& backend) {
  if (headless && !alcTouched && std::getenv("ALSOFT_DRIVERS") == nullptr) {
    // Pointing OpenAL Soft at its null driver is only possible before its first use.
    setenv("ALSOFT_DRIVERS", "null", 0);
  }
  // Set before the open below, the first ALC call, so a later headless system knows that changing
  // the environment no longer has an effect.
  alcTouched = true;
  if (headless && !NullDriverSelected()) {
    // A real driver is already chosen for this process; stay off the speakers.
    backend = AudioBackend::None;
    return nullptr;
  }
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) device = alcOpenDevice("No Output");
  if (device == nullptr) {
    backend = AudioBackend::None;
    return nullptr;
  }
  backend = NullDriverSelected() ? AudioBackend::Null : AudioBackend::Device;
  return device;
}

const char* BackendName(AudioBackend backend) {
  switch (backend) {
    case AudioBackend::Device: return "device";
    case AudioBackend::Null: return "null output";
    case AudioBackend::None: return "no device";
  }
  return "?";
}

}  // namespace

// ---- AudioSystemImpl: logical state ----

AudioSystemImpl::~AudioSystemImpl() {
  // Without a context this system never claimed the device, so it must leave deviceClaimed alone:
  // another system may be holding it.
  if (alContext == nullptr) return;
  // Closing the device under a playing source would step its output to silence: ramp everything down first.
  for (DeviceSource& ds : deviceSources) {
    if (ds.voice >= 0) voices[static_cast<std::size_t>(ds.voice)].device = -1;
    // Sources already falling keep their old mark; starting them again would restart their wait.
    if (ds.phase != Phase::Falling) BeginFall(ds);
  }
  // The wait needs a bound of its own: if the device clock stops advancing, MixedSince never turns
  // true and the loop would hang.
  const auto limit = std::chrono::steady_clock::now() + SHUTDOWN_RAMP_LIMIT;
  auto falling = [this] {
    for (const DeviceSource& ds : deviceSources)
      if (ds.phase == Phase::Falling && !MixedSince(ds.mark)) return true;
    return false;
  };
  while (falling() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  for (DeviceSource& ds : deviceSources) {
    // HardStop also unbinds the buffer. OpenAL refuses to delete a buffer that is still attached
    // to a source, so all sources go before the buffers.
    HardStop(ds);
    alDeleteSources(1, &ds.name);
  }
  for (auto& [id, buffer] : buffers) {
    if (buffer.name != 0) alDeleteBuffers(1, &buffer.name);
  }
  // A context must not be current when it is destroyed, and a device can be closed once its
  // contexts are gone; hence this order.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(alContext));
  alcCloseDevice(static_cast<ALCdevice*>(alDevice));
  deviceClaimed = false;
}

// Hands out a released slot if there is one, else grows the vector, which invalidates references
// to voices held across the call.
std::uint32_t AudioSystemImpl::NewVoice() {
  std::uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(voices.size());
    voices.emplace_back();
  }
  AudioVoice& v = voices[slot];
  // The generation outlives the reset. Were it to fall back to 1, a handle from the slot's first
  // use would match the new owner.
  std::uint32_t generation = v.generation;
  v = AudioVoice{};
  v.generation = generation;
  v.inUse = true;
  return slot;
}

// Gives the slot back. Raising the generation makes old handles miss: after slot 0 is released at
// generation 1, Find(0, 1) returns null even when the slot is in use again as generation 2.
void AudioSystemImpl::ReleaseVoice(std::uint32_t slot) {
  AudioVoice& v = voices[slot];
  DeviceRelease(v);
  v.clip.reset();
  v.state = VoiceState::Stopped;
  v.inUse = false;
  ++v.generation;
  freeSlots.push_back(slot);
}

AudioVoice* AudioSystemImpl::Find(std::uint32_t slot, std::uint32_t generation) {
  if (slot >= voices.size()) return nullptr;
  AudioVoice& v = voices[slot];
  return v.inUse && v.generation == generation ? &v : nullptr;
}

// Position is derived on demand as (now - anchor) * pitch, so nothing has to be advanced per
// frame. With a clip of 2 s, anchor 10, pitch 1 and now 15, a looping voice is at fmod(5, 2) = 1
// s, while a non-looping one has ended, turns Stopped here and gives up its device source. A
// looping clip of length 0 ends too, which keeps fmod from dividing by zero.
double AudioSystemImpl::Settle(std::uint32_t slot) {
  AudioVoice& v = voices[slot];
  if (v.state == VoiceState::Paused) return v.pausedAt;
  if (v.state != VoiceState::Playing) return 0;
  const double length = v.clip ? v.clip->Length() : 0;
  const double position = (now - v.anchor) * v.pitch;
  if (v.loop && length > 0) return std::fmod(position, length);
  if (position < length) return position;
  v.state = VoiceState::Stopped;
  DeviceRelease(v, true);
  return 0;
}

// Solves Settle's formula for the anchor. At now 10, position 3 and pitch 2 the anchor becomes
// 8.5, and Settle gives (10 - 8.5) * 2 = 3 again. The pitch must be the new one already and not
// zero.
void AudioSystemImpl::Reanchor(AudioVoice& voice, double position) { voice.anchor = now - position / voice.pitch; }

void AudioSystemImpl::Play(std::uint32_t slot) {
  AudioVoice& v = voices[slot];
  if (!v.clip) {
    Log::Warning(MODULE, "Play on a source without a clip ignored");
    return;
  }
  // A restart lets go of the old device source first, because DeviceStart does nothing for a voice
  // that still has one. A ramped voice thus fades out on its old source while the new run starts
  // on another.
  DeviceRelease(v);
  v.state = VoiceState::Playing;
  v.anchor = now;
  // Recorded before the device is tried, so the log is the same when the sound finds no device
  // source.
  playLog.push_back(PlayRecord{v.clip->Name(), v.volume, v.pitch, v.loop, now});
  DeviceStart(slot, 0);
}

void AudioSystemImpl::Stop(std::uint32_t slot) {
  AudioVoice& v = voices[slot];
  v.state = VoiceState::Stopped;
  DeviceRelease(v);
}

void AudioSystemImpl::Pause(std::uint32_t slot) {
  // Settling first matters: a voice whose clip has just run out becomes Stopped here and must not
  // be turned into a paused one.
  double position = Settle(slot);
  AudioVoice& v = voices[slot];
  if (v.state != VoiceState::Playing) return;
  v.state = VoiceState::Paused;
  v.pausedAt = position;
  if (v.device >= 0) alSourcePause(deviceSources[static_cast<std::size_t>(v.device)].name);
}

void AudioSystemImpl::Resume(std::uint32_t slot) {
  AudioVoice& v = voices[slot];
  if (v.state != VoiceState::Paused) return;
  v.state = VoiceState::Playing;
  // Moves the anchor forward by the time spent paused, so the position carries on from pausedAt.
  Reanchor(v, v.pausedAt);
  if (v.device >= 0) {
    alSourcePlay(deviceSources[static_cast<std::size_t>(v.device)].name);
  } else {
    // The voice was paused while it had no device source, so one is started now at the paused
    // position.
    DeviceStart(slot, v.pausedAt);
  }
}

void AudioSystemImpl::Update() {
  // Goes first so that sources done falling are free again before waiting voices ask for one
  // below.
  AdvanceRamps();
  for (std::uint32_t slot = 0; slot < voices.size(); ++slot) {
    if (!voices[slot].inUse) continue;
    // May stop the voice and release its device source, so state and device are read after it.
    double position = Settle(slot);
    AudioVoice& v = voices[slot];
    // A source that found no device source earlier joins in at its logical position.
    if (v.state == VoiceState::Playing && v.device < 0) DeviceStart(slot, position);
  }
  // The map holds clips weakly, so an entry goes once the clip's last owner does. A falling source
  // has no voice and may still be playing the buffer, so its buffer stays until a later Update.
  for (auto it = buffers.begin(); it != buffers.end();) {
    const unsigned name = it->second.name;
    auto held = [&](const DeviceSource& ds) { return ds.phase == Phase::Falling && ds.buffer == name; };
    if (it->second.clip.expired() && std::none_of(deviceSources.begin(), deviceSources.end(), held)) {
      if (name != 0) alDeleteBuffers(1, &name);
      it = buffers.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- AudioSystemImpl: device side ----

unsigned AudioSystemImpl::BufferFor(const std::shared_ptr<const AudioClip>& shared) {
  const AudioClip& clip = *shared;
  auto it = buffers.find(clip.Id());
  if (it != buffers.end()) return it->second.name;
  DeviceBuffer buffer;
  buffer.clip = shared;
  // Clears any stale error, so that the check below speaks for alGenBuffers alone.
  alGetError();
  alGenBuffers(1, &buffer.name);
  if (alGetError() == AL_NO_ERROR) {
    const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer.name, format, clip.Samples().data(),
                 static_cast<ALsizei>(clip.Samples().size() * sizeof(std::int16_t)), clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer.name);
      buffer.name = 0;
    }
  } else {
    buffer.name = 0;
  }
  if (buffer.name == 0) Log::Warning(MODULE, "device refused clip '" + clip.Name() + "'; it plays silently");
  // A refused clip is stored as well, with name 0: the upload is not tried again and the warning
  // not repeated as long as the entry lives.
  buffers.emplace(clip.Id(), buffer);
  return buffer.name;
}

// Binds a device source to the voice and plays it from `offset` seconds. Every early return leaves
// v.device at -1, and the voice goes on logically; Update calls again with the position of that
// moment while the voice is playing.
void AudioSystemImpl::DeviceStart(std::uint32_t slot, double offset) {
  AudioVoice& v = voices[slot];
  if (alContext == nullptr || !v.clip || v.clip->FrameCount() == 0 || v.device >= 0) return;
  ALuint buffer = BufferFor(v.clip);
  if (buffer == 0) return;

  int index = -1;
  for (std::size_t i = 0; i < deviceSources.size(); ++i) {
    if (deviceSources[i].Free()) {
      index = static_cast<int>(i);
      break;
    }
  }
  // The pool grows on demand and keeps its sources for reuse until shutdown. Indices into it stay
  // valid as it grows; references do not.
  if (index < 0 && static_cast<int>(deviceSources.size()) < maxDeviceSources) {
    ALuint name = 0;
    alGetError();
    alGenSources(1, &name);
    if (alGetError() == AL_NO_ERROR) {
      // Two-dimensional: the source sits on the listener and never attenuates.
      alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(name, AL_POSITION, 0, 0, 0);
      alSourcef(name, AL_ROLLOFF_FACTOR, 0);
      DeviceSource fresh;
      fresh.name = name;
      deviceSources.push_back(fresh);
      index = static_cast<int>(deviceSources.size()) - 1;
    }
  }
  if (index < 0) {
    if (!exhaustionLogged) {
      Log::Info(MODULE, "out of device sources; further sounds play silently until one frees up");
      exhaustionLogged = true;
    }
    return;
  }
  DeviceSource& ds = deviceSources[static_cast<std::size_t>(index)];
  ds.voice = static_cast<int>(slot);
  ds.buffer = buffer;
  ds.clip = v.clip->Name();
  // Phase and v.device must be set before DeviceApply, which finds the source through the one and
  // picks gain 0 for Rising by the other.
  ds.phase = v.ramped ? Phase::Rising : Phase::Steady;
  v.device = index;
  alSourcei(ds.name, AL_BUFFER, static_cast<ALint>(buffer));
  DeviceApply(v);
  // An offset refers to the bound buffer, so it follows AL_BUFFER; set before the play call, it
  // takes effect as the source starts.
  alSourcef(ds.name, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
  alSourcePlay(ds.name);
  if (ds.phase == Phase::Rising) {
    ALint sample = 0;
    alGetSourcei(ds.name, AL_SAMPLE_OFFSET, &sample);
    // Read back from OpenAL rather than computed from `offset`, so AdvanceRamps compares like with
    // like when it looks for movement.
    ds.startSample = sample;
    ds.mark = DeviceClock();
  }
}

// The voice's link is cut at once, even though a ramped source may sound a little longer; the
// voice can start on another source straight away.
void AudioSystemImpl::DeviceRelease(AudioVoice& voice, bool ended) {
  if (voice.device < 0) return;
  DeviceSource& ds = deviceSources[static_cast<std::size_t>(voice.device)];
  voice.device = -1;
  // A source is about to come free, so the next shortage is news again and gets its own log line.
  exhaustionLogged = false;
  if (voice.ramped && !ended) {
    BeginFall(ds);
  } else {
    // A clip that has run its course is at (or within a few ms of) its own end: not a cut.
    HardStop(ds, !ended);
  }
}

void AudioSystemImpl::BeginFall(DeviceSource& ds) {
  ALint state = AL_STOPPED;
  alGetSourcei(ds.name, AL_SOURCE_STATE, &state);
  // Not playing, or still at gain 0 waiting for the mixer: nothing is heard, so nothing needs to ramp.
  if (state != AL_PLAYING || ds.phase == Phase::Rising) {
    HardStop(ds);
    return;
  }
  // The source keeps playing at gain 0: the mixer spreads the change over a period, and stopping
  // now would cut that ramp short.
  alSourcef(ds.name, AL_GAIN, 0.0f);
  // Voice -1 together with Falling keeps Free() false, so DeviceStart cannot take the source in
  // the middle of its ramp.
  ds.voice = -1;
  ds.phase = Phase::Falling;
  ds.mark = DeviceClock();
  rampLog.push_back(RampRecord{ds.clip, RampKind::Out, now});
}

// Stops and unbinds the source and leaves it in the state Free() looks for. State and gain are
// read before the stop, since they decide whether a cut could be heard.
void AudioSystemImpl::HardStop(DeviceSource& ds, bool logCut) {
  ALint state = AL_STOPPED;
  alGetSourcei(ds.name, AL_SOURCE_STATE, &state);
  ALfloat gain = 0;
  alGetSourcef(ds.name, AL_GAIN, &gain);
  // Rising is missing here because it plays at gain 0. A falling source counts as heard until its
  // ramp has been mixed, so stopping it early is logged as a cut.
  const bool heard = state == AL_PLAYING && ((ds.phase == Phase::Steady && gain > 0) ||
                                             (ds.phase == Phase::Falling && !MixedSince(ds.mark)));
  if (heard && logCut) rampLog.push_back(RampRecord{ds.clip, RampKind::Cut, now});
  alSourceStop(ds.name);
  // OpenAL rejects a buffer change on a playing source, so this comes after the stop.
  alSourcei(ds.name, AL_BUFFER, 0);
  ds.voice = -1;
  ds.buffer = 0;
  ds.phase = Phase::Steady;
}

void AudioSystemImpl::AdvanceRamps() {
  for (DeviceSource& ds : deviceSources) {
    if (ds.phase == Phase::Falling && MixedSince(ds.mark)) {
      // MixedSince holds at this point, so the stop is silent and logs no cut.
      HardStop(ds);
    } else if (ds.phase == Phase::Rising && ds.voice >= 0) {
      // A paused start has not been mixed, however long it waits: it rises once it plays on.
      ALint state = AL_STOPPED;
      alGetSourcei(ds.name, AL_SOURCE_STATE, &state);
      ALint sample = ds.startSample;
      alGetSourcei(ds.name, AL_SAMPLE_OFFSET, &sample);
      // Either sign is enough that the mixer took the source in: its offset has moved, or two
      // periods have passed. The clock also covers a looping source that happens to be back at its
      // start sample.
      if (state != AL_PLAYING || (sample == ds.startSample && !MixedSince(ds.mark))) continue;
      // The phase changes first because DeviceApply would otherwise set gain 0 once more.
      ds.phase = Phase::Steady;
      DeviceApply(voices[static_cast<std::size_t>(ds.voice)]);
      rampLog.push_back(RampRecord{ds.clip, RampKind::In, now});
    }
  }
}

// Nanoseconds from the device's own clock, or from the steady clock where the extension is
// missing. Marks are compared with later readings of the same clock, since clockFn is set once at
// construction.
std::int64_t AudioSystemImpl::DeviceClock() const {
  if (clockFn == nullptr) return SteadyNs();
  ALCint64SOFT clock = 0;
  reinterpret_cast<LPALCGETINTEGER64VSOFT>(clockFn)(static_cast<ALCdevice*>(alDevice), ALC_DEVICE_CLOCK_SOFT, 1,
                                                     &clock);
  return clock;
}

bool AudioSystemImpl::MixedSince(std::int64_t mark) const {
  // A period being mixed at `mark` may have read the old gain; the one after it has the new one.
  return DeviceClock() >= mark + 2 * periodNs;
}

// Pushes volume, pitch and looping to the device. During Rising the volume is held back and
// arrives when AdvanceRamps calls this again.
void AudioSystemImpl::DeviceApply(const AudioVoice& voice) {
  if (voice.device < 0) return;
  const DeviceSource& ds = deviceSources[static_cast<std::size_t>(voice.device)];
  ALuint name = ds.name;
  alSourcef(name, AL_GAIN, ds.phase == Phase::Rising ? 0.0f : voice.volume);
  alSourcef(name, AL_PITCH, voice.pitch);
  alSourcei(name, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
}

// ---- AudioSystem ----

AudioSystem::AudioSystem(AudioOptions options) : impl_(std::make_shared<AudioSystemImpl>()) {
  impl_->maxDeviceSources = options.maxDeviceSources > 0 ? options.maxDeviceSources : 0;
  if (deviceClaimed) {
    Log::Warning(MODULE, "another audio system owns the device; this one runs without sound");
    return;
  }
  AudioBackend backend = AudioBackend::None;
  ALCdevice* device = OpenDevice(options.headless, backend);
  if (device != nullptr) {
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context != nullptr && alcMakeContextCurrent(context) == ALC_TRUE) {
      impl_->alDevice = device;
      impl_->alContext = context;
      ALCint refresh = 0;
      alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
      // The refresh is in periods per second: 50 gives 20,000,000 ns. When the device reports
      // none, 20 is assumed, or 50 ms.
      impl_->periodNs = 1'000'000'000LL / (refresh > 0 ? refresh : 20);
      if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock") == ALC_TRUE)
        impl_->clockFn = alcGetProcAddress(device, "alcGetInteger64vSOFT");
      impl_->backend = backend;
      // Claimed only after the context is current, so a failed attempt does not keep a later
      // system from the device.
      deviceClaimed = true;
    } else {
      if (context != nullptr) alcDestroyContext(context);
      alcCloseDevice(device);
    }
  }
  Log::Info(MODULE, std::string("audio output: ") + BackendName(impl_->backend));
}

// Drops the shared state, which AudioSource objects hold weakly; ~AudioSystemImpl then ramps the
// sources down and closes the device.
AudioSystem::~AudioSystem() = default;

AudioBackend AudioSystem::Backend() const { return impl_->backend; }

void AudioSystem::SetTime(double seconds) {
  // Written as a negation so that NaN is refused too; an equal time is accepted.
  if (!(seconds >= impl_->now)) {
    Log::Warning(MODULE, "audio clock cannot go back; SetTime(" + std::to_string(seconds) + ") ignored");
    return;
  }
  impl_->now = seconds;
}

double AudioSystem::Time() const { return impl_->now; }

void AudioSystem::Update() { impl_->Update(); }

AudioSource AudioSystem::CreateSource() {
  std::uint32_t slot = impl_->NewVoice();
  return AudioSource(impl_, slot, impl_->voices[slot].generation);
}

const std::vector<PlayRecord>& AudioSystem::PlayLog() const { return impl_->playLog; }

const std::vector<RampRecord>& AudioSystem::RampLog() const { return impl_->rampLog; }

void AudioSystem::ClearPlayLog() {
  impl_->playLog.clear();
  impl_->rampLog.clear();
}

// Settles every voice first, so clips that ended since the last Update are not counted. Though
// const, the call can therefore stop voices and release their device sources.
int AudioSystem::PlayingCount() const {
  int count = 0;
  for (std::uint32_t slot = 0; slot < impl_->voices.size(); ++slot) {
    if (!impl_->voices[slot].inUse) continue;
    impl_->Settle(slot);
    if (impl_->voices[slot].state == VoiceState::Playing) ++count;
  }
  return count;
}

int AudioSystem::DeviceSourcesInUse() const {
  int count = 0;
  // A paused voice keeps its device source and is counted; a falling source has no voice and is
  // not.
  for (const auto& ds : impl_->deviceSources) count += ds.voice >= 0 ? 1 : 0;
  return count;
}

int AudioSystem::DeviceSourcesFalling() const {
  int count = 0;
  for (const auto& ds : impl_->deviceSources) count += ds.phase == AudioSystemImpl::Phase::Falling ? 1 : 0;
  return count;
}

}  // namespace eng
