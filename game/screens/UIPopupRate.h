#pragma once
// The rate prompt (registered at PopupController::ShowPopup::RATE), shown by the victory instead of the win
// popup; whichever way it closes, the win popup follows. A star button opens the store page and marks the game
// rated; the close button (and the back key) does not, so the prompt can come back. One closing action at a
// time (`click`). Seconds of scaled game time. Main thread only.
#include "game/screens/UIPopupBase.h"

namespace game {

class UIPopupRate : public UIPopupBase {
 public:
  // A closing action is under way.
  bool click = false;

  void ShowPopup() override;
  // The close button.
  void HidePopup() override;
  void ButtonRate5Star();
  void ButtonRateLowStar();

  void DeclareWiring(eng::Wiring& w) const override;

 private:
  void Rate(bool fiveStars);
  // Slides out, then clears `click` and shows the win popup.
  void LeaveToWin();
};

}  // namespace game
