/*
 * Pauses the level behind the settings popup and resumes it after the slide out. Replay, Home and
 * the policy share CloseThen, which closes the popup and then opens the next one from a second
 * delayed call. Because closing always resumes play first, whatever opens next has to pause again.
 * IsOpen guards the buttons, so the first press that closes the popup wins.
 */
#include "game/screens/UIPopupSettings.h"

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/Image.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameState.h"
#include "game/screens/AudioSwitch.h"
#include "game/screens/PopupController.h"

namespace game {
namespace {

using Id = PopupController::ShowPopup;
using audio_switch::Kind;

void SetState(GameState::State state) { GameState::state = state; }

}  // namespace

void UIPopupSettings::ShowPopup() {
  UIPopupBase::ShowPopup();
  closing_ = false;
  // Records PAUSE although the popup is registered under SETTING, so code that reads showPopup has
  // to test for PAUSE.
  if (popupController) popupController->showPopup = static_cast<std::int32_t>(Id::PAUSE);
  SetState(GameState::State::Pause);
  // Reads the switches again at each showing, so the icons follow changes made elsewhere.
  CheckSound();
  SlideIn();
}

void UIPopupSettings::HidePopup() {
  if (closing_ || !gameObject().ActiveSelf()) return;
  closing_ = true;
  SlideOut();
  eng::Ref<UIPopupSettings> self(this);
  eng::DelayedCalls::After(timeHidePopup, [self] {
    UIPopupSettings* popup = self.Get();
    if (!popup) return;
    if (popup->popupController) {
      if (eng::GameObject* panel = popup->popupController->panelPopup.Get()) panel->SetActive(false);
    }
    // Outside the controller check, so play resumes even when there is no controller.
    SetState(GameState::State::Ingame);
  });
}

// An active object is not enough: it stays active while it slides out, and closing_ tells that
// time apart.
bool UIPopupSettings::IsOpen() const { return gameObject().ActiveSelf() && !closing_; }

void UIPopupSettings::CheckSound() {
  audio_switch::Show(soundFxBtn.Get(), audio_switch::IsOn(Kind::Sound), soundFxSprs[0], soundFxSprs[1]);
  audio_switch::Show(musicBtn.Get(), audio_switch::IsOn(Kind::Music), musicSprs[0], musicSprs[1]);
}

void UIPopupSettings::ToggleSound(std::int32_t) {
  if (!IsOpen()) return;
  // Toggle's result picks the sprite, so the icon shows the state after the switch.
  audio_switch::Show(soundFxBtn.Get(), audio_switch::Toggle(Kind::Sound), soundFxSprs[0], soundFxSprs[1]);
}

void UIPopupSettings::ToggleMusic(std::int32_t) {
  if (!IsOpen()) return;
  audio_switch::Show(musicBtn.Get(), audio_switch::Toggle(Kind::Music), musicSprs[0], musicSprs[1]);
}

void UIPopupSettings::CloseThen(std::function<void(UIPopupSettings&)> next) {
  // Must come before HidePopup, which sets closing_ and would make this test fail.
  if (!IsOpen()) return;
  HidePopup();
  // Scheduled after the hide's own call, so it runs after play was resumed and pauses again.
  eng::Ref<UIPopupSettings> self(this);
  // The step is moved into the delayed call, so it outlives this method, and it receives the popup
  // once the handle has been checked again.
  eng::DelayedCalls::After(timeHidePopup, [self, next = std::move(next)] {
    if (UIPopupSettings* popup = self.Get()) next(*popup);
  });
}

void UIPopupSettings::BtnReplaySetting() {
  // CloseThen tests this too, but the sound and the destination flags come earlier and must not
  // change on a press during the slide.
  if (!IsOpen()) return;
  MainAudio::Play(TypeAudio::Button);
  // The last of Replay and Home chosen decides where a confirmed quit goes.
  if (popupController) {
    popupController->isReplaySetting = true;
    popupController->isHomeSetting = false;
  }
  CloseThen([](UIPopupSettings& popup) {
    if (PopupController* pc = popup.popupController) pc->DoShowPopup(static_cast<std::int32_t>(Id::QUIT_LEVEL));
    // Undoes the resume that the hide has just done, so the level stays paused behind the quit
    // confirmation.
    SetState(GameState::State::Pause);
  });
}

void UIPopupSettings::BtnHomeSetting() {
  if (!IsOpen()) return;
  MainAudio::Play(TypeAudio::Button);
  if (popupController) {
    popupController->isHomeSetting = true;
    popupController->isReplaySetting = false;
  }
  CloseThen([](UIPopupSettings& popup) {
    if (PopupController* pc = popup.popupController) pc->DoShowPopup(static_cast<std::int32_t>(Id::QUIT_LEVEL));
    SetState(GameState::State::Pause);
  });
}

// Sets no pause in its step, unlike Replay and Home, because UIPopupPolicy::ShowPopup sets it.
void UIPopupSettings::OpenPolicyWeb() {
  CloseThen([](UIPopupSettings& popup) {
    if (PopupController* pc = popup.popupController) pc->DoShowPopup(static_cast<std::int32_t>(Id::POLICY));
  });
}

void UIPopupSettings::DeclareWiring(eng::Wiring& w) const {
  w.Ref("popupContent", popupContent);
  w.Ref("musicBtn", musicBtn);
  w.Ref("soundFxBtn", soundFxBtn);
}

}  // namespace game
