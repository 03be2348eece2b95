#pragma once
// The lose popup (registered at PopupController::ShowPopup::LOSE), opened by every loss. It offers one
// rewarded continue per level ("get_10_bubbles") when a rewarded video is loaded, the continue has not been
// used and the loss was not forced; it reports the failed level; and its Exit (also the back key) costs one
// life and returns to the level select. Exit is carried out once: a second tap or back key while it runs
// takes no second life and starts no second scene load. Seconds of scaled game time. Main thread only.
#include <array>

#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "game/screens/UIPopupBase.h"

namespace eng {
class GameObject;
}

namespace game {

class UIPopupLose : public UIPopupBase {
 public:
  static constexpr float FINGER_AFTER = 6.0f;

  // The finger's anchored position (x, y) for the layout without the continue (0) and with it (1).
  std::array<eng::Vec3, 2> fingerPos{};
  eng::Ref<eng::GameObject> fingerUI;
  // The two button layouts: without the rewarded continue, and with it.
  eng::Ref<eng::GameObject> objNovideoLose, objVideoLose;
  // The popup is closing.
  bool onHidePopup = false;

  void ShowPopup() override;
  void HidePopup() override;
  void OnBackKey() override { BtnExitLose(); }

  // Watch a video to continue with extra moves.
  void BtnRetryRewardLose();
  // Give up: one life, then the level select.
  void BtnExitLose();
  void BtnRetryLose() { BtnExitLose(); }
  // The continue video was watched (the ad facade's reward dispatch): marks the continue used and resumes play.
  virtual void RewadVideoLose();

  // The layout with the continue is the one shown.
  bool ContinueOffered() const { return continueOffered_; }
  bool Exiting() const { return exiting_; }

 private:
  bool continueOffered_ = false;
  bool exiting_ = false;
};

}  // namespace game
