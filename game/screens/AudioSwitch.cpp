/*
 * Reads and flips the sound and music switches, going through the audio player when there is one
 * and through the stored settings otherwise.
 */
#include "game/screens/AudioSwitch.h"

#include "engine/scene/Graphics.h"
#include "engine/ui/Image.h"
#include "game/foundation/MainAudio.h"
#include "game/screens/Settings.h"

namespace game::audio_switch {

bool IsOn(Kind kind) {
  if (const MainAudio* audio = MainAudio::main)
    return (kind == Kind::Sound ? audio->sound : audio->music) == MainAudio::State::On;
  // Only a stored 1 counts as on.
  return (kind == Kind::Sound ? Settings::GetSound() : Settings::GetMusic()) == 1;
}

bool Toggle(Kind kind) {
  // Played before the flip, so the press that turns sound off is still issued while sound is on.
  MainAudio::Play(TypeAudio::Button);
  MainAudio* audio = MainAudio::main;
  const bool on = !IsOn(kind);
  if (!audio) {
    // Without a player the stored switch is still what the next player starts from.
    if (kind == Kind::Sound) Settings::SetSound(on ? 1 : 0);
    else Settings::SetMusic(on ? 1 : 0);
    return on;
  }
  if (kind == Kind::Sound) on ? audio->SetSoundOn() : audio->SetSoundOff();
  else on ? audio->SetMusicOn() : audio->SetMusicOff();
  return on;
}

void Show(eng::Image* image, bool on, const std::string& onSprite, const std::string& offSprite) {
  if (!image) return;
  if (const eng::Sprite* s = eng::Graphics::GetSprite(on ? onSprite : offSprite)) image->sprite = *s;
}

}  // namespace game::audio_switch
