/*
 * Pauses the game while the policy is shown and resumes it once the slide out has had its time.
 * The closing_ flag lets one hide run per showing, so a second press neither replays the sound nor
 * schedules a second resume.
 */
#include "game/screens/UIPopupPolicy.h"

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameState.h"
#include "game/screens/PopupController.h"

namespace game {

void UIPopupPolicy::ShowPopup() {
  UIPopupBase::ShowPopup();
  closing_ = false;
  if (popupController) popupController->showPopup = static_cast<std::int32_t>(PopupController::ShowPopup::POLICY);
  // The settings popup resumes play as it closes, just before it opens this one, so the pause has
  // to be set again here.
  GameState::state = GameState::State::Pause;
  SlideIn();
}

void UIPopupPolicy::HidePopup() {
  if (closing_ || !gameObject().ActiveSelf()) return;
  closing_ = true;
  MainAudio::Play(TypeAudio::Button);
  SlideOut();
  eng::Ref<UIPopupPolicy> self(this);
  eng::DelayedCalls::After(timeHidePopup, [self] {
    UIPopupPolicy* popup = self.Get();
    if (!popup) return;
    // Without a controller the panel is skipped, but play still resumes below.
    if (PopupController* pc = popup->popupController) {
      pc->showPopup = static_cast<std::int32_t>(PopupController::ShowPopup::NONE);
      if (eng::GameObject* panel = pc->panelPopup.Get()) panel->SetActive(false);
    }
    GameState::state = GameState::State::Ingame;
  });
}

void UIPopupPolicy::DeclareWiring(eng::Wiring& w) const { w.Ref("popupContent", popupContent); }

}  // namespace game
