/*
 * Gives popups their shared opening, closing sound and slide. SlideIn and SlideOut tween
 * popupContent's anchored position, and SlideOut switches the popup's object off when its tween
 * ends. Delayed calls made under OwnerKey can be cancelled as a group after a hide.
 */
#include "game/screens/UIPopupBase.h"

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/MainAudio.h"
#include "game/screens/PopupController.h"

namespace game {

void UIPopupBase::ShowPopup() {
  if (!popupController) popupController = PopupController::instance;
  if (popupController) {
    if (eng::GameObject* panel = popupController->panelPopup.Get()) panel->SetActive(true);
  }
  MainAudio::Play(TypeAudio::ui_popup_open);
}

void UIPopupBase::HidePopup() { StartRoutine(CloseSound()); }

eng::Routine UIPopupBase::CloseSound() {
  co_await eng::NextFrame();
  MainAudio::Play(TypeAudio::popup_close);
}

std::uint64_t UIPopupBase::OwnerKey() const { return gameObject().Id().Key(); }

void UIPopupBase::CancelOwnedCallsAfterHide() {
  const std::uint64_t owner = OwnerKey();
  // Captures the key by value, so it does not need the popup to be alive. The call itself has no
  // owner.
  eng::DelayedCalls::After(timeHidePopup, [owner] { eng::DelayedCalls::KillOwner(owner); });
}

void UIPopupBase::SlideIn() {
  gameObject().SetActive(true);
  eng::RectTransform* rt = popupContent.Get();
  if (!rt) return;
  // Placed below the screen on each show, because the last SlideOut left it above.
  rt->anchoredPosition = {0.0f, BELOW_Y};
  eng::Tween::To(
      &rt->gameObject(), [rt] { return rt->anchoredPosition; }, [rt](eng::Vec2 v) { rt->anchoredPosition = v; },
      eng::Vec2{0.0f, SHOWN_Y}, timeShowPopup)
      .SetEase(eng::Ease::OutBack);
}

void UIPopupBase::SlideOut() {
  StartRoutine(CloseSound());
  eng::RectTransform* rt = popupContent.Get();
  // With nothing to slide, the popup is switched off at once.
  if (!rt) {
    gameObject().SetActive(false);
    return;
  }
  eng::Ref<eng::GameObject> self(&gameObject());
  eng::Tween::To(
      &rt->gameObject(), [rt] { return rt->anchoredPosition; }, [rt](eng::Vec2 v) { rt->anchoredPosition = v; },
      eng::Vec2{0.0f, ABOVE_Y}, timeHidePopup)
      .SetEase(eng::Ease::InBack)
      .OnComplete([self] {
        if (eng::GameObject* obj = self.Get()) obj->SetActive(false);
      });
}

}  // namespace game
