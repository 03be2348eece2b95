#pragma once
// The out-of-moves popup (registered at PopupController::ShowPopup::OOM). No flow of the game opens it; it
// is reached through PopupController::DoShowPopup. Its animation is driven by named triggers
// ("showoutofmove", "hideoutofmove"), played here as the standard slide of the popup. Main thread only.
#include <string>

#include "engine/core/Object.h"
#include "game/screens/UIPopupBase.h"

namespace eng {
class GameObject;
class RectTransform;
class Text;
}  // namespace eng

namespace game {

class UIPopupOutOfMove : public UIPopupBase {
 public:
  eng::Ref<eng::Text> txtDescriptionOOM;
  eng::Ref<eng::GameObject> objNovideo, objVideo;
  eng::Ref<eng::Text> txtPriceNoVideo, txtPriceVideo;
  eng::Ref<eng::RectTransform> txtEnoughCoins;
  bool showText = false;
  // The last trigger fired on the popup's animation.
  std::string lastTrigger;

  void ShowPopup() override;
  void HidePopup() override;
  void OnBackKey() override { Button_GiveUp(); }

  void Button_PlayOn() {}
  void Button_AdView();
  void Button_GiveUp();
  // Shows the not-enough-coins notice: in over 0.25 s, held 1 s, out over 0.5 s.
  void AlphaText();
  // Fires a trigger of the popup's animation: "showoutofmove" slides it in, "hideoutofmove" out.
  void Trigger(const std::string& name);
};

}  // namespace game
