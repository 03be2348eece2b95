#pragma once
// The gameplay scene's popup controller, reached through `instance`: the registry of the popups that show
// over the board with one current popup (`showPopup`), the device back key, the pause bar, the level banner
// that starts play (in 0.45 s, held 1 s, out 0.35 s), the bullet-title flash, the few-moves warning and the
// boosters taken on the map, applied when play starts. Seconds of scaled game time unless said otherwise.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Routine;
class Text;
}  // namespace eng

namespace game {

class UIPopupBase;

class PopupController : public eng::Component {
 public:
  // Popup identifiers; the value is also the registry index.
  enum class ShowPopup : std::int32_t {
    NONE = -1,
    HELP = 0,
    PAUSE = 1,
    QUIT_LEVEL = 2,
    BUY_ITEM = 3,
    LOSE = 4,
    WIN = 5,
    OOM = 6,
    BUY_GOLD = 7,
    MORE_LIVE = 8,
    RATE = 9,
    SETTING = 10,
    POLICY = 11,
  };
  static constexpr int POPUP_COUNT = 12;

  static constexpr float BANNER_IN = 0.45f;
  static constexpr float BANNER_HOLD = 1.0f;
  static constexpr float BANNER_OUT = 0.35f;
  static constexpr float START_DELAY = 0.5f;
  static constexpr float START_DELAY_REFILL = 1.0f;
  static constexpr float PLAY_AFTER_JUMP = 1.5f;
  // Levels above this start with the free booster bar refilled.
  static constexpr std::int32_t REFILL_FROM_LEVEL = 15;
  static constexpr float PAUSE_MOVE_SECONDS = 0.25f;
  static constexpr float BULLET_TITLE_SECONDS = 1.5f;
  static constexpr std::int32_t MAP_BONUS_MOVES = 3;

  static inline PopupController* instance = nullptr;
  // Wins since the app started; paces interstitials. Survives scene loads.
  static inline std::int32_t winNumber = 0;

  eng::Ref<eng::GameObject> panelPopup;
  eng::Ref<eng::Text> txtTitleLose;
  eng::Ref<eng::RectTransform> imgStartGame;
  eng::Ref<eng::GameObject> objStartGame;
  eng::Ref<eng::Image> iconTarget;
  eng::Ref<eng::Text> txtCountTarget;
  eng::Ref<eng::Text> txtStartLevel;
  eng::Ref<eng::GameObject> panelPause;
  eng::Ref<eng::RectTransform> tgSound, tgMusic, btnHome;
  eng::Ref<eng::Image> imgBullet;
  eng::Ref<eng::GameObject> bulletTitle;
  eng::Ref<eng::RectTransform> warningPopup;
  eng::Ref<eng::GameObject> recommendFinger;
  float timeHidePopup = 0.65f;
  std::array<eng::Ref<UIPopupBase>, POPUP_COUNT> uIPopupBases{};

  bool isReplaySetting = false;
  bool isHomeSetting = false;
  bool forceGameOver = false;
  bool alreadyShowWarning = false;
  bool alreadyShowRecommend = false;
  // The current ShowPopup value; HELP in a new scene.
  std::int32_t showPopup = static_cast<std::int32_t>(ShowPopup::HELP);
  bool gameWin = false;
  bool openLoseAds = false;
  // Unscaled time at which the banner started play.
  float durationPlay = 0.0f;

  // The registry entry, or null for an empty slot or an index outside the registry.
  UIPopupBase* GetPopup(ShowPopup id) const;
  // The entry as T; null for an empty slot, and null with an error line when it holds another class.
  template <class T>
  T* GetPopup(ShowPopup id) const {
    UIPopupBase* base = GetPopup(id);
    if (!base) return nullptr;
    T* typed = dynamic_cast<T*>(base);
    if (!typed) eng::Log::Error("PopupController", "popup slot holds a popup of another class");
    return typed;
  }
  void DoShowPopup(std::int32_t id);
  void DoHidePopup(std::int32_t id);
  void CloseAllPopups();

  // What the back key does now (also run by Update when the key is pressed).
  void OnBackKey();
  void BtnPause();
  void BtnHome();
  void ShowSettingPopup();

  // The level banner, called in this order when the start-of-level pan has ended.
  void SetImageStart_Victory();
  void ShowStartGame();
  void ShowBulletTitle(std::int32_t ignored);
  void ShowWarningPopup();
  // Operations that callers may invoke and that do nothing.
  void ShowPopupBuyItem(std::int32_t) {}
  void SetTextModeGame() {}
  void SetCoin() {}
  void EffectLightVictory() {}
  // A random bubble item-data id, 1..7.
  static std::int32_t RandomID();

  // Moves added by the map's BonusMove booster so far (for the display and tests).
  std::int32_t mapBonusMovesApplied = 0;

 protected:
  void Awake() override { instance = this; }
  void Start() override;
  void Update() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 private:
  void BannerLeft();
  void ShowWinOrRate();
  void FireBonusBubble();
  void ContinueAfterHide();
  // Takes a move-bonus effect from the scene's pool, places it mid-screen and starts it towards the queue's
  // fake-bubble position; null without a pool. The caller gives it back to the pool.
  eng::GameObject* StartMoveBonusEffect();
  void ApplyMapBoosters(float d);
  void MovePauseButton(const eng::Ref<eng::RectTransform>& button, float x);
  eng::Routine PlayAfter(float seconds);
  eng::Routine WarningRoutine();

 public:
  // ---- End of the level (PopupEndLevel.cpp) ----
  // Seconds after the game-over check: the lose pose, then the lose flow (longer while bonus-move bubbles
  // that take moves are still in flight, MOVE_BONUS < 0).
  static constexpr float LOSE_POSE_AFTER = 0.5f;
  static constexpr float LOSE_AFTER = 2.0f;
  static constexpr float LOSE_AFTER_PENDING_MOVES = 3.0f;
  // Seconds between an interstitial request and the popup that follows it.
  static constexpr float AFTER_INTERSTITIAL = 0.35f;
  // Seconds from the end of the bonus bubbles to the win popup.
  static constexpr float WIN_POPUP_AFTER = 1.5f;
  // Seconds between two bonus bubbles (clock mode: per second left), and the tail after the last.
  static constexpr float BONUS_STEP = 0.05f;
  static constexpr float BONUS_STEP_CLOCK = 0.02f;
  static constexpr float BONUS_TAIL = 0.25f;
  static constexpr std::int32_t MIN_SCORE_PER_BALL = 50;
  // From this many bonus bubbles on, they share what the score lacks of the gold score.
  static constexpr std::int32_t SPREAD_GOLD_FROM = 10;
  static constexpr float BONUS_FORCE = 55.0f;
  static constexpr const char* BALL_WIN_LAYER = "BallWin";
  static constexpr std::int32_t CONTINUE_MOVES = 10;
  static constexpr float CONTINUE_MOVES_AFTER = 2.0f;
  static constexpr float CLOCK_CONTINUE_SECONDS = 20.0f;
  static constexpr float CLOCK_RESTART_AFTER = 1.0f;

  // The victory firework, shown when the victory starts.
  eng::Ref<eng::GameObject> fireworkWin;
  // The current victory: bonus bubbles to fire, the score of each, the launch point (the launcher's
  // position, world units) and the physics layer of the bubbles.
  std::int32_t timeTotal = 0;
  std::int32_t scorePerBall = MIN_SCORE_PER_BALL;
  eng::Vec2 bunlletPos{};
  std::int32_t ballLayer = -1;
  // A continue is running (from RewardOutOfMove until play resumes); a second reward meanwhile is ignored.
  bool continueRunning = false;

  // With forceGameOver, or with no moves left (NUMBER_SHOTS + MOVE_BONUS <= 0) while the level is in play
  // and a plain bubble is loaded, the level is lost: the play state becomes GameOver at once, the lose pose
  // follows after 0.5 s and the lose flow 2 s (3 s with MOVE_BONUS < 0; 2 s in Drop_The_Pigs) later.
  static void CheckGameOver(bool forceGameOver);
  // The victory sequence after UI::GameWin: the moves left fired as scoring bonus bubbles, then the win
  // popup (or the rate prompt), with an interstitial first on the wins that pacing gives one. Once per scene.
  void ShowVictory();
  // Opens the lose popup: at once when the rewarded continue can be offered (not used in this level and a
  // rewarded video is loaded), else after an interstitial request, 0.35 s later.
  void ShowLose();
  // The rewarded continue was earned: the lose popup closes and play resumes with 10 more moves (20 s in
  // the clock mode). Acts once per reward: a call while a continue is running does nothing.
  void RewardOutOfMove();
  // A handler that scene data may bind: play resumes with 5 moves and a Rainbow bullet.
  void Reward();
  // Updates the running average play duration ("timeplayduration", "durationavg") from durationPlay.
  // The event name is not used.
  void LogDuration(const std::string& eventName);
  // Whole seconds of unscaled time since play began (durationPlay), halves to the even neighbour.
  std::int32_t PlaySeconds() const;
  // The score of each of `timeTotal` bonus bubbles: 50, or from 10 bubbles on at least the share of what
  // `score` lacks of `gold`, rounded up.
  static std::int32_t ScorePerBall(std::int32_t timeTotal, std::int32_t gold, std::int32_t score);
  // Fires the bonus bubbles of the current victory; returns the seconds until the last has left plus a tail.
  float FireBonusBubbles();

  // The play state says the level is over (GameWin or GameOver) but nothing has started its end for this
  // long: the chain that leads there was broken (a missing object), and the end is started from here, with a
  // warning. Longer than any objective flight between the state and the win.
  static constexpr float END_STALL_SECONDS = 5.0f;
  // Seconds the current end has waited to start; the lose flow of the current GameOver has started.
  float endStalledFor = 0.0f;
  bool loseFlowStarted = false;
  // Run every frame: starts the end of a level whose play state is over when nothing else did.
  void WatchLevelEnd();

  // (added for the queue)
  // How many times the level's start and the few-moves warning were shown in this scene.
  std::int32_t startGameShown = 0;
  std::int32_t warningShown = 0;
};

}  // namespace game
