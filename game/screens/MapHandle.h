#pragma once
// The level-select map's controller ("SelectMap"), reached through `mapHandle` while a map scene holds one.
// The map is a vertical scroll of chapter pages, ten level buttons to a page, 300 pages for levels 1 to 3000;
// only the pages up to two past the one holding the next unplayed level are built. The map scrolls to the
// current level, places the player's marker on its button and, after a won level, walks the marker to the
// next level and opens that level's popup. The map's popups are its own, one at a time, tracked by
// `showPopup`: the level popup with its booster chest, more lives, coins, free lives, settings, the privacy
// policy and the unlock-stage popup (MapPopups.cpp). The coin, free-lives and unlock-stage popups are driven
// by triggers of the map's animator `anim`.
//
// Only levels that have a level file can be reached: a level past the last level file stays locked, so the
// map never offers a button past the last level there is (LastLevel). A stored level past it is kept in the
// store and the map shows the player at the last level (ShownLevel).
//
// Canvas units; seconds of scaled time. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "engine/render/Rect.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Image;
class SkeletonAnimation;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace eng

namespace game {

class Chapter;
class LiveDisplay;
class ScrollRectBG;

class MapHandle : public eng::Component {
 public:
  enum class PopupShow {
    none = 0, popupLevel = 1, popupGold = 2, popupLive = 3, popupFreeLive = 4, popupCredit = 5, popupSetting = 6,
    popupQuest = 7, popupAchie = 8, unlockStage = 9, popupSpin = 10, dailygift = 11, giftBag = 12, giftBox = 13,
    policy = 14
  };

  // How many pages a map start builds for the stored best level c (read with default 1): e is the page that
  // holds level c + 1, f the pages built (two past e, at most 300) and B the pages the content height counts.
  struct PageCount {
    std::int32_t e = 0, f = 0, B = 0;
  };

  static constexpr std::int32_t maxChapter = 300;
  static constexpr std::int32_t levelPerChapter = 10;
  // Seconds before the marker jumps, and of its jump.
  static constexpr float WALK_DELAY = 0.75f;
  static constexpr float WALK_SECONDS = 0.75f;
  // Seconds of the marker's landing bounce when its skeleton has no "land" clip.
  static constexpr float LAND_SECONDS = 0.35f;
  static constexpr float FINGER_HINT_DELAY = 6.0f;
  static constexpr float EXIT_HINT_HOLD = 0.5f;
  static constexpr float EXIT_HINT_FADE = 1.0f;
  // Seconds of the animator-driven popups' close, and from a refill without coins to the coin popup.
  static constexpr float ANIMATED_HIDE_SECONDS = 0.5f;
  static constexpr float COIN_POPUP_DELAY = 0.5f;
  // The chest: when its gift shows, how high and how long it bounces, and when it settles open.
  static constexpr float GIFT_SHOW_DELAY = 0.75f;
  static constexpr float GIFT_BOUNCE_HEIGHT = 200.0f;
  static constexpr float GIFT_BOUNCE_SECONDS = 0.25f;
  static constexpr float CHEST_OPENED_DELAY = 1.7f;
  // The first level whose popup offers the chest, and the level where it opens without an ad.
  static constexpr std::int32_t CHEST_FIRST_LEVEL = 8;

  static inline MapHandle* mapHandle = nullptr;
  static inline std::int32_t bestLevelFinish = 0;

  // The chapter page templates, used in turn (eng::Spawner names).
  std::vector<std::string> chapterTemplates;
  std::vector<eng::Ref<Chapter>> chapters;
  std::vector<eng::Ref<eng::RectTransform>> rtChildContent;
  // Level-button icon sprites; [Level::LOCKED_ICON] is the locked one.
  std::vector<std::string> sIconLevel;
  eng::Ref<eng::ScrollRect> scrollRectMap;
  eng::Ref<eng::RectTransform> tfContent;
  // The map's background: its template (an eng::Spawner name; the instance carries BGFull), the scroller that
  // keeps it in step with the map, and the parent it is spawned under (the scroller's content).
  std::string bgFull;
  eng::Ref<ScrollRectBG> scrollRectBGScript;
  eng::Ref<eng::RectTransform> tfContentBG;
  // The player's marker and its offset from a level button's position.
  eng::Ref<eng::RectTransform> maker;
  eng::Vec2 makerOffset{-115, 10};
  // The name of the marker's current clip: "idle", "jump-up" or "land".
  std::string makerClip = "idle";
  // The level whose button the marker stands on (0 before it is placed).
  std::int32_t makerLevel = 0;

  // The backing of the top bar (lives, coins, menu): the map's content that scrolls under it is hidden.
  eng::Ref<eng::RectTransform> topBar;
  eng::Ref<eng::GameObject> panel;
  eng::Ref<eng::RectTransform> popupSelectLevel;
  eng::Ref<eng::Text> txtTileLevel;
  eng::Ref<eng::GameObject> star_1, star_2, star_3;
  eng::Ref<eng::RectTransform> tutFinger;
  // [0] at the chest, [1] at Play.
  std::vector<eng::Vec2> fingerPos{{-250, -60}, {120, -330}};
  float timeShowPopup = 0.5f;
  float timeHidePopup = 0.4f;
  eng::Ref<eng::Image> imgBackGame;

  eng::Ref<eng::Animator> anim;

  // The booster chest of the level popup; catObj shows when no chest is offered. chestAnimName: [0] waiting,
  // [1] opening, [2] opened. chestGifts: [0] shows the BonusSwap gift, [1] the BonusMove one.
  eng::Ref<eng::GameObject> chestObj, chestButton, adsIcon, catObj;
  eng::Ref<eng::SkeletonAnimation> chestAnim;
  std::array<std::string, 3> chestAnimName{"wait", "open", "opened"};
  std::vector<eng::Ref<eng::GameObject>> chestGifts;

  // The more-lives popup: the watch-ad button and its text, the lives and countdown texts, the map's lives
  // counter, and the template of the refill's hearts effect (an eng::Spawner name carrying LiveBonusCtr).
  eng::Ref<eng::RectTransform> popupMoreLives;
  eng::Ref<eng::Button> moreliveBtn;
  eng::Ref<eng::Text> moreLivetxt;
  eng::Ref<eng::Text> currentLiveNum;
  eng::Ref<eng::Text> currentTimeleft;
  eng::Ref<LiveDisplay> liveDisplay;
  std::string liveBonusEffect;

  // The slide-in settings popup and the privacy-policy popup.
  eng::Ref<eng::RectTransform> popupSettings;
  eng::Ref<eng::RectTransform> popupPolicy;

  // Level-popup extras the flow does not use: the mode's picture and description.
  eng::Ref<eng::Image> imgModeGame;
  std::vector<std::string> sModeGame;
  eng::Ref<eng::Text> txtDescription;

  PopupShow showPopup = PopupShow::none;
  bool hide = false;
  bool fromPopupPlay = false;
  bool exitGame = false;
  bool clicked = false;
  bool isChestOpenning = false;
  bool fromMoreLive = false;

  static PageCount PagesFor(std::int32_t storedBest);
  // The last level the map lets a player reach: the highest level, at most 3000, whose level file exists
  // (looked for once per run; ResetLastLevel looks again).
  static std::int32_t LastLevel();
  static void ResetLastLevel();
  // A level n is unlocked when n <= bestLevelFinish + 1 and n <= LastLevel().
  static bool IsUnlocked(std::int32_t level);
  // The level the map shows the player at: the stored level, or LastLevel() when the store names a level
  // past it (the store keeps its level).
  static std::int32_t ShownLevel();
  // Child index k of the start page that the scroll offset aims at for stored level L.
  static std::int32_t ScrollChild(std::int32_t level);
  // Where the map's content can be seen, in screen pixels: the scroll view below the top bar, inside the
  // safe area (and above the banner, where the view stands).
  eng::Rect ViewOnScreen() const;
  // The levels whose buttons lie wholly inside that view, in order, and whether the marker does.
  std::vector<std::int32_t> LevelsInView() const;
  bool MarkerInView() const;
  // The background instance spawned from `bgFull` (null before the map starts).
  eng::GameObject* Background() const;

  void DestroyMaker();
  // Opens the level popup of level n, or of LastLevel() when n has no level file.
  void ShowPopupSelectLevel(std::int32_t numberLevel);
  void HidePopupSelectLevel();
  void ButtonPlay();
  void ButtonBack();
  void QuitGame();
  // Whether the level popup of level n offers the booster chest.
  static bool ChestOffered(std::int32_t level);
  // The chest: behind an ad when one is loaded (except at CHEST_FIRST_LEVEL), then OpenBoostChest, which
  // gives one pre-level booster per popup opening.
  void OpenChest();
  void OpenBoostChest();
  // The more-lives popup: opened by Play without lives and by the lives counter; closing returns to the level
  // popup when Play opened it. Nothing opens while lives are full.
  void AddLive();
  void ExitPopupMoreLive();
  void WatchVideo();
  // Paid once per opening of the popup and not at all with full lives; without enough coins the popup gives
  // way to the coin popup, whose close comes back to the level popup (or to this popup when no level popup
  // led here).
  void ButtonBuyRefill();
  // The full lives refill: the hearts fly to the lives counter, then lives become the maximum and the
  // more-lives popup closes.
  virtual void Reward();
  void AddCoin();
  void ExitPopupCoin();
  void FreeLive();
  void ExitPopupFreeLive();
  void ButtonSetting();
  void HideSetting();
  // Closes the settings popup, then opens the privacy-policy popup.
  void OpenPolicyPopup();
  void ClosePolicyPopup();
  void ShowUnlockStage();
  void ButtonCloseUnlockStage();
  void SetImageModeGame(std::int32_t modeGame);
  void SetTextDescription(std::int32_t modeGame);

  // The scene's marker position for level n: its page index and button index.
  static std::int32_t PageOf(std::int32_t level) { return (level - 1) / levelPerChapter; }
  static std::int32_t ButtonOf(std::int32_t level) { return (level - 1) % levelPerChapter; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 public:
  void DeclareWiring(eng::Wiring& w) const override;

 private:
  void SpawnBackground();
  void BuildPages(std::int32_t f, std::int32_t B);
  void ScrollToStart();
  // Moves the content the least that brings the marker and the buttons it stands on or walks to into view.
  void KeepPlayerInView();
  void SetMarker();
  void HandleNext();
  void PlaceMarkerAt(std::int32_t level);
  void ReparentMarker(std::int32_t page);
  eng::RectTransform* Button(std::int32_t level) const;
  bool MarkerWalks() const;
  bool InView(const eng::RectTransform& rt) const;
  void ShowExitHint();
  void ShowChest(std::int32_t level);
  void HideGifts();
  void Trigger(const char* name);
  // A popup the map's animator shows: the open sound, the popup's state, the dark panel, then `trigger`.
  void ShowAnimatedPopup(PopupShow which, const char* trigger);
  // Slides out one of the slid popups (settings, policy) once per press and clears the map after it.
  void CloseSlidPopup(eng::Ref<eng::RectTransform> MapHandle::*popup);
  void SlideIn(eng::RectTransform* popup);
  void SlideOut(eng::RectTransform* popup, float seconds);
  void SetScrolling(bool on);
  void PlayMarker(const char* clip);
  float LandSeconds() const;

  eng::Ref<eng::GameObject> background_;
  std::int32_t builtPages_ = 0;
  std::int32_t markerPage_ = -1;
  bool refillPaid_ = false;
  // The refill's hearts (`missing` of them) fly to the counter; then lives become the maximum and the popup
  // closes.
  void FillLives(int missing);
  std::uint64_t fingerCall_ = 0;
  bool chestShown_ = false;
  // The level the level popup offers (its title's number); Play plays it.
  std::int32_t popupLevel_ = 0;
};

}  // namespace game
