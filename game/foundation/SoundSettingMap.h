#pragma once
// The sound and music toggles of the level-select map's settings panel. Each toggle shows sprite 0 while
// its switch is on and sprite 1 while it is off; a toggle clicks, then flips the switch of MainAudio::main.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
}

namespace game {

class SoundSettingMap : public eng::Component {
 public:
  // The images of the two toggles (UI images of the map's settings panel); set by the panel.
  eng::Ref<eng::Image> soundImage;
  eng::Ref<eng::Image> musicImage;
  // Sprite names: index 0 for on, index 1 for off.
  std::array<std::string, 2> musicSprs{"ui_music_on", "ui_music_off"};
  std::array<std::string, 2> soundFxSprs{"ui_sound_on", "ui_sound_off"};

  // `value` is ignored (bound to a toggle control that passes its state).
  void ToggleSound(bool value);
  void ToggleMusic(bool value);
  // Opens the level-select map's privacy-policy popup (when a map scene holds its controller) and logs
  // "OpenPolicy".
  void OpenPolicyWeb();
  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void OnEnable() override;
};

}  // namespace game
