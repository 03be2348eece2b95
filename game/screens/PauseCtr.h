#pragma once
// The pause bar's sound and music buttons, each with its own on and off sprites; they read and flip the same
// stored switches as the settings popup. Main thread only.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
}

namespace game {

class PauseCtr : public eng::Component {
 public:
  eng::Ref<eng::Image> soundImage, musicImage;
  std::string soundOnSprite = "ui_sound_on", soundOffSprite = "ui_sound_off";
  std::string musicOnSprite = "ui_music_on", musicOffSprite = "ui_music_off";

  void CheckSound();
  void ToggleSound(std::int32_t unused);
  void ToggleMusic(std::int32_t unused);

  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void Start() override { CheckSound(); }
  // The settings popup may have flipped a switch while the bar was hidden.
  void OnEnable() override { CheckSound(); }
};

}  // namespace game
