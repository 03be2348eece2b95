#pragma once
// The game's one audio player. Every sound and music track is played through it by TypeAudio; callers
// never test the switches, because the sound and music switches mute by volume (a muted sound still
// "plays", at volume 0).
//
// It owns one source per row of the audio table (assets/Data/audio.json) plus SPARE_SOURCES spare
// sources, so a sound that is already playing can be heard again on top of itself at a slightly higher
// pitch. No source is created after Awake. The switches are stored as "sound" and "music" through Settings
// (1 on, a missing key counts as on); the music switch acts on the looping rows, the sound switch on the
// others.
//
// Persistent: the first player keeps its object across scene loads and registers as `main`; a later copy
// destroys its own object in Awake and touches nothing. Main thread only; the delayed calls that release
// spare sources run later on the main thread and do nothing once the player is gone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/foundation/TypeAudio.h"

namespace eng {
class Routine;
}

namespace game {

// One row of the audio table.
struct InputAudio {
  TypeAudio type = TypeAudio::Button;
  // Clip name under assets/Audio/ ("bubble_pop_1"); a missing clip leaves the row silent.
  std::string audioClip;
  // The source repeats the clip; such rows obey the music switch.
  bool loop = false;
  // Full volume of the row, 0 to 1.
  float volume = 1;
};

// The designers' audio table.
struct AudioTableobj {
  std::vector<InputAudio> listInputAudio;

  // Reads {"listInputAudio": [{"type", "clip", "loop", "volume"}, ...]} with types by enumerator name.
  // nullopt, with one error line, when the resource is missing, not JSON, or a row names an unknown type.
  static std::optional<AudioTableobj> Load(std::string_view resource = "Data/audio");
};

class MainAudio : public eng::Component {
 public:
  enum class State : std::int32_t { On = 0, Off = 1 };

  static constexpr int SPARE_SOURCES = 10;
  // Name of the template that builds a player from assets/Data/audio.json (see RegisterTemplate).
  static constexpr std::string_view TEMPLATE = "Audio/MainAudio";

  // The one player, or null before it exists.
  static inline MainAudio* main = nullptr;

  explicit MainAudio(AudioTableobj audioData);

  std::vector<InputAudio> listInputAudio;
  AudioTableobj audioData;
  // The rows' own sources, in row order.
  std::vector<eng::AudioSource> soundAudioSource;
  // Row index in soundAudioSource by type.
  std::map<TypeAudio, std::size_t> audioDict;
  std::array<eng::AudioSource, SPARE_SOURCES> additionSoundFxSources;
  // Indices into additionSoundFxSources: idle ones, and ones playing a copy (oldest first).
  std::vector<std::size_t> listFxSourcesFree;
  std::vector<std::size_t> listFxSourcesBusy;
  State music = State::On;
  State sound = State::On;
  // Delayed rescue sounds waiting or playing.
  std::int32_t delayCount = 0;
  // The most rescue sounds at once.
  std::int32_t maxCatSoundDelay = 3;
  // Rescue sounds now waiting or playing on spare sources.
  std::int32_t currentCatSound = 0;

  // Registers TEMPLATE with eng::Templates: a root object "MainAudio" whose player reads the table.
  static void RegisterTemplate();
  // Builds the player from TEMPLATE unless `main` is set; returns the player.
  static MainAudio* CreateIfMissing();

  static bool IsBGMusic(TypeAudio type);

  // A music track restarts on its own source; a sound plays on its own source when idle, else on a spare
  // source (own clip and current volume, pitch 1.1 to 1.3, released after the clip's length), else is
  // dropped.
  void PlaySound(TypeAudio type);
  // PlaySound on the scene's audio player (`main`); nothing when the scene has none.
  static void Play(TypeAudio type);
  // A rescue sound: at once on its own source when idle; otherwise a copy on a spare source started after
  // delayCount * delay seconds; refused while maxCatSoundDelay copies wait or play. `delay` > 0.
  void PlayCatSoundWithDelay(TypeAudio type, float delay);
  // Stops the type's own source; copies on spare sources play on.
  void StopSound(TypeAudio type);
  // The type's own source is playing (copies are not counted).
  bool IsPlaying(TypeAudio type) const;
  // Stops the mode tracks and plays the track of GameManager::modeGame.
  void PlayBgMusic();
  // Stops the six mode tracks; bg_home and bg_win are left alone.
  void StopBgMusic();
  void SetSoundOn();
  void SetSoundOff();
  void SetMusicOn();
  void SetMusicOff();
  // Routines for the caller to start: the win jingle's ramp up from 0.5 (1 s), and its fade and stop (5 s).
  // Both do nothing while the music setting is off.
  eng::Routine PlayBGWin();
  eng::Routine StopBGWin();

  // The row's own source, or null for a type without a row (read-only, for screens and tests).
  const eng::AudioSource* Source(TypeAudio type) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The row's own source; null for a type without a row, which is logged once when `forPlay`.
  eng::AudioSource* OwnSource(TypeAudio type, bool forPlay = true);
  // A spare source taken from the free list, given the own source's clip and volume and a raised pitch, and
  // moved to the busy list; null when none is free.
  eng::AudioSource* TakeSpare(const eng::AudioSource& own, std::size_t* index);
  void ReleaseSpare(std::size_t index);
  void SetRowVolumes(bool looping, bool on);

  // Types already reported as having no row, so each is logged once.
  std::set<TypeAudio> reportedMissing_;
};

}  // namespace game
