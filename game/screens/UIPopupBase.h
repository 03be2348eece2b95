#pragma once
// The base of the gameplay scene's popups: the shared show and hide contract and the standard slide (in
// from anchored (0, -1000) to (0, -20) with a back-out ease, out to (0, 1100) with a back-in ease). Popups
// are opened and closed only through the PopupController. Seconds of scaled game time. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
class Routine;
}  // namespace eng

namespace game {

class PopupController;

class UIPopupBase : public eng::Component {
 public:
  static constexpr float SHOWN_Y = -20.0f;
  static constexpr float BELOW_Y = -1000.0f;
  static constexpr float ABOVE_Y = 1100.0f;

  // The rectangle that slides.
  eng::Ref<eng::RectTransform> popupContent;
  float timeShowPopup = 0.65f;
  float timeHidePopup = 0.65f;
  // Taken from PopupController::instance on the first show when unset.
  PopupController* popupController = nullptr;

  // Base show: takes the controller, shows its dimming panel and plays ui_popup_open.
  virtual void ShowPopup();
  // Base hide: plays popup_close one frame later.
  virtual void HidePopup();
  // What the device back key does while this popup is current (the controller's table picks the popups
  // that get it). The base hides the popup.
  virtual void OnBackKey() { HidePopup(); }

 protected:
  // The standard slide in and out of popupContent; SlideOut deactivates the popup's object at the end.
  void SlideIn();
  void SlideOut();
  eng::Routine CloseSound();
  // The key of the delayed calls that belong to this popup (its hints): calls made with it as their owner
  // are cancelled together by CancelOwnedCallsAfterHide.
  std::uint64_t OwnerKey() const;
  // Cancels this popup's own delayed calls when the hide slide has run (timeHidePopup from now).
  void CancelOwnedCallsAfterHide();
};

}  // namespace game
