/*
 * Shows the audio player's switches as sprites and flips them on request. OnEnable copies the
 * player's current state to both images; each toggle then changes its image and the player's
 * switch together, so the two stay in step while the panel is open.
 */
#include "game/foundation/SoundSettingMap.h"

#include "engine/core/Log.h"
#include "engine/core/Wiring.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Image.h"
#include "game/foundation/MainAudio.h"
#include "game/screens/MapHandle.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "SoundSettingMap";

// A missing image or an unknown sprite name leaves the picture as it was.
void Show(const eng::Ref<eng::Image>& image, const std::array<std::string, 2>& sprites, int index) {
  eng::Image* target = image.Get();
  if (!target) return;
  if (const eng::Sprite* s = eng::Graphics::GetSprite(sprites[static_cast<std::size_t>(index)])) target->sprite = *s;
}

MainAudio* Player() {
  if (!MainAudio::main) eng::Log::Warning(MODULE, "no audio player; the toggle does nothing");
  return MainAudio::main;
}

}  // namespace

void SoundSettingMap::OnEnable() {
  MainAudio* audio = MainAudio::main;
  if (!audio) return;
  // The state's numeric value is the sprite index, so the enum has to keep on at 0 and off at 1.
  Show(soundImage, soundFxSprs, static_cast<int>(audio->sound));
  Show(musicImage, musicSprs, static_cast<int>(audio->music));
}

void SoundSettingMap::ToggleSound(bool) {
  MainAudio* audio = Player();
  if (!audio) return;
  // The click is requested before the flip, so switching sound off still asks for it while sound
  // is on.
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

void SoundSettingMap::DeclareWiring(eng::Wiring& w) const {
  w.Ref("soundImage", soundImage);
  w.Ref("musicImage", musicImage);
}

void SoundSettingMap::OpenPolicyWeb() {
  // Without a map controller no popup opens, but the log line is still written.
  if (MapHandle* map = MapHandle::mapHandle) map->OpenPolicyPopup();
  eng::Log::Info(MODULE, "OpenPolicy");
}

}  // namespace game
