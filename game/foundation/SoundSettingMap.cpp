#include "game/foundation/SoundSettingMap.h"

#include "engine/core/Log.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/MainAudio.h"
#include "game/screens/MapHandle.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "SoundSettingMap";

void Show(const eng::Ref<eng::SpriteRenderer>& image, const std::array<std::string, 2>& sprites, int index) {
  if (eng::SpriteRenderer* renderer = image.Get()) renderer->SetSprite(sprites[static_cast<std::size_t>(index)]);
}

MainAudio* Player() {
  if (!MainAudio::main) eng::Log::Warning(MODULE, "no audio player; the toggle does nothing");
  return MainAudio::main;
}

}  // namespace

void SoundSettingMap::OnEnable() {
  MainAudio* audio = MainAudio::main;
  if (!audio) return;
  Show(soundImage, soundFxSprs, static_cast<int>(audio->sound));
  Show(musicImage, musicSprs, static_cast<int>(audio->music));
}

void SoundSettingMap::ToggleSound(bool) {
  MainAudio* audio = Player();
  if (!audio) return;
  audio->PlaySound(TypeAudio::Button);
  if (audio->sound == MainAudio::State::Off) {
    Show(soundImage, soundFxSprs, 0);
    audio->SetSoundOn();
  } else {
    Show(soundImage, soundFxSprs, 1);
    audio->SetSoundOff();
  }
}

void SoundSettingMap::ToggleMusic(bool) {
  MainAudio* audio = Player();
  if (!audio) return;
  audio->PlaySound(TypeAudio::Button);
  if (audio->music == MainAudio::State::Off) {
    Show(musicImage, musicSprs, 0);
    audio->SetMusicOn();
  } else {
    Show(musicImage, musicSprs, 1);
    audio->SetMusicOff();
  }
}

void SoundSettingMap::OpenPolicyWeb() {
  if (MapHandle* map = MapHandle::mapHandle) map->OpenPolicyPopup();
  eng::Log::Info(MODULE, "OpenPolicy");
}

}  // namespace game
