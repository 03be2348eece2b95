/*
 * Runs a level's tutorial from its record to the start of play. ShowHelp copies the record, then
 * either schedules a highlight at once or opens the popup with a picture or animation. Closing the
 * popup through HideHelp leads on to a highlight if the record's target is found, and otherwise to
 * EndTutorial, which releases play and sets the world finger. GameManager::HELP_GAME stays set
 * across the highlight route, where HideHighlight clears it. Delayed steps look their objects up
 * again when they fire, since the scene may have changed meanwhile.
 */
#include "game/play/UIPopupTutorial.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Wiring.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/SceneCamera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/ScreenInfo.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/PreloadBubble.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

constexpr eng::Vec3 OFFSET_AT_START{0, 2, 0};
constexpr eng::Vec3 OFFSET_AFTER_CLOSE{0, 1, 0};
// World units a raised finger keeps above the banner.
constexpr float FINGER_MARGIN = 0.1f;

Gun* TheGun() { return MainObjControl::main != nullptr ? MainObjControl::main->gun.Get() : nullptr; }

// Does nothing while there is no main object, gun or preload queue.
void JumpQueue(float delay) {
  if (Gun* gun = TheGun(); gun != nullptr && gun->preloadBubble != nullptr) gun->preloadBubble->Jump(delay);
}

// An exact zero vector in a record means "no position given", so a finger cannot be set at the
// world origin.
bool IsZero(eng::Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// `rt` must not be null: it is used at once and kept as a raw pointer by both lambdas. The callers
// check it first.
eng::Tween Slide(eng::RectTransform* rt, eng::Vec2 to, float seconds) {
  return eng::Tween::To(
      &rt->gameObject(), [rt] { return rt->anchoredPosition; }, [rt](eng::Vec2 v) { rt->anchoredPosition = v; }, to,
      seconds);
}

// A finger placed below a target at the bottom of the screen would hide under the banner: it is raised until
// it stands wholly above it, pointing into the target from below.
void KeepAboveBottomBand(eng::GameObject& finger) {
  const eng::SceneCamera* cam = eng::SceneCamera::Main();
  if (!cam) return;
  float lowest = 0;
  bool any = false;
  for (const eng::Renderer* r : finger.GetComponentsInChildren<eng::Renderer>(false)) {
    const eng::Rect b = r->WorldBounds();
    if (b.IsEmpty()) continue;
    // The first drawn renderer sets the value, because starting from 0 would hide a finger that
    // lies wholly above 0.
    lowest = any ? std::min(lowest, b.y) : b.y;
    any = true;
  }
  if (!any) return;
  // With the usable bottom at world y -4 the floor is -3.9; a finger whose lowest edge is at -4.5
  // moves up by 0.6.
  const float floor = cam->ScreenToWorldPoint({0, UIPopupTutorial::UsableBottom()}).y + FINGER_MARGIN;
  if (lowest >= floor) return;
  const eng::Vec3 p = finger.transform().Position();
  finger.transform().SetPosition({p.x, p.y + floor - lowest, p.z});
}

}  // namespace

// With a safe area starting at pixel 40 and a banner of 150 the result is 190, or 40 when ads are
// off.
float UIPopupTutorial::UsableBottom() {
  const float banner = AdsManager::NoAds() ? 0.0f : AdsManager::BannerHeight;
  return ScreenInfo::SafeArea().y + banner;
}

eng::Ref<eng::GameObject> UIPopupTutorial::TargetOf(const TutorialData& record) {
  if (record.highlightPoint.empty()) return {};
  return eng::GameObject::Find(record.highlightPoint);
}

void UIPopupTutorial::ShowHelp(std::int32_t level) {
  const TutorialData* record = TutorialManager::GetTutorialData(level);
  if (record == nullptr) return;
  // Copied because HideHelp needs the record again after the popup has closed.
  currTutorialData = *record;
  if (record->tutorialType == TutorialManager::TutorialType::Highlight) {
    if (InGameBoosterAds* bar = InGameBoosterAds::Instance) bar->RefillBoosterBar(GameDefine::REFILL_BOOSTER_NUM);
    JumpQueue(HIGHLIGHT_AFTER_START);
    // The target is found now but used a second later. ShowHighlight resolves the reference again
    // and only logs a warning if the object has gone.
    eng::Ref<eng::GameObject> target = TargetOf(currTutorialData);
    eng::DelayedCalls::After(HIGHLIGHT_AFTER_START, [target] {
      if (TutorialManager* m = TutorialManager::instance) m->ShowHighlight(target, OFFSET_AT_START);
    });
    return;
  }
  ShowPopup();
  Fill(currTutorialData);
}

void UIPopupTutorial::ShowPopup() {
  UIPopupBase::ShowPopup();
  if (popupController != nullptr)
    popupController->showPopup = static_cast<std::int32_t>(PopupController::ShowPopup::HELP);
  // HideHelp ignores calls while this is set, so each opening has to clear it.
  clickHideHelp = false;
  SlideIn();
  eng::Ref<UIPopupTutorial> self(this);
  eng::DelayedCalls::After(
      FINGER_UI_AFTER,
      [self] {
        UIPopupTutorial* p = self.Get();
        // The hint is only for a player who lingers: six seconds on, the popup must still be
        // active and not already sliding away.
        if (p == nullptr || !p->gameObject().ActiveSelf() || p->clickHideHelp) return;
        if (eng::GameObject* f = p->fingerUI.Get()) f->SetActive(true);
      },
      {.owner = OwnerKey()});
}

// Shows either the animation or the picture and switches the other off, so nothing stays from the
// record shown before.
void UIPopupTutorial::Fill(const TutorialData& record) {
  if (record.tutorialType != TutorialManager::TutorialType::Image) return;
  eng::Image* picture = imgHelpGame.Get();
  if (record.useAnim) {
    if (picture != nullptr) picture->gameObject().SetActive(false);
    if (eng::GameObject* anim = tutorialAnim.Get()) anim->SetActive(true);
  } else {
    if (eng::GameObject* anim = tutorialAnim.Get()) anim->SetActive(false);
    if (picture != nullptr) {
      picture->gameObject().SetActive(true);
      const eng::Sprite* s = eng::Graphics::GetSprite(std::string(PICTURE_PREFIX) + record.imageName);
      if (s != nullptr) {
        picture->sprite = *s;
      } else {
        // An unknown picture name clears the sprite, otherwise the previous level's picture would
        // remain.
        picture->sprite.reset();
      }
    }
  }
  // tutorialText is a key into the translations, not the words shown.
  if (eng::Text* t = txtHelpGame.Get()) t->text = eng::Localization::Shared().GetLocalizeString(record.tutorialText);
}

void UIPopupTutorial::HideHelp() {
  // Blocks a second press or back key during the slide, which would schedule the ending twice.
  if (clickHideHelp) return;
  clickHideHelp = true;
  MainAudio::Play(TypeAudio::Button);
  MainAudio::Play(TypeAudio::popup_close);
  if (eng::RectTransform* rt = popupContent.Get()) Slide(rt, {0.0f, ABOVE_Y}, timeHidePopup).SetEase(eng::Ease::InBack);
  if (eng::GameObject* f = fingerUI.Get()) f->SetActive(false);
  eng::Ref<UIPopupTutorial> self(this);
  // Timed by a delayed call and not by the slide's completion, so the ending also runs when
  // popupContent is unset.
  eng::DelayedCalls::After(timeHidePopup, [self] {
    UIPopupTutorial* p = self.Get();
    if (p == nullptr) return;
    p->gameObject().SetActive(false);
    p->clickHideHelp = false;
    if (p->popupController != nullptr) {
      if (eng::GameObject* panel = p->popupController->panelPopup.Get()) panel->SetActive(false);
    }
    // Outside a running tutorial the popup just closes, with no highlight and no change to the
    // game state.
    if (!GameManager::HELP_GAME) return;
    eng::Ref<eng::GameObject> target = TargetOf(p->currTutorialData);
    if (target) {
      // The queue moves now and the highlight follows half a second later. HELP_GAME stays set
      // until HideHighlight ends the step.
      JumpQueue(0);
      eng::DelayedCalls::After(HIGHLIGHT_AFTER_CLOSE, [target] {
        if (TutorialManager* m = TutorialManager::instance) m->ShowHighlight(target, OFFSET_AFTER_CLOSE);
      });
      return;
    }
    p->EndTutorial();
  });
}

void UIPopupTutorial::EndTutorial() {
  GameManager::HELP_GAME = false;
  if (GameManager::showRetryVideo) {
    // Cleared before the rainbow is handed out, so a later tutorial end takes the ordinary queue
    // jump.
    GameManager::showRetryVideo = false;
    if (Gun* gun = TheGun(); gun != nullptr && gun->bunllet != nullptr)
      gun->bunllet->SetSpecialBunllet(Bunllet::Type::Rainbow, true, true);
  } else {
    JumpQueue(0);
  }
  CreateFinger();
  // A level already won keeps its state; setting Ingame would put it back into play.
  if (GameState::state != GameState::State::GameWin) GameState::state = GameState::State::Ingame;
}

// Closes without the tutorial's next step: no highlight, no EndTutorial, and HELP_GAME is left as
// it is. The state returns to Ingame once the panel is gone.
void UIPopupTutorial::HidePopup() {
  UIPopupBase::HidePopup();
  if (eng::GameObject* f = fingerUI.Get()) f->SetActive(false);
  eng::RectTransform* rt = popupContent.Get();
  eng::Ref<UIPopupTutorial> self(this);
  // Shared by both ways out: after the slide when there is content to move, at once when there is
  // none.
  auto done = [self] {
    UIPopupTutorial* p = self.Get();
    if (p == nullptr) return;
    if (p->popupController != nullptr) {
      if (eng::GameObject* panel = p->popupController->panelPopup.Get()) panel->SetActive(false);
    }
    p->gameObject().SetActive(false);
    GameState::state = GameState::State::Ingame;
  };
  if (rt != nullptr) {
    Slide(rt, {0.0f, ABOVE_Y}, timeHidePopup).SetEase(eng::Ease::InBack).OnComplete(done);
  } else {
    done();
  }
  // Drops the hint finger that ShowPopup scheduled under this key.
  eng::DelayedCalls::KillOwner(OwnerKey());
}

// Reads the record of the level in Settings, not currTutorialData. Without a record or start
// position it returns before DestroyFinger, so a finger already shown stays.
void UIPopupTutorial::CreateFinger() {
  const TutorialData* record = TutorialManager::GetTutorialData(Settings::GetLevel());
  if (record == nullptr || IsZero(record->fingerStartPos)) return;
  DestroyFinger();
  eng::GameObject* f = eng::Templates::Instantiate(FINGER_TEMPLATE, {.position = record->fingerStartPos});
  if (f == nullptr) return;
  finger = f;
  if (auto* anim = f->GetComponent<eng::SkeletonAnimation>()) anim->SetAnimation(0, record->fingerAnim, true);
  // With an end position the finger travels there in one second and back in the next, without end;
  // without one it stays at its start.
  if (!IsZero(record->fingerEndPos))
    eng::Tween::Move(f, record->fingerEndPos, FINGER_TRAVEL).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Yoyo);
}

void UIPopupTutorial::CreateFingerWithCustomPos(eng::Vec3 position, const std::string& anim) {
  DestroyFinger();
  eng::GameObject* f = eng::Templates::Instantiate(FINGER_TEMPLATE, {.position = position});
  if (f == nullptr) return;
  finger = f;
  if (auto* skel = f->GetComponent<eng::SkeletonAnimation>()) skel->SetAnimation(0, anim, true);
  // Needs the new finger's renderers to measure, so it comes after the template is made.
  // CreateFinger skips this and uses the designer's position unchanged.
  KeepAboveBottomBand(*f);
}

void UIPopupTutorial::DestroyFinger() {
  if (eng::GameObject* f = finger.Get()) eng::GameObject::Destroy(f);
  // Reset even when the object has already gone, so `finger` refers to a live finger or to
  // nothing.
  finger = nullptr;
}

// `finger` is not listed, because it is made at run time and not wired in the scene.
void UIPopupTutorial::DeclareWiring(eng::Wiring& w) const {
  w.Ref("popupContent", popupContent);
  w.Ref("imgHelpGame", imgHelpGame);
  w.Ref("txtHelpGame", txtHelpGame);
  w.Ref("tutorialAnim", tutorialAnim);
  w.Ref("fingerUI", fingerUI);
}

}  // namespace game
