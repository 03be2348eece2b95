/*
 * Runs the quit confirmation as a timed chain: slide in, rock the hearts, break the one at stake,
 * then grow the Quit button. The steps of that chain scheduled with the popup's owner key can be
 * cancelled by a hide, while the calls that finish a hide or a quit carry no owner and so survive
 * it. Two flags guard the buttons: closing_ covers one showing, and quitting_ marks an accepted
 * quit. The life is charged at the press, and the scene load follows after the slide out.
 */
#include "game/screens/UIPopupQuitLevel.h"

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/scene/Graphics.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/QB_AdManager.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/Map.h"
#include "game/screens/LevelSelectScene.h"
#include "game/screens/LiveHandler.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

using Id = PopupController::ShowPopup;

void SetSprite(eng::Image* image, const std::string& name) {
  if (!image) return;
  // A name with no sprite leaves the image as it was.
  if (const eng::Sprite* s = eng::Graphics::GetSprite(name)) image->sprite = *s;
}

}  // namespace

void UIPopupQuitLevel::SetImageAlpha(eng::Image* image, float alpha) {
  if (image) image->color.a = alpha;
}

void UIPopupQuitLevel::ShowPopup() {
  UIPopupBase::ShowPopup();
  closing_ = false;
  if (popupController) popupController->showPopup = static_cast<std::int32_t>(Id::QUIT_LEVEL);
  SlideIn();
  const std::int32_t lives = Settings::GetLives();
  for (std::size_t i = 0; i < heartImgs.size(); ++i) {
    eng::Image* heart = heartImgs[i].Get();
    // Puts the full sprite back on the hearts, since an earlier showing may have left one broken.
    // With 3 lives, hearts 0 to 2 are opaque and the rest are drawn at half alpha.
    SetSprite(heart, hearts[0]);
    SetImageAlpha(heart, static_cast<std::int32_t>(i) < lives ? 1.0f : SPENT_ALPHA);
  }
  // Quit starts at scale zero and stays invisible until ShowQuitButton grows it.
  if (eng::RectTransform* quit = quitBtn.Get()) quit->gameObject().transform().SetLocalScale({0, 0, 0});
  eng::Ref<UIPopupQuitLevel> self(this);
  // The lives read above are passed along, so the heart that breaks matches the hearts drawn even
  // if the count changes during the wait.
  eng::DelayedCalls::After(
      timeHidePopup,
      [self, lives] {
        if (UIPopupQuitLevel* popup = self.Get()) popup->AnimateHearts(lives);
      },
      {.owner = OwnerKey()});
}

void UIPopupQuitLevel::AnimateHearts(std::int32_t lives) {
  if (eng::RectTransform* content = heartContent.Get()) {
    eng::GameObject* obj = &content->gameObject();
    // Two yoyo loops go out and back, so the content swings to 15 degrees and back, then to -15
    // and back: 4 x 0.125 = 0.5 s in all.
    eng::Sequence::Create()
        .Append(eng::Tween::RotateLocal(obj, ROCK_DEGREES, ROCK_SECONDS).SetLoops(2, eng::LoopType::Yoyo))
        .Append(eng::Tween::RotateLocal(obj, -ROCK_DEGREES, ROCK_SECONDS).SetLoops(2, eng::LoopType::Yoyo))
        .SetTarget(obj);
  }
  // The heart to break is the last opaque one: 3 lives give index 2. With 0 lives the cast wraps
  // to a huge index, which the lives > 0 test below rules out; more lives than hearts also gives
  // no heart.
  const std::size_t spent = static_cast<std::size_t>(lives - 1);
  eng::Image* heart = lives > 0 && spent < heartImgs.size() ? heartImgs[spent].Get() : nullptr;
  eng::Ref<UIPopupQuitLevel> self(this);
  if (!heart) {
    // No heart to break: Quit shows once the second rock has begun.
    eng::DelayedCalls::After(
        ROCK_SECONDS * 2 + HEART_SECONDS,
        [self] {
          if (UIPopupQuitLevel* popup = self.Get()) popup->ShowQuitButton();
        },
        {.owner = OwnerKey()});
    return;
  }
  eng::GameObject* heartObj = &heart->gameObject();
  // Swells to double size and back, 0.25 s each way. The fade below takes one such leg, so the
  // broken sprite replaces the full one when the heart is largest.
  eng::Tween::Scale(heartObj, HEART_SCALE, HEART_SECONDS).SetLoops(2, eng::LoopType::Yoyo);
  eng::Ref<eng::Image> heartRef(heart);
  eng::Tween::Fade(
      heartObj, [heart] { return heart->color; }, [heart](eng::Color c) { heart->color = c; }, SPENT_ALPHA,
      HEART_SECONDS)
      .OnComplete([self, heartRef] {
        UIPopupQuitLevel* popup = self.Get();
        if (!popup) return;
        SetSprite(heartRef.Get(), popup->hearts[1]);
        popup->ShowQuitButton();
      });
}

void UIPopupQuitLevel::ShowQuitButton() {
  if (eng::RectTransform* quit = quitBtn.Get())
    eng::Tween::Scale(&quit->gameObject(), 1.0f, HEART_SECONDS).SetEase(eng::Ease::OutBack);
}

void UIPopupQuitLevel::HidePopup() {
  if (closing_ || !gameObject().ActiveSelf()) return;
  closing_ = true;
  SlideOut();
  // Drops the pending heart and Quit steps. The call below has no owner, so it still turns the
  // panel off.
  CancelOwnedCallsAfterHide();
  eng::Ref<UIPopupQuitLevel> self(this);
  eng::DelayedCalls::After(timeHidePopup, [self] {
    UIPopupQuitLevel* popup = self.Get();
    if (!popup || !popup->popupController) return;
    if (eng::GameObject* panel = popup->popupController->panelPopup.Get()) panel->SetActive(false);
  });
}

void UIPopupQuitLevel::BtnPlayOnQuitLevel() {
  if (closing_ || quitting_ || !gameObject().ActiveSelf()) return;
  MainAudio::Play(TypeAudio::Button);
  // HidePopup schedules its panel call first, so the panel goes off before the settings popup is
  // opened by the call below.
  HidePopup();
  eng::Ref<UIPopupQuitLevel> self(this);
  eng::DelayedCalls::After(timeHidePopup, [self] {
    UIPopupQuitLevel* popup = self.Get();
    if (popup && popup->popupController) popup->popupController->DoShowPopup(static_cast<std::int32_t>(Id::SETTING));
  });
}

void UIPopupQuitLevel::BtnQuitLevel() {
  // Both flags are tested before HidePopup, which sets closing_ itself. ShowPopup clears closing_
  // but not quitting_, so after an accepted quit neither button acts again on this popup.
  if (quitting_ || closing_ || !gameObject().ActiveSelf()) return;
  quitting_ = true;
  MainAudio::Play(TypeAudio::Button);
  MainAudio::Play(TypeAudio::popup_close);
  HidePopup();
  if (MainAudio::main) MainAudio::main->StopBgMusic();
  // The level's life, once: the grid's latch also keeps quitting the app afterwards from charging again.
  if (Map* map = MainObjControl::main ? MainObjControl::main->map.Get() : nullptr) map->ChargeLevelLife();
  else LiveHandler::MinusLive();

  eng::Ref<UIPopupQuitLevel> self(this);
  eng::DelayedCalls::After(timeHidePopup, [self] {
    UIPopupQuitLevel* popup = self.Get();
    if (!popup) return;
    if (QB_AdManager::ads) QB_AdManager::ads->ShowIntertitial(false, {}, "exit_level");
    PopupController* pc = popup->popupController;
    // Cleared here and not in HidePopup, because Play On hides the popup too and goes on to
    // another one.
    if (pc) pc->showPopup = static_cast<std::int32_t>(Id::NONE);
    if (pc && pc->isReplaySetting) {
      // Set before the scene load, so it is already in place when the level select starts.
      Settings::retryOnLose = true;
      LoadSceneFromPopup(LEVEL_SELECT_SCENE);
    } else {
      // Home, and also the way out when nothing chose a destination: a quit never leaves the player stuck.
      LoadSceneFromPopup(GameManager::SCENE_HOME);
    }
  });
}

void UIPopupQuitLevel::DeclareWiring(eng::Wiring& w) const {
  w.Ref("popupContent", popupContent);
  w.Ref("heartContent", heartContent);
  w.Ref("quitBtn", quitBtn);
  // Requires at least one entry but does not check the entries themselves; the heart code skips an
  // empty reference.
  w.Check("heartImgs", !heartImgs.empty(), "holds no heart");
}

}  // namespace game
