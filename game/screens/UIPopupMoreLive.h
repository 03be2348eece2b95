#pragma once
// The in-level more-lives popup (registered at PopupController::ShowPopup::MORE_LIVE), shown over the lose
// popup. No flow of the game opens it; it is reached through PopupController::DoShowPopup. Its animation
// triggers ("hidelose", "showPopupMoreLive", "hidePopupMoreLive", "showlose") are played as the standard
// slide of this popup and of the lose popup. Main thread only.
#include <string>

#include "engine/core/Object.h"
#include "game/screens/UIPopupBase.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

class UIPopupMoreLive : public UIPopupBase {
 public:
  eng::Ref<eng::Text> txtPriceLive_1, txtPriceLive_2;
  eng::Ref<eng::GameObject> objVideoMoreLive, objNoVideoMoreLive;
  bool fromMoreLive = false;
  std::string lastTrigger;

  void ShowPopup() override;
  void HidePopup() override;
  void OnBackKey() override { HidePopup(); }

  void WatchVideo();
  // The more-lives video was watched: lives to the maximum, then the popup closes.
  void RewardLive();

 private:
  void Trigger(const std::string& name);
};

}  // namespace game
