#pragma once
// The in-game privacy policy (registered at PopupController::ShowPopup::POLICY), opened from the settings
// popup: the game stays paused while it is open and resumes when it closes. Main thread only.
#include "game/screens/UIPopupBase.h"

namespace game {

class UIPopupPolicy : public UIPopupBase {
 public:
  void ShowPopup() override;
  // The close button.
  void HidePopup() override;

  void DeclareWiring(eng::Wiring& w) const override;

 private:
  bool closing_ = false;
};

}  // namespace game
