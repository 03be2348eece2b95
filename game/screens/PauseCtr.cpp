/*
 * Reads or flips the stored switches through audio_switch and has it show the matching sprite on
 * each button's image. CheckSound refreshes both images without changing a switch, while each
 * toggle hands the result of Toggle to Show and touches only its own image.
 */
#include "game/screens/PauseCtr.h"

#include "engine/core/Wiring.h"
#include "engine/ui/Image.h"
#include "game/screens/AudioSwitch.h"

namespace game {

using audio_switch::Kind;

void PauseCtr::CheckSound() {
  audio_switch::Show(soundImage.Get(), audio_switch::IsOn(Kind::Sound), soundOnSprite, soundOffSprite);
  audio_switch::Show(musicImage.Get(), audio_switch::IsOn(Kind::Music), musicOnSprite, musicOffSprite);
}

void PauseCtr::ToggleSound(std::int32_t) {
  audio_switch::Show(soundImage.Get(), audio_switch::Toggle(Kind::Sound), soundOnSprite, soundOffSprite);
}

void PauseCtr::ToggleMusic(std::int32_t) {
  audio_switch::Show(musicImage.Get(), audio_switch::Toggle(Kind::Music), musicOnSprite, musicOffSprite);
}

void PauseCtr::DeclareWiring(eng::Wiring& w) const {
  w.Ref("soundImage", soundImage);
  w.Ref("musicImage", musicImage);
}

}  // namespace game
