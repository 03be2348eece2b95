#pragma once
// The in-level settings popup (registered at PopupController::ShowPopup::SETTING): sound and music switches,
// Replay and Home (each leads to the quit confirmation, which then goes to the level select or the home
// screen) and the privacy policy. While it is open the game is paused and the controller's current popup
// reads PAUSE; closing it resumes play. A button pressed while it closes does nothing. Seconds of scaled game
// time. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/screens/UIPopupBase.h"

namespace eng {
class Image;
}

namespace game {

class UIPopupSettings : public UIPopupBase {
 public:
  eng::Ref<eng::Image> musicBtn, soundFxBtn;
  // Element 0 shows while the switch is on, element 1 while it is off.
  std::array<std::string, 2> musicSprs{"ui_music_on", "ui_music_off"};
  std::array<std::string, 2> soundFxSprs{"ui_sound_on", "ui_sound_off"};

  void ShowPopup() override;
  void HidePopup() override;
  // The back key closes the popup, which resumes play.
  void OnBackKey() override { HidePopup(); }
  void CheckSound();

  void BtnReplaySetting();
  void BtnHomeSetting();
  void ToggleSound(std::int32_t unused);
  void ToggleMusic(std::int32_t unused);
  void OpenPolicyWeb();

  // Shown and not on its way out.
  bool IsOpen() const;

  void DeclareWiring(eng::Wiring& w) const override;

 private:
  // Closes, then runs `next` once the slide has gone (timeHidePopup).
  void CloseThen(std::function<void(UIPopupSettings&)> next);
  bool closing_ = false;
};

}  // namespace game
