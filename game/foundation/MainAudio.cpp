/*
 * Loads the audio table, builds one source per sound type from it and plays sounds on those
 * sources. Awake fills soundAudioSource and audioDict, and the playing methods reach a type's
 * source through OwnSource. When that source is busy, TakeSpare moves a spare from the free list
 * to the busy list, and a delayed call gives it back through ReleaseSpare. The switches rewrite
 * the volumes of the types' own sources, and a copy takes over whatever volume its own source has
 * when the spare is taken.
 */
#include "game/foundation/MainAudio.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/scene/Audio.h"
#include "game/foundation/DataTable.h"
#include "game/grid/GameManager.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "MainAudio";

// A copy on a spare source plays a little higher, so a repeated sound is heard as a new one.
float CopyPitch() { return 1.0f + eng::Random::Global().Range(0.1f, 0.3f); }

double ClipLength(const eng::AudioSource& source) {
  auto clip = source.Clip();
  return clip ? clip->Length() : 0.0;
}

}  // namespace

std::optional<AudioTableobj> AudioTableobj::Load(std::string_view resource) {
  const std::optional<eng::JsonValue> root = DataTable::Load(MODULE, "audio table", resource);
  if (!root) return std::nullopt;
  AudioTableobj table;
  std::vector<eng::JsonValue> items = (*root)["listInputAudio"].Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const eng::JsonValue& item = items[i];
    std::optional<TypeAudio> type = eng::EnumNames<TypeAudio>::Parse(item["type"].AsString());
    if (!type) {
      eng::Log::Error(MODULE, "audio table " + std::string(resource) + " row " + std::to_string(i) +
                                  ": unknown type \"" + item["type"].AsString() + "\"");
      return std::nullopt;
    }
    // A row without a volume plays at 1, and values outside the range are clamped, so 1.5 becomes
    // 1.
    table.listInputAudio.push_back({.type = *type,
                                    .audioClip = item["clip"].AsString(),
                                    .loop = item["loop"].AsBool(),
                                    .volume = std::clamp(item["volume"].AsFloat(1), 0.0f, 1.0f)});
  }
  return table;
}

MainAudio::MainAudio(AudioTableobj table) : audioData(std::move(table)) {}

void MainAudio::RegisterTemplate() {
  eng::Templates::Register(std::string(TEMPLATE), [](const eng::TemplateArgs&) {
    auto* root = eng::GameObject::Create("MainAudio");
    // A table that fails to load is replaced by an empty one, so the player still exists and
    // PlaySound finds no source and returns.
    root->AddComponent<MainAudio>(AudioTableobj::Load().value_or(AudioTableobj{}));
    return root;
  });
}

MainAudio* MainAudio::CreateIfMissing() {
  if (main) return main;
  if (!eng::Templates::Has(TEMPLATE)) RegisterTemplate();
  // The return value relies on the new player's Awake having set main by the time this call ends.
  eng::Templates::Instantiate(TEMPLATE);
  return main;
}

// Goes by the numeric values of TypeAudio: 4 and 41 are music, 5 and 40 are not. Renumbering the
// enum or adding a track outside these ranges means changing this test. The row's loop flag, which
// the music switch goes by, plays no part here.
bool MainAudio::IsBGMusic(TypeAudio type) {
  const auto value = static_cast<std::int32_t>(type);
  return (value >= 0 && value <= 4) || (value >= 41 && value <= 43);
}

void MainAudio::Awake() {
  if (main) {
    eng::GameObject::Destroy(&gameObject());
    return;
  }
  eng::AudioSystem& system = eng::Audio::System();
  listInputAudio = audioData.listInputAudio;
  soundAudioSource.reserve(listInputAudio.size());
  for (const InputAudio& row : listInputAudio) {
    if (audioDict.count(row.type)) {
      eng::Log::Error(MODULE, "audio table has a second row for " + eng::EnumNames<TypeAudio>::Name(row.type) +
                                  "; the row is ignored");
      continue;
    }
    eng::AudioSource source = system.CreateSource();
    if (!row.audioClip.empty()) {
      if (auto clip = eng::Audio::Clip(row.audioClip)) source.SetClip(std::move(clip));
    }
    source.SetVolume(row.volume);
    source.SetLoop(row.loop);
    // The looping rows are the music: their starts and stops ramp, so no switch of track clicks.
    source.SetRamped(row.loop);
    // This is the slot the source is about to take. It falls behind the row number once a
    // duplicate has been skipped: for rows A, B, A, C, the source of C is at 2, not 3.
    audioDict[row.type] = soundAudioSource.size();
    soundAudioSource.push_back(std::move(source));
  }
  for (std::size_t i = 0; i < additionSoundFxSources.size(); ++i) {
    additionSoundFxSources[i] = system.CreateSource();
    listFxSourcesFree.push_back(i);
  }
  eng::GameObject::DontDestroyOnLoad(&gameObject());
  // The switches are applied only now because the setters work by writing the volumes of sources
  // that must already exist. Each setter also stores its setting again, so any value other than 1
  // is written back as 0.
  if (Settings::GetSound() == 1) {
    SetSoundOn();
  } else {
    SetSoundOff();
  }
  if (Settings::GetMusic() == 1) {
    SetMusicOn();
  } else {
    SetMusicOff();
  }
  main = this;
}

void MainAudio::OnDestroy() {
  // A second player that destroyed itself in Awake also ends up here, and must leave the
  // registered one in place.
  if (main == this) main = nullptr;
}

eng::AudioSource* MainAudio::OwnSource(TypeAudio type, bool forPlay) {
  auto it = audioDict.find(type);
  if (it == audioDict.end()) {
    // The insert succeeds only the first time a type is seen, which limits the warning to one per
    // type. Callers that merely stop or fade a sound pass false and stay silent.
    if (forPlay && reportedMissing_.insert(type).second)
      eng::Log::Warning(MODULE, "no audio row for " + eng::EnumNames<TypeAudio>::Name(type) + "; not played");
    return nullptr;
  }
  return &soundAudioSource[it->second];
}

const eng::AudioSource* MainAudio::Source(TypeAudio type) const {
  auto it = audioDict.find(type);
  return it == audioDict.end() ? nullptr : &soundAudioSource[it->second];
}

// Writes index only on success; the caller needs it later to release the spare.
eng::AudioSource* MainAudio::TakeSpare(const eng::AudioSource& own, std::size_t* index) {
  if (listFxSourcesFree.empty()) return nullptr;
  *index = listFxSourcesFree.front();
  // Spares are taken from the front and returned at the back, so the one idle longest is used
  // next.
  listFxSourcesFree.erase(listFxSourcesFree.begin());
  eng::AudioSource& spare = additionSoundFxSources[*index];
  spare.SetClip(own.Clip());
  spare.SetVolume(own.Volume());
  spare.SetPitch(CopyPitch());
  listFxSourcesBusy.push_back(*index);
  return &spare;
}

void MainAudio::ReleaseSpare(std::size_t index) {
  assert(index < additionSoundFxSources.size());
  additionSoundFxSources[index].SetPitch(1);
  auto it = std::find(listFxSourcesBusy.begin(), listFxSourcesBusy.end(), index);
  // An index that is not on the busy list is left alone, so a repeated release cannot put the same
  // spare on the free list twice.
  if (it == listFxSourcesBusy.end()) return;
  listFxSourcesBusy.erase(it);
  listFxSourcesFree.push_back(index);
}

void MainAudio::PlaySound(TypeAudio type) {
  eng::AudioSource* own = OwnSource(type);
  if (!own || !own->Clip()) return;
  // Music never goes to a spare: playing a track again restarts it, where a copy would sound over
  // the first.
  if (IsBGMusic(type) || !own->IsPlaying()) {
    own->Play();
    return;
  }
  std::size_t index = 0;
  eng::AudioSource* spare = TakeSpare(*own, &index);
  if (!spare) return;
  spare->Play();
  eng::Ref<MainAudio> self(this);
  // The wait is the clip's length at normal pitch. The copy is pitched up and needs less, so it
  // has finished by then: a 1.3 s clip at pitch 1.3 lasts 1 s.
  eng::DelayedCalls::After(ClipLength(*spare), [self, index] { self.Call([index](MainAudio& a) { a.ReleaseSpare(index); }); });
}

void MainAudio::PlayCatSoundWithDelay(TypeAudio type, float delay) {
  // This test comes before the look at the own source, so at the limit a call is refused even when
  // that source is idle.
  if (currentCatSound >= maxCatSoundDelay) return;
  eng::AudioSource* own = OwnSource(type);
  if (!own || !own->Clip()) return;
  if (!own->IsPlaying()) {
    own->Play();
    return;
  }
  std::size_t index = 0;
  eng::AudioSource* spare = TakeSpare(*own, &index);
  if (!spare) return;
  // The count is raised before it is used, so copies queue up instead of starting together. With
  // delay 0.2 and nothing pending, three calls made while the own source plays start their copies
  // 0.2, 0.4 and 0.6 s after each call, and a fourth is refused.
  ++delayCount;
  ++currentCatSound;
  eng::Ref<MainAudio> self(this);
  eng::DelayedCalls::After(static_cast<double>(delayCount) * delay, [self, index] {
    MainAudio* audio = self.Get();
    if (!audio) return;
    eng::AudioSource& started = audio->additionSoundFxSources[index];
    started.Play();
    // Counted from the copy's actual start, so the wait before it does not shorten the sound. Both
    // counters fall only once the copy is over, which is what keeps the limit true for waiting and
    // playing copies alike.
    eng::DelayedCalls::After(ClipLength(started), [self, index] {
      self.Call([index](MainAudio& a) {
        a.ReleaseSpare(index);
        a.delayCount = std::max(0, a.delayCount - 1);
        a.currentCatSound = std::max(0, a.currentCatSound - 1);
      });
    });
  });
}

void MainAudio::StopSound(TypeAudio type) {
  eng::AudioSource* own = OwnSource(type, false);
  if (own && own->IsPlaying()) own->Stop();
}

bool MainAudio::IsPlaying(TypeAudio type) const {
  const eng::AudioSource* own = Source(type);
  return own && own->IsPlaying();
}

void MainAudio::PlayBgMusic() {
  // The track of the previous mode is not remembered, so all the mode tracks are stopped before
  // the new one starts.
  StopBgMusic();
  switch (GameManager::modeGame) {
    case GameManager::ModGame::Pop_The_Top: PlaySound(TypeAudio::bg_guitar); break;
    case GameManager::ModGame::Beat_The_Clock: PlaySound(TypeAudio::bg_timer); break;
    case GameManager::ModGame::Drop_The_Pigs: PlaySound(TypeAudio::bg_drop_monkey); break;
    case GameManager::ModGame::Defeat_Grumbo: PlaySound(TypeAudio::bg_defeat_boss); break;
    case GameManager::ModGame::Free_The_Nestlings: PlaySound(TypeAudio::bg_rescue_pet); break;
    case GameManager::ModGame::Piggy_Middle: PlaySound(TypeAudio::bg_free_middle); break;
  }
}

void MainAudio::StopBgMusic() {
  for (TypeAudio type : {TypeAudio::bg_defeat_boss, TypeAudio::bg_drop_monkey, TypeAudio::bg_free_middle,
                         TypeAudio::bg_guitar, TypeAudio::bg_rescue_pet, TypeAudio::bg_timer})
    StopSound(type);
}

// Switching on restores the volume from the table, so nothing has to be remembered while muted. A
// muted source keeps running and is heard again from wherever it has got to. Copies already on
// spare sources keep the volume they were given.
void MainAudio::SetRowVolumes(bool looping, bool on) {
  for (const InputAudio& row : listInputAudio) {
    if (row.loop != looping) continue;
    auto it = audioDict.find(row.type);
    if (it != audioDict.end()) soundAudioSource[it->second].SetVolume(on ? row.volume : 0.0f);
  }
}

void MainAudio::SetSoundOn() {
  SetRowVolumes(false, true);
  sound = State::On;
  // The stored number runs opposite to the enum: on is 1 in Settings, while State::On is 0.
  Settings::SetSound(1);
}

void MainAudio::SetSoundOff() {
  SetRowVolumes(false, false);
  sound = State::Off;
  Settings::SetSound(0);
}

void MainAudio::SetMusicOn() {
  SetRowVolumes(true, true);
  music = State::On;
  Settings::SetMusic(1);
}

void MainAudio::SetMusicOff() {
  SetRowVolumes(true, false);
  music = State::Off;
  Settings::SetMusic(0);
}

eng::Routine MainAudio::PlayBGWin() {
  if (Settings::GetMusic() < 1) co_return;
  eng::Ref<MainAudio> self(this);
  if (eng::AudioSource* win = OwnSource(TypeAudio::bg_win)) {
    win->SetVolume(0.5f);
    win->Play();
  }
  for (int step = 0; step < 5; ++step) {
    // The player can be destroyed during a wait, so it is looked up afresh on each step and not
    // used through this.
    MainAudio* audio = self.Get();
    if (!audio) co_return;
    // The first step comes without a wait, so the volume goes from 0.5 to 0.6 at once and reaches
    // 1.0 after 0.8 s, whatever volume the table gives the row.
    if (eng::AudioSource* win = audio->OwnSource(TypeAudio::bg_win)) win->SetVolume(win->Volume() + 0.1f);
    co_await eng::Wait(0.2);
  }
}

eng::Routine MainAudio::StopBGWin() {
  if (Settings::GetMusic() < 1) co_return;
  eng::Ref<MainAudio> self(this);
  // 25 steps of 0.04 add up to 1.0, which takes the full volume left by PlayBGWin down to silence.
  for (int step = 0; step < 25; ++step) {
    MainAudio* audio = self.Get();
    if (!audio) co_return;
    if (eng::AudioSource* win = audio->OwnSource(TypeAudio::bg_win, false)) win->SetVolume(win->Volume() - 0.04f);
    co_await eng::Wait(0.2);
  }
  // The source keeps its faded volume after the stop; PlayBGWin sets its own starting volume, so
  // the next jingle is heard.
  if (MainAudio* audio = self.Get()) audio->StopSound(TypeAudio::bg_win);
}

void MainAudio::Play(TypeAudio type) {
  if (main) main->PlaySound(type);
}

}  // namespace game
