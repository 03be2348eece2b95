/*
 * Presents a won level and leads out of it. Showing schedules the slide in, the stars and the
 * finger hint as delayed calls owned by the popup, and logs the win. The stars land one after
 * another, and the last one sets showStar, which unlocks the buttons. The three exits meet in
 * Leave, which may show an interstitial, waits, hides the popup and loads the next scene. The
 * stored level has already moved on by then, so code that needs the level just won asks
 * PlayedLevel.
 */
#include "game/screens/UIPopupWin.h"

#include <string>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/QB_AdManager.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/play/HandleTop.h"
#include "game/screens/LevelSelectScene.h"
#include "game/screens/PopupController.h"
#include "game/screens/PopupShake.h"
#include "game/screens/Settings.h"
#include "game/services/EventTracking.h"
#include "game/services/QBLib.h"
#include "game/services/RemoteConfigController.h"

namespace game {
namespace {

// The pose a star starts from before it drops into place: turned by 250 degrees, five times its
// size and nearly transparent.
constexpr float STAR_SPIN_DEGREES = 250.0f;
constexpr float STAR_START_SCALE = 5.0f;
constexpr float STAR_START_ALPHA = 0.2f;
constexpr float CONTENT_SHAKE = 30.0f;
constexpr float OBJECT_SHAKE = 50.0f;
constexpr int SHAKE_VIBRATO = 5;
constexpr float SHAKE_RANDOMNESS = 45.0f;

std::int32_t RemoteInt(std::string_view key) {
  return static_cast<std::int32_t>(RemoteConfigController::GetValue(key).LongValue());
}


}  // namespace


// The map's own id is the level that was won. The stored level is a fallback for when there is no
// map, and after a win it can already be the next one.
std::int32_t UIPopupWin::PlayedLevel() const {
  const Map* played = map.Get();
  return played ? played->mapID : Settings::GetLevel();
}

void UIPopupWin::Start() {
  if (eng::Text* title = txtTitleWin.Get())
    title->text = eng::Localization::Shared().GetLocalizeString("Level") + " " + std::to_string(PlayedLevel());
}

void UIPopupWin::ShowPopup() {
  if (!popupController) popupController = PopupController::instance;
  if (QBLib::qbLib) {
    if (DailyQuests* quests = QBLib::qbLib->dailyQuest.Get()) quests->SetValueQuest(TypeQuest::complete_level);
  }
  if (popupController) popupController->showPopup = static_cast<std::int32_t>(PopupController::ShowPopup::WIN);
  // Has to be cleared at each showing, or the finger hint below would stay off after an earlier
  // hide.
  hiding_ = false;

  eng::Ref<UIPopupWin> self(this);
  eng::DelayedCalls::After(
      0,
      [self] {
        UIPopupWin* popup = self.Get();
        if (!popup) return;
        MainAudio::Play(TypeAudio::popup_win);
        if (popup->popupController) {
          if (eng::GameObject* panel = popup->popupController->panelPopup.Get()) panel->SetActive(true);
        }
        popup->SlideIn();
        popup->StartStars();
      },
      {.owner = OwnerKey()});

  // Started on MainAudio, so the routine belongs to that object and not to this popup.
  if (MainAudio::main) MainAudio::main->StartRoutine(MainAudio::main->StopBGWin());
  if (popupController) popupController->LogDuration("game_scene_level_win_duration");
  const HandleTop* hud = HandleTop::handleTop;
  // The score label shows the level's final score (the bonus bubbles have all popped by now).
  if (eng::Text* score = txtScoreWin.Get())
    score->text = eng::Localization::Shared().GetLocalizeString("Score") + " " + std::to_string(hud ? hud->score : 0);
  // The report carries the stored level, which the win has already moved on: a win of level N reports N + 1
  // (the dashboards count levels reached that way).
  EventTracking::LogEventGameWin(Settings::GetLevel(), GameDefine::USE_BOOSTER_COUNT,
                                 popupController ? popupController->PlaySeconds() : 0,
                                 GameDefine::START_NUMBER_SHOTS, GameDefine::NUMBER_SHOTS, hud ? hud->score : 0, "");

  eng::DelayedCalls::After(
      FINGER_AFTER,
      [self] {
        UIPopupWin* popup = self.Get();
        // The hint is dropped if the popup is no longer visible, Continue was taken or a hide has
        // begun.
        if (!popup || !popup->gameObject().ActiveInHierarchy() || popup->checkTest || popup->hiding_) return;
        if (eng::GameObject* finger = popup->fingerUI.Get()) finger->SetActive(true);
      },
      {.owner = OwnerKey()});
}

void UIPopupWin::HidePopup() {
  // Set before the finger is switched off, so a hint call that is still due cannot switch it on
  // again.
  hiding_ = true;
  if (eng::GameObject* finger = fingerUI.Get()) finger->SetActive(false);
  SlideOut();
  // The popup's own delayed calls (the finger hint) end with the slide.
  CancelOwnedCallsAfterHide();
}

void UIPopupWin::StartStars() {
  HandleTop* hud = HandleTop::handleTop;
  stars_ = hud ? hud->countStar : 0;
  // A win counts as at least one star. The HUD's count is corrected too, so later readers see the
  // same number.
  if (stars_ <= 0) {
    stars_ = 1;
    if (hud) hud->countStar = 1;
  }
  const std::int32_t level = PlayedLevel();
  const std::string key = "NumberStar" + std::to_string(level);
  // The stored result can rise but not fall: 3 stars over a stored 2 are written, 1 star over a
  // stored 3 is not. The key carries the level, for example "NumberStar12".
  if (Settings::StoredStars(level) < stars_) eng::Prefs::SetInt(key, stars_);

  // Each star lands on a delayed call owned by the popup, so a hide cancels the ones still due.
  const eng::Ref<eng::Image> stars[3] = {star_1, star_2, star_3};
  const TypeAudio sounds[3] = {TypeAudio::ui_star_1, TypeAudio::ui_star_2, TypeAudio::ui_star_3};
  eng::Ref<UIPopupWin> self(this);
  // The first star waits for the slide in plus one pause; each later one comes starWinAnimTime +
  // starWinDelayTime after the one before.
  double at = timeShowPopup + starWinDelayTime;
  for (int i = 0; i < stars_ && i < 3; ++i) {
    // With 2 stars the second is last; with more than 3 the third is, as there are three images.
    // Without this cap showStar would not be set.
    const bool last = i + 1 == stars_ || i == 2;
    eng::DelayedCalls::After(
        at,
        [self, star = stars[i], sound = sounds[i], last] {
          UIPopupWin* popup = self.Get();
          if (!popup) return;
          MainAudio::Play(sound);
          if (popup->popupController) popup->popupController->SetCoin();
          popup->LandStar(star.Get());
          // Set when the last star starts to land, not when it has landed, and also when its image
          // is missing, so the buttons cannot stay locked.
          if (last) popup->showStar = true;
        },
        {.owner = OwnerKey()});
    at += starWinAnimTime + starWinDelayTime;
  }
}

void UIPopupWin::LandStar(eng::Image* star) {
  if (!star) return;
  eng::GameObject& obj = star->gameObject();
  // The resting pose is read before the start pose overwrites it, since the tweens below end on
  // these values.
  const float rotation = obj.transform().LocalRotation();
  const eng::Vec3 scale = obj.transform().LocalScale();
  star->color.a = STAR_START_ALPHA;
  obj.transform().SetLocalRotation(STAR_SPIN_DEGREES);
  obj.transform().SetLocalScale(scale * STAR_START_SCALE);
  obj.SetActive(true);
  const float t = starWinAnimTime;
  eng::Tween::Scale(&obj, scale, t).SetEase(eng::Ease::InQuad);
  eng::Tween::RotateLocal(&obj, rotation, t).SetEase(eng::Ease::InQuad);
  eng::Ref<UIPopupWin> self(this);
  eng::Tween::Fade(
      &obj, [star] { return star->color; }, [star](eng::Color c) { star->color = c; }, 1.0f, t)
      .SetEase(eng::Ease::InQuad)
      .OnComplete([self] {
        UIPopupWin* popup = self.Get();
        if (!popup) return;
        // The shakes fill the pause between stars. The next star starts starWinDelayTime after
        // this landing, so the objects' shake ends just then and the content's 0.05 s earlier.
        const float shake = popup->starWinDelayTime;
        if (eng::RectTransform* content = popup->popupContent.Get())
          ShakeAnchored(content, shake - 0.05f, CONTENT_SHAKE, SHAKE_VIBRATO, SHAKE_RANDOMNESS);
        for (const auto& ref : popup->shakeObjs) {
          if (eng::RectTransform* rt = ref.Get()) ShakeAnchored(rt, shake, OBJECT_SHAKE, SHAKE_VIBRATO, SHAKE_RANDOMNESS);
        }
      });
}

void UIPopupWin::BtnReplayWin() { Leave(Exit::Replay, "game_win_replay"); }

void UIPopupWin::BtnContinueWin() {
  if (checkTest) return;
  // Repeats Leave's test, because the flags below must not be set by a press that Leave would
  // refuse.
  if (!showStar || leaving_) return;
  checkTest = true;
  // The win has already moved the stored level on; the marker walks unless the last level was won.
  if (Settings::GetBestLevel() < GameDefine::MAX_LEVEL) GameManager::NEXT_LEVEL = true;
  Leave(Exit::Continue, "game_win");
}

void UIPopupWin::BtnExitWin() { Leave(Exit::Exit, "game_win"); }

void UIPopupWin::Leave(Exit exit, std::string_view placement) {
  // Presses before the last star has started, or after an exit was chosen, do nothing.
  if (!showStar || leaving_) return;
  leaving_ = true;
  MainAudio::Play(TypeAudio::Button);
  if (MainAudio::main) MainAudio::main->StopSound(TypeAudio::bg_win);
  if (exit == Exit::Exit) MainAudio::Play(TypeAudio::popup_close);

  float wait = 0.0f;
  const std::int32_t afterInters = RemoteInt("number_win_after_inters");
  // An ad needs a win count no higher than the remote number, a loaded interstitial and an ads
  // object. Otherwise the exit goes on without that wait.
  if (PopupController::winNumber <= afterInters && QB_AdManager::IsInterstitialLoaded() && QB_AdManager::ads) {
    QB_AdManager::ads->ShowIntertitial(false, {}, std::string(placement));
    wait = INTERSTITIAL_WAIT;
  }
  // The waits add up: Exit without an ad waits 0, Exit with one INTERSTITIAL_WAIT, and Continue or
  // Replay adds EXTRA_WAIT to either.
  if (exit != Exit::Exit) wait += EXTRA_WAIT;

  // Not owned by the popup: the hide cancels the popup's own calls, and these must still run.
  eng::Ref<UIPopupWin> self(this);
  eng::DelayedCalls::After(wait, [self, exit] {
    UIPopupWin* popup = self.Get();
    if (!popup) return;
    popup->HidePopup();
    // Nested, so its time counts from the start of the slide out: the scene loads wait +
    // timeHidePopup after the press.
    eng::DelayedCalls::After(popup->timeHidePopup, [self, exit] {
      UIPopupWin* popup = self.Get();
      if (!popup) return;
      PopupController* controller = popup->popupController;
      if (controller) {
        if (eng::GameObject* panel = controller->panelPopup.Get()) panel->SetActive(false);
        // Replay leaves the current popup at WIN; the other two exits clear it.
        if (exit != Exit::Replay) controller->showPopup = static_cast<std::int32_t>(PopupController::ShowPopup::NONE);
      }
      // Replay plays the won level again, not the next one that the win has stored.
      if (exit == Exit::Replay) Settings::SetLevel(popup->PlayedLevel());
      // Replay goes straight back into the main scene, so its level has to be stored before this
      // call. Continue and Exit both go to the level select.
      LoadSceneFromPopup(exit == Exit::Replay ? GameManager::SCENE_MAINSCENE : LEVEL_SELECT_SCENE);
    });
  });
}

}  // namespace game
