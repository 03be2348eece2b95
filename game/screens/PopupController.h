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
  void ApplyMapBoosters(float d);
  void MovePauseButton(const eng::Ref<eng::RectTransform>& button, float x);
  eng::Routine PlayAfter(float seconds);
  eng::Routine WarningRoutine();

 public:
  // ---- End of the level (PopupEndLevel.cpp) ----
  // With forceGameOver, or with no moves left (NUMBER_SHOTS + MOVE_BONUS <= 0) while the level is in play,
  // the level is lost (GameState::state becomes GameOver); the lose flow joins with the popups.
  static void CheckGameOver(bool forceGameOver);
  // The victory sequence after UI::GameWin: the moves left fired as scoring bonus bubbles, then the win
  // popup (or the rate prompt). Once per scene.
  void ShowVictory();
  // Opens the lose popup, with the rewarded continue when one can be offered.
  void ShowLose();
  // The rewarded continue was earned: the lose popup closes and play resumes with extra moves.
  void RewardOutOfMove();
  // A handler that scene data may bind: play resumes with 5 moves and a Rainbow bullet.
  void Reward();
  // Updates the running average play duration ("timeplayduration", "durationavg") from durationPlay.
  // The event name is not used.
  void LogDuration(const std::string& eventName);

  // (added for the queue)
  // How many times the level's start and the few-moves warning were shown in this scene.
  std::int32_t startGameShown = 0;
  std::int32_t warningShown = 0;
};

}  // namespace game
