// The popup controller's start of play: the level banner, the boosters taken on the map, the bullet-title
// flash and the few-moves warning.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/TextLabel.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/foundation/MainObjControl.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/GunNeighbours.h"
#include "game/play/HandleTop.h"
#include "game/play/PreloadBubble.h"
#include "game/play/ClockClockMobCtr.h"
#include "game/play/ObjectiveBossCtr.h"
#include "game/play/UIPopupTutorial.h"
#include "game/grid/Map.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/screens/UIPopupBase.h"
#include "game/services/RemoteConfigController.h"

namespace game {
namespace {

// The banner rises from -1000 to rest at -20, then leaves upwards to 1100.
constexpr float BANNER_SHOWN_Y = -20.0f;
constexpr float BANNER_BELOW_Y = -1000.0f;
constexpr float BANNER_ABOVE_Y = 1100.0f;
constexpr float BOOSTER_AFTER = 0.5f;
constexpr float BONUS_MOVE_AFTER = 1.0f;
constexpr float BONUS_EFFECT_LINGER = 1.0f;
constexpr float WARNING_WAIT = 0.5f;
constexpr float WARNING_MOVE = 0.5f;
constexpr float WARNING_HOLD = 2.5f;
constexpr eng::Vec2 WARNING_SHOWN{165.0f, -265.0f};
constexpr eng::Vec2 WARNING_HIDDEN{0.0f, -265.0f};
constexpr float RECOMMEND_AFTER = 2.0f;
constexpr float RECOMMEND_FADE = 0.35f;
constexpr float RECOMMEND_HOLD = 2.5f;
constexpr float CLOCK_START_AFTER = 3.0f;
constexpr std::string_view RECOMMEND_KEY = "enable_recommend_booster";

// Both lambdas keep the bare `rt`, so it must not be null and has to live as long as the tween
// runs. The getter and setter work on the whole vector: x and y both move to `to`.
eng::Tween MoveAnchored(eng::RectTransform* rt, eng::Vec2 to, float seconds) {
  return eng::Tween::To(
      &rt->gameObject(), [rt] { return rt->anchoredPosition; }, [rt](eng::Vec2 v) { rt->anchoredPosition = v; }, to,
      seconds);
}

// The launcher, the queue and the free booster bar take over when play starts. Until the free booster's own
// operations are in the scene these keep the shared counters those operations would change.
Gun* TheGun() { return MainObjControl::main != nullptr ? MainObjControl::main->gun.Get() : nullptr; }
// Does nothing until the launcher and its queue exist, so the start of play can call it in a scene
// without them.
void JumpQueue(float delay) {
  if (Gun* gun = TheGun(); gun != nullptr && gun->preloadBubble != nullptr) gun->preloadBubble->Jump(delay);
}
void ActiveSecondPreloadBubble() {
  if (Gun* gun = TheGun(); gun != nullptr && gun->preloadBubble != nullptr) gun->preloadBubble->ActiveSecondPreloadBubble();
}
void SetSpecialBunlletRainbow() {
  if (Gun* gun = TheGun(); gun != nullptr && gun->bunllet != nullptr)
    gun->bunllet->SetSpecialBunllet(Bunllet::Type::Rainbow, true, true);
}
void RefillFreeBooster(std::int32_t steps) {
  if (InGameBoosterAds* bar = InGameBoosterAds::Instance) bar->RefillBoosterBar(steps);
}
Map* TheMap() { return MainObjControl::main != nullptr ? MainObjControl::main->map.Get() : nullptr; }
// The boss greets the player and the clock starts, in their modes.
void BossPlayHappyStart() {
  if (Map* map = TheMap()) map->bossCtr.Call([](ObjectiveBossCtr& boss) { boss.PlayHappyStart(); });
}
void ClockStartTimeCounter(float waitDuration) {
  if (Map* map = TheMap()) map->clockCtr.Call([&](ClockClockMobCtr& clock) { clock.StartTimeCounter(waitDuration); });
}
// The launcher's move counter turns white before bonus moves are added (the low-moves blink leaves it red).
void ResetLauncherColour() {
  Gun* gun = TheGun();
  if (!gun) return;
  gun->counterColor = eng::Color(1, 1, 1, 1);
  if (eng::TextLabel* t = gun->txtNumberShot.Get()) t->color = gun->counterColor;
}
// With a launcher the moves go through it; without one they are added straight to the shared shot
// counter, so the bonus still counts.
void UpdateOutOfMoveBonus(std::int32_t moves) {
  if (Gun* gun = TheGun()) {
    gun->UpdateOutOfMoveBonus(moves);
  } else {
    GameDefine::NUMBER_SHOTS += moves;
  }
}
bool RemoteBool(std::string_view key) { return RemoteConfigController::GetValue(key).BooleanValue(); }

// The finger's skeleton alpha to `alpha` over `seconds`, then `done`; without a skeleton only the wait.
void FadeFinger(eng::GameObject& finger, float alpha, float seconds, std::function<void()> done) {
  eng::SkeletonAnimation* anim = finger.GetComponent<eng::SkeletonAnimation>();
  if (!anim) {
    eng::DelayedCalls::After(seconds, std::move(done));
    return;
  }
  eng::Ref<eng::SkeletonAnimation> ref(anim);
  eng::Tween::To(
      &finger, [ref] { return ref.Get() ? ref.Get()->Alpha() : 0.0f; },
      [ref](float a) { ref.Call([&](eng::SkeletonAnimation& s) { s.SetAlpha(a); }); }, alpha, seconds)
      .OnComplete(std::move(done));
}

// The finger points at the free booster for a moment: in over 0.35 s, held 2.5 s, out over 0.35 s while the
// remote switch stays on.
void ShowRecommendFinger(eng::Ref<eng::GameObject> fingerRef) {
  // Asked when the finger is due, not when it was scheduled: the switch or the booster may have
  // changed during the wait.
  if (!RemoteBool(RECOMMEND_KEY) || !GunNeighbours::FreeBoosterReady()) return;
  eng::GameObject* finger = fingerRef.Get();
  if (!finger) return;
  finger->SetActive(true);
  // Alpha goes to 0 before the fade starts, or the finger would begin from whatever alpha the last
  // run left.
  if (auto* anim = finger->GetComponent<eng::SkeletonAnimation>()) anim->SetAlpha(0.0f);
  FadeFinger(*finger, 1.0f, RECOMMEND_FADE, [fingerRef] {
    // The lambdas carry the reference and look the finger up again after each wait, because the
    // scene may have dropped it by then.
    eng::DelayedCalls::After(RECOMMEND_HOLD, [fingerRef] {
      eng::GameObject* f = fingerRef.Get();
      if (!f || !RemoteBool(RECOMMEND_KEY) || !f->ActiveInHierarchy()) return;
      FadeFinger(*f, 0.0f, RECOMMEND_FADE, [fingerRef] {
        if (eng::GameObject* g = fingerRef.Get()) g->SetActive(false);
      });
    });
  });
}

}  // namespace

// Copies the target's icon and total from the HUD, so the HUD has to be filled first; without a
// HUD the banner keeps what it has.
void PopupController::SetImageStart_Victory() {
  HandleTop* hud = HandleTop::handleTop;
  if (!hud) return;
  if (eng::Image* dst = iconTarget.Get(); dst && hud->iconTarget.Get()) dst->sprite = hud->iconTarget.Get()->sprite;
  if (eng::Text* t = txtCountTarget.Get()) t->text = std::to_string(hud->totalTarget);
}

// Runs the opening as a chain of callbacks: banner in, hold, banner out, then BannerLeft, which
// starts play.
void PopupController::ShowStartGame() {
  ++startGameShown;
  // Holds the moment play began, not a length. Unscaled time keeps it independent of the time
  // scale.
  durationPlay = static_cast<float>(eng::Time::UnscaledTime());
  MainAudio::Play(TypeAudio::popup_level_info);
  if (eng::GameObject* p = panelPopup.Get()) p->SetActive(true);
  if (eng::GameObject* o = objStartGame.Get()) o->SetActive(true);
  eng::RectTransform* banner = imgStartGame.Get();
  // Without a banner there is no tween to call BannerLeft, so it is called here; otherwise the
  // level would never start.
  if (!banner) {
    BannerLeft();
    return;
  }
  banner->anchoredPosition = {0.0f, BANNER_BELOW_Y};
  eng::Ref<PopupController> self(this);
  MoveAnchored(banner, {0.0f, BANNER_SHOWN_Y}, BANNER_IN).SetEase(eng::Ease::OutBack).OnComplete([self] {
    eng::DelayedCalls::After(BANNER_HOLD, [self] {
      PopupController* pc = self.Get();
      // Controller and banner are looked up anew after the hold; if either is gone the chain ends
      // here and BannerLeft is not reached.
      eng::RectTransform* rt = pc ? pc->imgStartGame.Get() : nullptr;
      if (!rt) return;
      MainAudio::Play(TypeAudio::popup_close);
      MoveAnchored(rt, {0.0f, BANNER_ABOVE_Y}, BANNER_OUT).SetEase(eng::Ease::InBack).OnComplete([self] {
        if (PopupController* p = self.Get()) p->BannerLeft();
      });
    });
  });
}

// Hides the banner and picks one of three starts: the tutorial, a retry after a video, or a normal
// start. Map boosters are scheduled after whichever was taken.
void PopupController::BannerLeft() {
  if (eng::GameObject* o = objStartGame.Get()) o->SetActive(false);
  if (eng::GameObject* p = panelPopup.Get()) p->SetActive(false);
  if (GameManager::modeGame == GameManager::ModGame::Defeat_Grumbo) BossPlayHappyStart();
  else if (GameManager::modeGame == GameManager::ModGame::Beat_The_Clock) ClockStartTimeCounter(CLOCK_START_AFTER);
  // `d` delays the queue's jump and the map boosters; only a normal start with a refill changes
  // it.
  float d = START_DELAY;
  const std::int32_t level = Settings::GetLevel();
  if (GameManager::HELP_GAME) {
    // The level's tutorial takes over the start of play.
    if (auto* help = GetPopup<UIPopupTutorial>(ShowPopup::HELP)) help->ShowHelp(level);
  } else if (GameManager::showRetryVideo) {
    // Cleared on use, so the rainbow bullet is given for one start only. This branch enters Ingame
    // at once, with no jump or refill.
    GameManager::showRetryVideo = false;
    SetSpecialBunlletRainbow();
    GameState::state = GameState::State::Ingame;
  } else {
    // The comparison is strict: the level equal to REFILL_FROM_LEVEL gets no refill, the next one
    // does.
    if (level > REFILL_FROM_LEVEL) {
      RefillFreeBooster(GameDefine::REFILL_BOOSTER_NUM);
      d = START_DELAY_REFILL;
    }
    JumpQueue(d);
    // Play opens PLAY_AFTER_JUMP seconds from now whichever value `d` has, since the wait is not
    // added to it.
    StartRoutine(PlayAfter(PLAY_AFTER_JUMP));
  }
  eng::Ref<PopupController> self(this);
  eng::DelayedCalls::After(d + BOOSTER_AFTER, [self, d] {
    if (PopupController* pc = self.Get()) pc->ApplyMapBoosters(d);
  });
}

eng::Routine PopupController::PlayAfter(float seconds) {
  co_await eng::Wait(seconds);
  GameState::state = GameState::State::Ingame;
}

// Applies the boosters taken on the map. The list is copied and the shared one cleared before the
// loop, so a later call finds nothing to apply twice. A type other than the two handled here is
// dropped with the rest.
void PopupController::ApplyMapBoosters(float d) {
  const std::vector<MapBoosterType> boosters = Settings::currentMapBoosters;
  Settings::currentMapBoosters.clear();
  for (MapBoosterType booster : boosters) {
    if (booster == MapBoosterType::BonusSwap) {
      ActiveSecondPreloadBubble();
    } else if (booster == MapBoosterType::BonusMove) {
      eng::GameObject* effect = StartMoveBonusEffect();
      eng::Ref<PopupController> self(this);
      eng::Ref<eng::GameObject> fx(effect);
      // `d` counts again here, on top of the wait that led to this call. With d = 1, the boosters
      // are applied 1.5 s after the banner left and the moves arrive 2 s later, at 3.5 s. Each
      // BonusMove entry schedules its own addition, so two entries add the bonus twice.
      eng::DelayedCalls::After(d + BONUS_MOVE_AFTER, [self, fx] {
        ResetLauncherColour();
        UpdateOutOfMoveBonus(MAP_BONUS_MOVES);
        // Only this tally needs the controller; the moves and the state change go ahead even if it
        // has been destroyed.
        if (PopupController* pc = self.Get()) pc->mapBonusMovesApplied += MAP_BONUS_MOVES;
        GameState::state = GameState::State::Ingame;
        eng::DelayedCalls::After(BONUS_EFFECT_LINGER, [fx] {
          // The effect goes back to the pool, not destroyed, once it has had a second to finish.
          // Both it and the pool may be gone by then.
          if (eng::GameObject* e = fx.Get(); e && PoolObj::main) PoolObj::main->SetObj(e);
        });
      });
    }
  }
}

// Ignored outside play. It uses the same `panelPopup` as the level banner, and hiding the title
// switches that panel off too.
void PopupController::ShowBulletTitle(std::int32_t) {
  if (GameState::state != GameState::State::Ingame) return;
  if (eng::GameObject* p = panelPopup.Get()) p->SetActive(true);
  if (eng::GameObject* t = bulletTitle.Get()) t->SetActive(true);
  eng::Ref<PopupController> self(this);
  eng::DelayedCalls::After(BULLET_TITLE_SECONDS, [self] {
    PopupController* pc = self.Get();
    if (!pc) return;
    if (eng::GameObject* p = pc->panelPopup.Get()) p->SetActive(false);
    if (eng::GameObject* t = pc->bulletTitle.Get()) t->SetActive(false);
  });
}

// `warningShown` counts requests, not warnings seen: the routine may still decide to show nothing.
void PopupController::ShowWarningPopup() {
  ++warningShown;
  StartRoutine(WarningRoutine());
}

eng::Routine PopupController::WarningRoutine() {
  // Waits for the in-play state to be Free, then half a second more, before anything appears.
  co_await eng::WaitUntil([] { return GameState::stateIngame == GameState::StateIngame::Free; });
  co_await eng::Wait(WARNING_WAIT);
  // Tested after the waits because several requests can be waiting together and the level may be
  // won meanwhile. The first to get here sets the flag and the others stop.
  if (alreadyShowWarning || GameState::state == GameState::State::GameWin) co_return;
  alreadyShowWarning = true;
  MainAudio::Play(TypeAudio::warning_5_moves_left);
  if (eng::RectTransform* rt = warningPopup.Get()) {
    eng::Ref<eng::RectTransform> ref(rt);
    MoveAnchored(rt, WARNING_SHOWN, WARNING_MOVE).SetEase(eng::Ease::OutBack).OnComplete([ref] {
      eng::DelayedCalls::After(WARNING_HOLD, [ref] {
        if (eng::RectTransform* r = ref.Get()) MoveAnchored(r, WARNING_HIDDEN, WARNING_MOVE).SetEase(eng::Ease::InBack);
      });
    });
  }
  // The finger has a flag of its own, and it is scheduled even when there is no warning popup to
  // slide in.
  if (alreadyShowRecommend) co_return;
  alreadyShowRecommend = true;
  eng::Ref<eng::GameObject> finger = recommendFinger;
  // Counted from the start of the warning, not its end. The warning takes 0.5 + 2.5 + 0.5 = 3.5 s
  // and the finger comes at 2 s, so they overlap for about 1.5 s.
  eng::DelayedCalls::After(RECOMMEND_AFTER, [finger] { ShowRecommendFinger(finger); });
}

}  // namespace game
