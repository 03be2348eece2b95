// The level-select map's popups besides the level popup itself: the booster chest inside it, more lives,
// coins, free lives, the slide-in settings, the privacy policy and the unlock-stage popup.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/Spawner.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/QB_AdManager.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/screens/LiveBonusCtr.h"
#include "game/screens/LiveDisplay.h"
#include "game/screens/MapBoosterType.h"
#include "game/screens/LocalizationManager.h"
#include "game/screens/MapHandle.h"
#include "game/screens/Settings.h"
#include "game/services/RemoteConfigController.h"

namespace game {
namespace {

constexpr const char* CHEST_PLACEMENT = "get_booster_pre";
constexpr const char* LIVES_PLACEMENT = "get_more_lives";

// This setting decides whether a loaded rewarded video counts for the chest at all; with it off,
// only an interstitial can stand behind the chest. ChestOffered and OpenChest both ask it, so the
// offer and the tap follow the same rule.
bool RewardedChest() { return RemoteConfigController::GetValue("rewarded_ad_booster_openchest").BooleanValue(); }

void SetActive(const eng::Ref<eng::GameObject>& ref, bool on) {
  ref.Call([on](eng::GameObject& o) { o.SetActive(on); });
}

std::string Tr(const char* key) { return LocalizationManager::GetLocalizeString(key); }

// The world point under a UI element's centre, seen by the main camera at depth 0.
eng::Vec3 WorldUnder(const eng::RectTransform& rt) {
  // Works on a local camera, so setting the screen size leaves the scene's own camera alone.
  // Without a main camera the conversion runs on a default-constructed one.
  eng::Camera view;
  if (eng::SceneCamera* cam = eng::SceneCamera::Main()) view = cam->View();
  view.SetScreenSize(eng::Graphics::ScreenSize());
  return view.ScreenToWorld(rt.ScreenCenter());
}

}  // namespace

// Level 7 gets no chest, level 8 gets one whatever the ads do, and level 9 and up get one only
// while an ad that could pay for it is loaded. The answer can therefore change between two
// openings of the same level's popup.
bool MapHandle::ChestOffered(std::int32_t level) {
  if (level < CHEST_FIRST_LEVEL) return false;
  return level == CHEST_FIRST_LEVEL || QB_AdManager::IsInterstitialLoaded() ||
         (RewardedChest() && QB_AdManager::IsVideoLoaded());
}

void MapHandle::ShowChest(std::int32_t level) {
  // The result is kept in chestShown_, and the chest's parts and catObj take opposite states from
  // it, so exactly one of the two sides is switched on.
  chestShown_ = ChestOffered(level);
  SetActive(chestObj, chestShown_);
  SetActive(chestButton, chestShown_);
  SetActive(adsIcon, chestShown_);
  SetActive(catObj, !chestShown_);
  // The finger points at the chest only on the level that introduces it. This only switches the
  // finger on; OpenBoostChest switches it off again at that same level.
  if (chestShown_ && level == CHEST_FIRST_LEVEL) {
    if (eng::RectTransform* finger = tutFinger.Get()) {
      if (!fingerPos.empty()) finger->anchoredPosition = fingerPos[0];
      finger->gameObject().SetActive(true);
    }
  }
}

// An active gift is also the mark that the chest has been opened: OpenChest and OpenBoostChest
// both refuse while one is active. Hiding the gifts is what makes the chest usable again.
void MapHandle::HideGifts() {
  for (const eng::Ref<eng::GameObject>& gift : chestGifts) SetActive(gift, false);
}

void MapHandle::OpenChest() {
  // The two guards cover different stretches of time. The flag holds from the start of the opening
  // until 1.7 s, and the gift, active from 0.75 s on, blocks taps after the flag has dropped.
  if (isChestOpenning) return;
  for (const eng::Ref<eng::GameObject>& gift : chestGifts) {
    if (gift && gift.Get()->ActiveSelf()) return;
  }
  eng::Ref<MapHandle> self(this);
  // The ad calls this back later, when the map may be gone, so it goes through a reference and not
  // through a bare this.
  auto open = [self] { self.Call([](MapHandle& m) { m.OpenBoostChest(); }); };
  QB_AdManager* ads = QB_AdManager::ads;
  if (popupLevel_ != CHEST_FIRST_LEVEL && ads) {
    // The rewarded video is tried first and the interstitial second. Each branch returns, because
    // the chest must then wait for the ad's callback and not open at once as well.
    if (RewardedChest() && QB_AdManager::IsVideoLoaded()) {
      GameManager::ResetVideoFlag();
      GameManager::showRewardBoosterInGame = true;
      ads->ShowVideo(CHEST_PLACEMENT, open);
      return;
    }
    if (QB_AdManager::IsInterstitialLoaded()) {
      ads->ShowIntertitial(true, open, CHEST_PLACEMENT);
      return;
    }
  }
  // Reached at the introducing level, without an ad manager, or when the ad that was loaded at the
  // time of the offer is no longer there. The chest then opens without an ad.
  OpenBoostChest();
}

void MapHandle::OpenBoostChest() {
  if (popupLevel_ == CHEST_FIRST_LEVEL) {
    if (eng::RectTransform* finger = tutFinger.Get()) finger->gameObject().SetActive(false);
  }
  // Checked again although OpenChest did so, because an ad may have run between that check and
  // this call.
  for (const eng::Ref<eng::GameObject>& gift : chestGifts) {
    if (gift && gift.Get()->ActiveSelf()) return;
  }
  isChestOpenning = true;
  chestAnim.Call([this](eng::SkeletonAnimation& a) { a.SetAnimation(0, chestAnimName[1], false); });
  const bool swap = eng::Random::Global().RangeInt(0, 2) == 1;
  // The booster is recorded at once, before any animation. The delayed calls below only show it,
  // so leaving the map in the middle of the opening does not lose it.
  Settings::currentMapBoosters.push_back(swap ? MapBoosterType::BonusSwap : MapBoosterType::BonusMove);
  // The index must match the order of chestGifts: a draw of 1 gives BonusSwap and gift 0, any
  // other draw gives BonusMove and gift 1. A list too short for the index leaves the gift
  // reference empty, and the booster is still granted.
  const std::size_t index = swap ? 0 : 1;
  eng::Ref<eng::GameObject> gift = index < chestGifts.size() ? chestGifts[index] : eng::Ref<eng::GameObject>();
  eng::DelayedCalls::After(GIFT_SHOW_DELAY, [gift] {
    eng::GameObject* obj = gift.Get();
    if (!obj) return;
    obj->SetActive(true);
    auto* rt = obj->GetComponent<eng::RectTransform>();
    if (!rt) return;
    const eng::Vec2 from = rt->anchoredPosition;
    eng::Ref<eng::RectTransform> ref(rt);
    // Two yoyo loops make one hop: up 200 units in 0.25 s and back down in another 0.25 s. Started
    // at 0.75 s, it ends at about 1.25 s, before the chest settles at 1.7 s. Heights are added to
    // the stored start position, so the gift lands where it began.
    eng::Tween::Value(0, GIFT_BOUNCE_HEIGHT, GIFT_BOUNCE_SECONDS,
                      [ref, from](float dy) { ref.Call([&](eng::RectTransform& r) { r.anchoredPosition = {from.x, from.y + dy}; }); })
        .SetEase(eng::Ease::OutQuad)
        .SetLoops(2, eng::LoopType::Yoyo)
        .SetTarget(obj);
  });
  eng::Ref<MapHandle> self(this);
  eng::DelayedCalls::After(CHEST_OPENED_DELAY, [self] {
    MapHandle* map = self.Get();
    if (!map) return;
    map->chestAnim.Call([map](eng::SkeletonAnimation& a) { a.SetAnimation(0, map->chestAnimName[2], true); });
    map->isChestOpenning = false;
  });
}

void MapHandle::AddLive() {
  // With full lives this returns before touching showPopup. ExitPopupCoin relies on that to tell
  // whether the popup really opened.
  if (Settings::GetLives() >= Settings::GetMaxLive()) return;
  eng::RectTransform* popup = popupMoreLives.Get();
  if (!popup) return;
  showPopup = PopupShow::popupLive;
  // A new opening allows a new payment; ButtonBuyRefill sets this once it has paid.
  refillPaid_ = false;
  MainAudio::Play(TypeAudio::ui_popup_open);
  if (eng::GameObject* dark = panel.Get()) dark->SetActive(true);
  if (eng::Text* t = currentLiveNum.Get()) t->text = std::to_string(Settings::GetLives());
  if (eng::Text* t = currentTimeleft.Get()) {
    const LiveDisplay* counter = liveDisplay.Get();
    const eng::Text* source = counter ? counter->timeLeftText.Get() : nullptr;
    t->text = source ? source->text : std::string();
  }
  // Read once, so the button's state and its text cannot disagree within one opening.
  const bool video = QB_AdManager::IsVideoLoaded();
  if (eng::Button* watch = moreliveBtn.Get()) watch->interactable = video;
  if (eng::Text* t = moreLivetxt.Get()) t->text = Tr(video ? "WatchVideo" : "NoVideo");
  SlideIn(popup);
}

void MapHandle::ExitPopupMoreLive() {
  // `hide` stays set for the length of the slide, so a second press or a buy during it does
  // nothing.
  if (hide) return;
  eng::RectTransform* popup = popupMoreLives.Get();
  if (!popup || !popup->gameObject().ActiveSelf()) return;
  hide = true;
  MainAudio::Play(TypeAudio::popup_close);
  SlideOut(popup, timeHidePopup);
  eng::Ref<MapHandle> self(this);
  eng::DelayedCalls::After(timeHidePopup, [self] {
    MapHandle* map = self.Get();
    if (!map) return;
    if (eng::RectTransform* popup = map->popupMoreLives.Get()) popup->gameObject().SetActive(false);
    // The dark panel is left on in this branch, since another popup follows at once; only the way
    // back to the bare map switches it off.
    if (map->fromPopupPlay) {
      // Back to the level the player meant to play; the level popup's own open clears `hide`.
      map->showPopup = PopupShow::none;
      map->ShowPopupSelectLevel(map->popupLevel_);
      return;
    }
    map->hide = false;
    map->showPopup = PopupShow::none;
    if (eng::GameObject* dark = map->panel.Get()) dark->SetActive(false);
  });
}

void MapHandle::WatchVideo() {
  QB_AdManager* ads = QB_AdManager::ads;
  if (!ads || !QB_AdManager::IsVideoLoaded()) return;
  GameManager::ResetVideoFlag();
  GameManager::showReFillVideo = true;
  // No callback is passed, so nothing here refills the lives; showReFillVideo, set just before, is
  // what marks the video as a refill.
  ads->ShowVideo(LIVES_PLACEMENT, nullptr);
}

void MapHandle::ButtonBuyRefill() {
  // One payment per opening, and none once the lives are full.
  eng::RectTransform* popup = popupMoreLives.Get();
  // Besides a second payment, this stops a tap that lands while the popup is sliding out or
  // already inactive.
  if (refillPaid_ || hide || !popup || !popup->gameObject().ActiveSelf()) return;
  if (Settings::GetLives() >= Settings::GetMaxLive()) return;
  const std::int64_t price = GameDefine::refill_lives_price_value;
  const std::int64_t coins = Settings::GetCoins();
  if (coins < price) {
    // The lives popup gives way to the coin popup alone (no level popup comes back under it); the coin
    // popup's close leads back.
    fromMoreLive = true;
    hide = true;
    MainAudio::Play(TypeAudio::popup_close);
    SlideOut(popup, timeHidePopup);
    eng::Ref<MapHandle> self(this);
    eng::DelayedCalls::After(timeHidePopup, [self] {
      MapHandle* map = self.Get();
      if (!map) return;
      if (eng::RectTransform* popup = map->popupMoreLives.Get()) popup->gameObject().SetActive(false);
      map->hide = false;
    });
    // The larger delay keeps the coin popup from opening before the lives popup is gone. With the
    // default values the slide ends at 0.4 s, which also clears `hide`, and the coin popup opens
    // at 0.5 s, so its own close button works from the start.
    eng::DelayedCalls::After(std::max(COIN_POPUP_DELAY, timeHidePopup), [self] { self.Call([](MapHandle& m) { m.AddCoin(); }); });
    return;
  }
  refillPaid_ = true;
  // Must be counted before the lives are stored below, or it would be 0. With 2 lives out of 5,
  // for example, 3 hearts fly.
  const int missing = std::max(0, Settings::GetMaxLive() - Settings::GetLives());
  {
    // The coins paid and the lives they buy are stored together, so a kill never takes one without the
    // other; the hearts then fly to a counter that already holds them.
    eng::Prefs::Transaction tx;
    Settings::AddCoins(static_cast<std::int32_t>(-price));
    Settings::SetLives(Settings::GetMaxLive());
  }
  FillLives(missing);
}

// Unlike the purchase, nothing has been stored yet at this point, so the missing lives can be
// counted here, and they are only stored when FillLives finishes.
void MapHandle::Reward() { FillLives(std::max(0, Settings::GetMaxLive() - Settings::GetLives())); }

void MapHandle::FillLives(int missing) {
  eng::Ref<MapHandle> self(this);
  const auto finish = [self](eng::Ref<eng::GameObject> effect) {
    // For a purchase this repeats a value already stored; for Reward it is the actual grant. It
    // stands before the map check, so the lives arrive even if the map was left while the hearts
    // flew.
    Settings::SetLives(Settings::GetMaxLive());
    // The player may have closed the popup or opened another one during the flight, so only a
    // more-lives popup that is still the current one is closed.
    if (MapHandle* map = self.Get(); map && map->showPopup == PopupShow::popupLive) map->ExitPopupMoreLive();
    if (eng::GameObject* obj = effect.Get()) eng::GameObject::Destroy(obj);
  };
  eng::GameObject* effect = liveBonusEffect.empty() ? nullptr : eng::Spawner::Spawn(liveBonusEffect, {.position = {0, 0, 0}});
  LiveBonusCtr* hearts = effect ? effect->GetComponent<LiveBonusCtr>() : nullptr;
  const LiveDisplay* counter = liveDisplay.Get();
  const eng::Text* number = counter ? counter->liveText.Get() : nullptr;
  // Without a template, a spawned object or its LiveBonusCtr there is nothing to wait for, so the
  // refill completes immediately and any object that was spawned is destroyed.
  if (!hearts) {
    finish(effect);
    return;
  }
  const eng::Vec3 target = number ? WorldUnder(*number->gameObject().GetComponent<eng::RectTransform>()) : eng::Vec3{};
  // StartEffect returns the seconds to wait, and the lives and the cleanup follow after that time.
  const float delay = hearts->StartEffect(target, missing);
  eng::Ref<eng::GameObject> effectRef(effect);
  eng::DelayedCalls::After(delay, [finish, effectRef] { finish(effectRef); });
}

void MapHandle::Trigger(const char* name) {
  anim.Call([name](eng::Animator& a) { a.SetTrigger(name); });
}

void MapHandle::ShowAnimatedPopup(PopupShow which, const char* trigger) {
  MainAudio::Play(TypeAudio::ui_popup_open);
  showPopup = which;
  if (eng::GameObject* dark = panel.Get()) dark->SetActive(true);
  Trigger(trigger);
}

void MapHandle::AddCoin() { ShowAnimatedPopup(PopupShow::popupGold, "showpopupbuygoldlevel"); }

void MapHandle::ExitPopupCoin() {
  if (hide) return;
  hide = true;
  MainAudio::Play(TypeAudio::popup_close);
  Trigger("hidepopupbuygoldlevel");
  eng::Ref<MapHandle> self(this);
  eng::DelayedCalls::After(ANIMATED_HIDE_SECONDS, [self] {
    MapHandle* map = self.Get();
    if (!map) return;
    // Cleared before any popup is reopened below, because the close methods of those popups refuse
    // to run while it is set.
    map->hide = false;
    if (map->fromMoreLive) {
      if (map->fromPopupPlay) {
        // The refill began at a level's Play: back to that level's popup.
        map->showPopup = PopupShow::none;
        map->ShowPopupSelectLevel(map->popupLevel_);
        return;
      }
      map->AddLive();
      // AddLive sets popupLive only if it opened. When it declined, showPopup still says
      // popupGold, and control falls through to clear the map.
      if (map->showPopup == PopupShow::popupLive) return;
    }
    // Nothing to go back to (lives may have filled meanwhile): the map is clear again.
    map->showPopup = PopupShow::none;
    if (eng::GameObject* dark = map->panel.Get()) dark->SetActive(false);
  });
}

void MapHandle::FreeLive() { ShowAnimatedPopup(PopupShow::popupFreeLive, "showpopupfreelive"); }

void MapHandle::ExitPopupFreeLive() {
  if (hide) return;
  hide = true;
  MainAudio::Play(TypeAudio::popup_close);
  Trigger("hidefreelivelevel");
  eng::Ref<MapHandle> self(this);
  eng::DelayedCalls::After(ANIMATED_HIDE_SECONDS, [self] {
    MapHandle* map = self.Get();
    if (!map) return;
    map->hide = false;
    map->showPopup = PopupShow::none;
    if (eng::GameObject* dark = map->panel.Get()) dark->SetActive(false);
  });
}

void MapHandle::ButtonSetting() {
  if (GameManager::NEXT_LEVEL) return;
  MainAudio::Play(TypeAudio::ui_popup_open);
  showPopup = PopupShow::popupSetting;
  MainAudio::Play(TypeAudio::Button);
  if (eng::GameObject* dark = panel.Get()) dark->SetActive(true);
  SlideIn(popupSettings.Get());
}

// Guarded by `clicked` where the other popups use `hide`. The slide takes timeHidePopup (0.4 s by
// default) and the cleanup waits timeShowPopup (0.5 s), so the popup is switched off after it has
// left. The member pointer lets the delayed call find the popup again through the map, once the
// map is known to exist.
void MapHandle::CloseSlidPopup(eng::Ref<eng::RectTransform> MapHandle::*popup) {
  if (clicked) return;
  clicked = true;
  MainAudio::Play(TypeAudio::Button);
  MainAudio::Play(TypeAudio::popup_close);
  SlideOut((this->*popup).Get(), timeHidePopup);
  eng::Ref<MapHandle> self(this);
  eng::DelayedCalls::After(timeShowPopup, [self, popup] {
    MapHandle* map = self.Get();
    if (!map) return;
    map->showPopup = PopupShow::none;
    if (eng::GameObject* dark = map->panel.Get()) dark->SetActive(false);
    if (eng::RectTransform* rt = (map->*popup).Get()) rt->gameObject().SetActive(false);
    map->clicked = false;
  });
}

void MapHandle::HideSetting() { CloseSlidPopup(&MapHandle::popupSettings); }

void MapHandle::OpenPolicyPopup() {
  // The settings close must be queued before the call below. Both wait timeShowPopup, and the
  // close resets showPopup and switches the dark panel off, which would undo the policy popup's
  // state if it ran second.
  HideSetting();
  eng::Ref<MapHandle> self(this);
  eng::DelayedCalls::After(timeShowPopup, [self] {
    MapHandle* map = self.Get();
    if (!map) return;
    MainAudio::Play(TypeAudio::ui_popup_open);
    map->showPopup = PopupShow::policy;
    if (eng::GameObject* dark = map->panel.Get()) dark->SetActive(true);
    map->SlideIn(map->popupPolicy.Get());
  });
}

void MapHandle::ClosePolicyPopup() { CloseSlidPopup(&MapHandle::popupPolicy); }

void MapHandle::ShowUnlockStage() { ShowAnimatedPopup(PopupShow::unlockStage, "showunlockstage"); }

void MapHandle::ButtonCloseUnlockStage() {
  if (hide) return;
  MainAudio::Play(TypeAudio::Button);
  MainAudio::Play(TypeAudio::popup_close);
  hide = true;
  Trigger("hideunlockstage");
  eng::Ref<MapHandle> self(this);
  eng::DelayedCalls::After(ANIMATED_HIDE_SECONDS, [self] {
    MapHandle* map = self.Get();
    if (!map) return;
    map->hide = false;
    map->showPopup = PopupShow::none;
    // Closing leads on to the stored level's popup and not to the bare map, so the dark panel is
    // not switched off here. `hide` and showPopup are reset first, so that popup starts from a
    // clear state.
    map->ShowPopupSelectLevel(Settings::GetLevel());
  });
}

void MapHandle::SetImageModeGame(std::int32_t modeGame) {
  // An index outside the list, or a sprite that is not found, leaves the previous picture in
  // place.
  if (modeGame < 0 || static_cast<std::size_t>(modeGame) >= sModeGame.size()) return;
  if (eng::Image* image = imgModeGame.Get()) {
    if (const eng::Sprite* s = eng::Graphics::GetSprite(sModeGame[static_cast<std::size_t>(modeGame)])) image->sprite = *s;
  }
}

void MapHandle::SetTextDescription(std::int32_t modeGame) {
  static constexpr const char* DESCRIPTIONS[] = {"Pop the top",      "Beat the Clock",  "Drop the Monkey",
                                                 "Defeat the Boss",  "Rescue the Pets", "Free the Middle"};
  // Valid modes are 0 to 5, the positions in the table above; mode 6 or a negative one keeps the
  // old text. A new description extends the range by itself, because the bound is taken from the
  // table's size.
  if (modeGame < 0 || modeGame >= static_cast<std::int32_t>(std::size(DESCRIPTIONS))) return;
  if (eng::Text* t = txtDescription.Get()) t->text = DESCRIPTIONS[modeGame];
}

}  // namespace game
