/*
 * Sends the back key and the pause, home and settings buttons to the right popup, and opens and
 * closes the pause bar. Popups are found by their ShowPopup number in `uIPopupBases`, so they must
 * be registered there first. `GameState::state` decides whether the game is playing or paused, and
 * `showPopup` remembers which popup should answer the back key. Update reads that key before it
 * watches for the end of the level.
 */
#include "game/screens/PopupController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameState.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/screens/Settings.h"
#include "game/screens/UIPopupBase.h"
#include "game/screens/UIPopupSettings.h"

namespace game {
namespace {

// Closed, the three buttons share x = 50; open, they stand 90 apart at 140, 230 and 320.
constexpr float PAUSE_CLOSED_X = 50.0f;
constexpr float PAUSE_SOUND_X = 140.0f;
constexpr float PAUSE_MUSIC_X = 230.0f;
constexpr float PAUSE_HOME_X = 320.0f;

}  // namespace

void PopupController::Start() {
  const std::string title = eng::Localization::Shared().GetLocalizeString("Level") + " " +
                            std::to_string(Settings::GetLevel());
  if (eng::Text* t = txtTitleLose.Get()) t->text = title;
  if (eng::Text* t = txtStartLevel.Get()) t->text = title;
  if (eng::Image* image = imgBullet.Get()) {
    // With no sprite for this mode the image keeps the one it has.
    if (const eng::Sprite* s = MainObjControl::SetSpriteBulletTitle(GameManager::mode)) image->sprite = *s;
  }
}

void PopupController::Update() {
  if (eng::Input::BackPressed()) OnBackKey();
  WatchLevelEnd();
}

// A number out of range gives null just like an empty slot, so callers that cast a plain integer
// need only one check.
UIPopupBase* PopupController::GetPopup(ShowPopup id) const {
  const int index = static_cast<int>(id);
  if (index < 0 || index >= POPUP_COUNT) return nullptr;
  return uIPopupBases[index].Get();
}

void PopupController::DoShowPopup(std::int32_t id) {
  if (UIPopupBase* popup = GetPopup(static_cast<ShowPopup>(id))) popup->ShowPopup();
  else eng::Log::Error("PopupController", "no popup registered at " + std::to_string(id));
}

void PopupController::DoHidePopup(std::int32_t id) {
  if (UIPopupBase* popup = GetPopup(static_cast<ShowPopup>(id))) popup->HidePopup();
  else eng::Log::Error("PopupController", "no popup registered at " + std::to_string(id));
}

void PopupController::CloseAllPopups() {
  for (const auto& ref : uIPopupBases) {
    // Only popups that are up are closed, so HidePopup does not run on one already hidden.
    if (UIPopupBase* popup = ref.Get(); popup && popup->gameObject().ActiveSelf()) popup->HidePopup();
  }
}

void PopupController::OnBackKey() {
  // The state is tested before `showPopup`, which can be stale: resuming from pause leaves it at
  // PAUSE.
  if (GameState::state == GameState::State::Ingame) {
    BtnPause();
    return;
  }
  switch (static_cast<ShowPopup>(showPopup)) {
    case ShowPopup::PAUSE:
      // The settings popup marks itself PAUSE: the key closes it (which resumes play) rather than resuming
      // play underneath it.
      if (auto* settings = GetPopup<UIPopupSettings>(ShowPopup::SETTING); settings && settings->IsOpen())
        settings->HidePopup();
      else
        BtnPause();
      break;
    case ShowPopup::HELP:
    case ShowPopup::QUIT_LEVEL:
    case ShowPopup::LOSE:
    case ShowPopup::WIN:
    case ShowPopup::OOM:
    case ShowPopup::MORE_LIVE:
    case ShowPopup::RATE:
      // Each of these popups answers the key with its own action (hide help, play on, exit, give up, close).
      if (UIPopupBase* popup = GetPopup(static_cast<ShowPopup>(showPopup))) popup->OnBackKey();
      break;
    default: break;
  }
}

// Moves x alone and leaves y as laid out; a button that was not made is skipped.
void PopupController::MovePauseButton(const eng::Ref<eng::RectTransform>& button, float x) {
  eng::RectTransform* rt = button.Get();
  if (!rt) return;
  eng::Tween::To(
      &rt->gameObject(), [rt] { return rt->anchoredPosition.x; }, [rt](float v) { rt->anchoredPosition.x = v; }, x,
      PAUSE_MOVE_SECONDS);
}

// One button for both ways: from Pause it resumes, and from other states it pauses, except when
// the level is won, lost or waiting.
void PopupController::BtnPause() {
  using S = GameState::State;
  if (GameState::state == S::GameWin || GameState::state == S::GameOver || GameState::state == S::Waiting) return;
  MainAudio::Play(TypeAudio::Button);
  if (GameState::state == S::Pause) {
    GameState::state = S::Ingame;
    if (eng::GameObject* p = panelPause.Get()) p->SetActive(false);
    // The buttons go back to the closed position so that the next opening slides them out from
    // there again.
    MovePauseButton(tgSound, PAUSE_CLOSED_X);
    MovePauseButton(tgMusic, PAUSE_CLOSED_X);
    MovePauseButton(btnHome, PAUSE_CLOSED_X);
  } else {
    showPopup = static_cast<std::int32_t>(ShowPopup::PAUSE);
    GameState::state = S::Pause;
    if (eng::GameObject* p = panelPause.Get()) p->SetActive(true);
    MovePauseButton(tgSound, PAUSE_SOUND_X);
    MovePauseButton(tgMusic, PAUSE_MUSIC_X);
    MovePauseButton(btnHome, PAUSE_HOME_X);
  }
}

void PopupController::BtnHome() {
  MainAudio::Play(TypeAudio::Button);
  // The last way chosen out of the level decides where a confirmed quit goes.
  isHomeSetting = true;
  isReplaySetting = false;
  // Looked up first because DoShowPopup logs an error for an empty slot.
  if (GetPopup(ShowPopup::QUIT_LEVEL)) DoShowPopup(static_cast<std::int32_t>(ShowPopup::QUIT_LEVEL));
}

void PopupController::ShowSettingPopup() {
  // Opens only during play, so a press while paused or after the level's end does nothing.
  if (GameState::state != GameState::State::Ingame) return;
  if (GetPopup(ShowPopup::SETTING)) DoShowPopup(static_cast<std::int32_t>(ShowPopup::SETTING));
}

std::int32_t PopupController::RandomID() { return eng::Random::Global().RangeInt(1, 8); }


}  // namespace game
