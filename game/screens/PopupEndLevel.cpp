// The popup controller's end of the level: the victory with its bonus bubbles and win pacing, the game-over
// check, the lose flow, the rewarded continue and the play-duration average.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Body2D.h"
#include "engine/scene/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ads/QB_AdManager.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/items/Collider.h"
#include "game/items/Item.h"
#include "game/items/TypeItem.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"
#include "game/play/HandleTop.h"
#include "game/play/MainCharCtr.h"
#include "game/play/MapMove.h"
#include "game/play/MoveBonusCtr.h"
#include "game/play/PreloadBubble.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/screens/UI.h"
#include "game/screens/UIPopupBase.h"
#include "game/screens/UIPopupOutOfMove.h"
#include "game/services/EventTracking.h"
#include "game/services/RemoteConfigController.h"

namespace game {
namespace {

using Mode = GameManager::ModGame;

constexpr eng::Vec3 MOVE_BONUS_EFFECT_AT{5.5f, 7.5f, 0.0f};
// The moves that the Reward handler resumes play with.
constexpr std::int32_t REWARD_MOVES = 5;
// The bonus bubbles' push: (x, y) * BONUS_FORCE with x in -10..9 and y in 15..19, whole numbers.
constexpr int PUSH_X_MIN = -10, PUSH_X_END = 10;
constexpr int PUSH_Y_MIN = 15, PUSH_Y_END = 20;
// Seconds a bonus bubble flies before it pops.
constexpr float BONUS_POP_MIN = 0.5f, BONUS_POP_MAX = 1.0f;

Map* TheMap() { return MainObjControl::main ? MainObjControl::main->map.Get() : nullptr; }
Gun* TheGun() { return MainObjControl::main ? MainObjControl::main->gun.Get() : nullptr; }

MainCharCtr* TheCharacter() {
  if (UI* ui = UI::Instant(); ui && ui->charCtr.Get()) return ui->charCtr.Get();
  Gun* gun = TheGun();
  return gun ? gun->mainCharCtr : nullptr;
}

void ResetLauncherForEnd() {
  if (Gun* gun = TheGun()) gun->ResetFinishGame();
}

void ClearAimHighlights() {
  if (Map* map = TheMap()) map->DisableAllHighlightBubbles(TypeItem::None);
}

void HideMoveCounter() {
  if (HandleTop* hud = HandleTop::handleTop)
    if (eng::GameObject* counter = hud->numberShot.Get()) counter->SetActive(false);
}

std::int64_t RemoteInt(std::string_view key) { return RemoteConfigController::GetValue(key).LongValue(); }
bool RemoteBool(std::string_view key) { return RemoteConfigController::GetValue(key).BooleanValue(); }

// Every interstitial goes through the ad facade; the callers continue on a fixed delay, so the facade's
// own follow-up is not needed. Without a facade there is nobody to show the ad and nothing to do.
void RequestInterstitial(const std::string& placement) {
  if (QB_AdManager* ads = QB_AdManager::ads) ads->ShowIntertitial(false, {}, placement);
}

// The clock objective is not in this build: a clock level has no seconds left to turn into bonus
// bubbles, and the clock's display, stop and restart do nothing.
std::int32_t ClockSecondsLeft() { return 0; }
void ClockTakeOneSecond() {}
void ClockDeactivate() {}
void ClockRestart(float /*seconds*/, float /*after*/) {}

// The bonus bubbles fly on their own layer: they meet the walls and the bottoms, not the grid, the falling
// cells or each other.
int BallWinLayer() {
  eng::PhysicsLayers& layers = eng::Physics2D::World().Layers();
  if (layers.IndexOf(PopupController::BALL_WIN_LAYER) < 0) {
    layers.Add(PopupController::BALL_WIN_LAYER);
    layers.Add(Collider::LAYER_IN_GRID);
    layers.Add(Collider::LAYER_FALLING);
    layers.SetCollision(PopupController::BALL_WIN_LAYER, Collider::LAYER_IN_GRID, false);
    layers.SetCollision(PopupController::BALL_WIN_LAYER, Collider::LAYER_FALLING, false);
    layers.SetCollision(PopupController::BALL_WIN_LAYER, PopupController::BALL_WIN_LAYER, false);
  }
  return eng::Layers::NameToLayer(PopupController::BALL_WIN_LAYER);
}

}  // namespace

void PopupController::LogDuration(const std::string& /*eventName*/) {
  const std::int32_t plays = Settings::GetTimePlayForDuration();
  const double average = (PlaySeconds() + static_cast<double>(plays) * Settings::GetDuration_Avg()) / (plays + 1);
  Settings::SetTimePlayForDuration(plays + 1);
  Settings::SetDuration_Avg(static_cast<std::int32_t>(std::nearbyint(average)));
}

std::int32_t PopupController::PlaySeconds() const {
  // Halves go to the even neighbour: the default rounding mode of nearbyint.
  return static_cast<std::int32_t>(std::nearbyint(eng::Time::UnscaledTime() - static_cast<double>(durationPlay)));
}

std::int32_t PopupController::ScorePerBall(std::int32_t balls, std::int32_t gold, std::int32_t score) {
  if (balls < SPREAD_GOLD_FROM || gold <= score) return MIN_SCORE_PER_BALL;
  const std::int64_t lack = static_cast<std::int64_t>(gold) - score;
  const auto share = static_cast<std::int32_t>((lack + balls - 1) / balls);
  return std::max(MIN_SCORE_PER_BALL, share);
}

// ---- Victory ----

void PopupController::ShowVictory() {
  if (gameWin) return;
  if (GameState::state == GameState::State::GameWin) gameWin = true;

  const std::int64_t after = RemoteInt("number_win_after_inters");
  const std::int64_t before = RemoteInt("number_win_before_inters");
  ++winNumber;
  if (winNumber > after + before) winNumber = 1;

  if (MainAudio* audio = MainAudio::main) {
    audio->StopBgMusic();
    audio->StartRoutine(audio->PlayBGWin());
  }
  MainAudio::Play(TypeAudio::clear_top);
  if (eng::GameObject* fw = fireworkWin.Get()) fw->SetActive(true);

  const float t = FireBonusBubbles();
  CloseAllPopups();

  const eng::Ref<PopupController> self(this);
  eng::DelayedCalls::After(t + WIN_POPUP_AFTER, [self] {
    PopupController* pc = self.Get();
    if (!pc) return;
    HideMoveCounter();
    float wait = 0.0f;
    if (RemoteInt("number_win_after_inters") < winNumber && QB_AdManager::IsInterstitialLoaded()) {
      RequestInterstitial("game_win");
      wait = AFTER_INTERSTITIAL;
    }
    if (wait <= 0.0f) {
      pc->ShowWinOrRate();
      return;
    }
    eng::DelayedCalls::After(wait, [self] {
      if (PopupController* p = self.Get()) p->ShowWinOrRate();
    });
  });
}

void PopupController::ShowWinOrRate() {
  const std::int64_t levelsToRate = RemoteInt("game_play_level_pass_to_rate");
  const bool rateOn = RemoteBool("game_play_poup_rate");
  // The rate prompt is taken only when one is registered, so that a won level always ends on a popup.
  const bool rate = Settings::GetValueRate() == 0 && rateOn && Settings::GetCountLevelRate() >= levelsToRate &&
                    GetPopup(ShowPopup::RATE) != nullptr;
  if (rate) {
    if (eng::GameObject* panel = panelPopup.Get()) panel->SetActive(true);
    Settings::SetCountLevelRate(0);
    DoShowPopup(static_cast<std::int32_t>(ShowPopup::RATE));
    EventTracking::LogEventShowRate(EventTracking::ShowRateAction::rate_now, EventTracking::ShowRateOpenBy::auto_);
    return;
  }
  Settings::SetCountLevelRate(1);
  DoShowPopup(static_cast<std::int32_t>(ShowPopup::WIN));
}

float PopupController::FireBonusBubbles() {
  const bool clock = GameManager::modeGame == Mode::Beat_The_Clock;
  timeTotal = clock ? ClockSecondsLeft() : GameDefine::NUMBER_SHOTS;
  const float step = clock ? BONUS_STEP_CLOCK : BONUS_STEP;
  if (timeTotal <= 0) return 0.0f;

  const std::int32_t score = HandleTop::handleTop ? HandleTop::handleTop->score : 0;
  scorePerBall = ScorePerBall(timeTotal, GameDefine::GOLD_SCORE, score);

  if (Map* map = TheMap(); map && map->move) map->move->SetEnableBottomColider();
  Gun* gun = TheGun();
  bunlletPos = gun ? gun->gunPos : eng::Vec2{};
  ballLayer = BallWinLayer();

  const eng::Ref<PopupController> self(this);
  for (std::int32_t i = 0; i < timeTotal; ++i) {
    if (i == 0) {
      FireBonusBubble();
      continue;
    }
    eng::DelayedCalls::After(step * static_cast<float>(i), [self] {
      if (PopupController* pc = self.Get()) pc->FireBonusBubble();
    });
  }
  eng::DelayedCalls::After(step * static_cast<float>(timeTotal), [clock] {
    HideMoveCounter();
    if (clock) ClockDeactivate();
  });
  ResetLauncherForEnd();
  return BONUS_TAIL + step * static_cast<float>(timeTotal);
}

void PopupController::FireBonusBubble() {
  MainAudio::Play(TypeAudio::bubble_shoot_bonus);
  if (GameManager::modeGame == Mode::Beat_The_Clock) {
    ClockTakeOneSecond();
  } else if (Gun* gun = TheGun()) {
    gun->UpdateMove(-1);
  } else {
    GameDefine::NUMBER_SHOTS = std::max(0, GameDefine::NUMBER_SHOTS - 1);
  }
  Item* ball = PoolObj::main ? PoolObj::main->GetItem(RandomID()) : nullptr;
  if (!ball) return;
  ball->transform().SetPosition({bunlletPos.x, bunlletPos.y, 0.0f});
  ball->gameObject().SetLayer(ballLayer);
  eng::Random& random = eng::Random::Global();
  const eng::Vec2 push{BONUS_FORCE * static_cast<float>(random.RangeInt(PUSH_X_MIN, PUSH_X_END)),
                       BONUS_FORCE * static_cast<float>(random.RangeInt(PUSH_Y_MIN, PUSH_Y_END))};
  if (Collider* collider = ball->collider.Get()) {
    collider->EnableCollider(true);
    collider->SetActiveRigitbody(true);
    if (eng::Body2D* body = collider->rb) {
      body->Teleport(bunlletPos);
      body->SetLayer(BALL_WIN_LAYER);
      body->ApplyForce(push);
    }
    collider->lastPush = push;
  }
  const eng::UseRef<Item> ref(ball);
  const std::int32_t score = scorePerBall;
  eng::DelayedCalls::After(random.Range(BONUS_POP_MIN, BONUS_POP_MAX), [ref, score] {
    if (Item* item = ref.Get(); item && item->gameObject().ActiveSelf()) item->Effect(true, score);
  });
}

// ---- Loss ----

void PopupController::CheckGameOver(bool forceGameOver) {
  const bool noMoves = GameDefine::NUMBER_SHOTS + GameDefine::MOVE_BONUS <= 0;
  Gun* gun = TheGun();
  const bool plainLoaded = !gun || !gun->bunllet || gun->bunllet->type == Bunllet::Type::Normal;
  if (!forceGameOver && !(noMoves && GameState::state == GameState::State::Ingame && plainLoaded)) return;

  GameState::state = GameState::State::GameOver;
  PopupController* pc = instance;
  if (pc) {
    pc->forceGameOver = forceGameOver;
    pc->loseFlowStarted = true;
  }
  if (!forceGameOver) ResetLauncherForEnd();
  ClearAimHighlights();
  if (!pc) {
    eng::Log::Warning("PopupController", "game over without a popup controller: no lose flow");
    return;
  }

  const eng::Ref<PopupController> self(pc);
  eng::DelayedCalls::After(LOSE_POSE_AFTER, [self, forceGameOver] {
    if (!self.Get()) return;
    if (forceGameOver) ResetLauncherForEnd();
    if (MainCharCtr* ch = TheCharacter()) ch->StartLoseAnimation();
  });
  const float d = GameManager::modeGame == Mode::Drop_The_Pigs ? LOSE_AFTER
                  : GameDefine::MOVE_BONUS < 0                ? LOSE_AFTER_PENDING_MOVES
                                                              : LOSE_AFTER;
  eng::DelayedCalls::After(d, [self] {
    PopupController* p = self.Get();
    if (p && GameState::state == GameState::State::GameOver) p->ShowLose();
  });
}

void PopupController::ShowLose() {
  const Map* map = TheMap();
  const bool continueUsed = map && map->getRetryReward;
  if (!continueUsed && QB_AdManager::IsVideoLoaded()) {
    DoShowPopup(static_cast<std::int32_t>(ShowPopup::LOSE));
    return;
  }
  openLoseAds = true;
  RequestInterstitial("game_lose");
  const eng::Ref<PopupController> self(this);
  eng::DelayedCalls::After(AFTER_INTERSTITIAL, [self] {
    if (PopupController* pc = self.Get()) pc->DoShowPopup(static_cast<std::int32_t>(ShowPopup::LOSE));
  });
}

// ---- A level end that nothing started ----

void PopupController::WatchLevelEnd() {
  using S = GameState::State;
  if (GameState::state != S::GameOver) loseFlowStarted = false;
  const bool winStalled = GameState::state == S::GameWin && !(UI::main && UI::main->levelWon()) && !gameWin;
  const bool loseStalled = GameState::state == S::GameOver && !loseFlowStarted;
  if (!winStalled && !loseStalled) {
    endStalledFor = 0.0f;
    return;
  }
  endStalledFor += eng::Time::DeltaTime();
  if (endStalledFor < END_STALL_SECONDS) return;
  endStalledFor = 0.0f;
  if (loseStalled) {
    eng::Log::Warning("PopupController", "the level is over but its lose flow never started; starting it now");
    CheckGameOver(true);
    return;
  }
  eng::Log::Warning("PopupController", "the objective is complete but the win never came; winning the level now");
  if (HandleTop* hud = HandleTop::handleTop; hud && !hud->win) {
    hud->Win();
  } else if (UI* ui = UI::Instant()) {
    ui->GameWin();
  } else {
    ShowVictory();
  }
}

// ---- Continue ----

void PopupController::RewardOutOfMove() {
  if (continueRunning) return;
  continueRunning = true;
  // The continue is marked used by the lose popup's reward (RewadVideoLose), not here: a reward routed here
  // with no flag set leaves the level's continue offer as it was.
  // The reward has been taken: no flag may stay set for a later reward or for the next level's start, which
  // would otherwise load a free Rainbow for a pending continue.
  GameManager::ResetVideoFlag();
  if (UIPopupBase* lose = GetPopup(ShowPopup::LOSE)) lose->HidePopup();
  alreadyShowWarning = false;
  const eng::Ref<PopupController> self(this);
  eng::DelayedCalls::After(timeHidePopup, [self] {
    if (PopupController* pc = self.Get()) pc->ContinueAfterHide();
  });
}

eng::GameObject* PopupController::StartMoveBonusEffect() {
  eng::GameObject* effect = PoolObj::main ? PoolObj::main->GetObj(PoolItem::MoveBonusEffect) : nullptr;
  if (!effect) return nullptr;
  effect->transform().SetPosition(MOVE_BONUS_EFFECT_AT);
  if (MoveBonusCtr* fx = effect->GetComponent<MoveBonusCtr>()) {
    eng::Ref<eng::GameObject> target;
    if (Gun* gun = TheGun(); gun && gun->preloadBubble) target = gun->preloadBubble->fakeBubblePos;
    fx->StartEffect(target);
  }
  return effect;
}

void PopupController::ContinueAfterHide() {
  if (eng::GameObject* panel = panelPopup.Get()) panel->SetActive(false);
  if (GameManager::modeGame == Mode::Beat_The_Clock) {
    GameState::state = GameState::State::Ingame;
    ClockRestart(CLOCK_CONTINUE_SECONDS, CLOCK_RESTART_AFTER);
    continueRunning = false;
  } else {
    eng::GameObject* effect = StartMoveBonusEffect();
    const eng::Ref<PopupController> self(this);
    const eng::Ref<eng::GameObject> fx(effect);
    eng::DelayedCalls::After(CONTINUE_MOVES_AFTER, [self, fx] {
      PopupController* pc = self.Get();
      if (!pc) return;
      // Lifting the moves above the low-moves mark also turns the counter white again.
      if (Gun* g = TheGun()) {
        g->UpdateOutOfMoveBonus(CONTINUE_MOVES);
        if (g->preloadBubble) g->preloadBubble->Jump(0.0f);
      } else {
        GameDefine::NUMBER_SHOTS += CONTINUE_MOVES;
      }
      if (eng::GameObject* e = fx.Get(); e && PoolObj::main) PoolObj::main->SetObj(e);
      GameState::state = GameState::State::Ingame;
      if (MainAudio::main) MainAudio::main->PlayBgMusic();
      pc->continueRunning = false;
    });
  }
  if (MainCharCtr* ch = TheCharacter()) ch->StartIdleAnimation();
}

void PopupController::Reward() {
  MainAudio::Play(TypeAudio::Button);
  if (UIPopupOutOfMove* oom = GetPopup<UIPopupOutOfMove>(ShowPopup::OOM)) oom->Trigger("hideoutofmove");
  const eng::Ref<PopupController> self(this);
  eng::DelayedCalls::After(timeHidePopup, [self] {
    PopupController* pc = self.Get();
    if (!pc) return;
    if (eng::GameObject* panel = pc->panelPopup.Get()) panel->SetActive(false);
    GameState::state = GameState::State::Ingame;
    Gun* gun = TheGun();
    if (GameManager::modeGame == Mode::Beat_The_Clock) {
      ClockRestart(CLOCK_CONTINUE_SECONDS, CLOCK_RESTART_AFTER);
    } else {
      // Five moves, with the counter white again: the launcher's move update restores the colour when it
      // lifts the moves out of the low-moves range.
      if (gun) gun->UpdateMove(REWARD_MOVES - GameDefine::NUMBER_SHOTS);
      else GameDefine::NUMBER_SHOTS = REWARD_MOVES;
    }
    if (!gun) return;
    if (Bunllet* bullet = gun->bunllet) {
      bullet->RemoveChirld();
      bullet->SetSpecialBunllet(Bunllet::Type::Rainbow, true, true);
    }
    if (PreloadBubble* next = gun->preloadBubble) {
      next->Reset();
      next->transform().SetLocalScale({0.85f, 0.85f, 0.85f});
      next->gameObject().SetActive(true);
    }
  });
}

}  // namespace game
