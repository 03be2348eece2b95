#pragma once
// The launcher at the bottom of the gameplay scene, reached as MainObjControl::main->gun. Every frame it reads
// the single pointer (a touch, or mouse button 0) through its input gate and turns it into an aim, a swap of
// the loaded and next bubble, a tap on the free-booster area, or nothing; on release it has the character
// throw and then fires the bullet. It also draws the aim dots and the move counter.
//
// Split by topic: input, firing and the swap (Gun.cpp); the aim dots and the move counter (GunDots.cpp).
// Screen points are pixels with the origin at the bottom left (eng::Input); world points are the gameplay
// camera's. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "game/foundation/PoolItem.h"
#include "game/items/TypeItem.h"
#include "game/play/Bunllet.h"

namespace eng {
class GameObject;
class SceneCamera;
class SpriteRenderer;
class TextLabel;
}  // namespace eng

namespace game {

class SubPreloadBubble;

class Item;
class Map;
class MainCharCtr;
class PreloadBubble;

class Gun : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  enum class FirstTouchState : std::int32_t { In = 0, Up = 1, Down = 2, None = 3 };
  enum class DotType : std::int32_t {
    blue = 0, green = 1, red = 2, purple = 3, yellow = 4, blueLight = 5, greenLight = 6, redLight = 7,
    purpleLight = 8, yellowLight = 9, color = 10, colorLight = 11, huk = 12, hukLight = 13, destroy = 14,
    destroyLight = 15, special = 16, specialLight = 17, blue_1 = 18, purple_1 = 19
  };
  // The sprites of one dot kind (names): a plain colour's dots show the first, a special bullet's dots each
  // show one drawn at random.
  struct DotData {
    DotType type = DotType::blue;
    std::vector<std::string> listSprite;
  };
  // One aim dot: a pooled sprite, child of the launcher, at `distance` world units along the drawn path.
  struct Dot {
    eng::Ref<eng::GameObject> dot;
    eng::Ref<eng::SpriteRenderer> render;
    float distance = 0.0f;
    std::int32_t type = 0;
  };

  // Radius of the swap circle around `circle`, world units.
  static constexpr float SWITCH_RADIUS = 1.53f;
  // A touch in this many pixels below the top of the screen starts no aim.
  static constexpr float TOP_BAND_PIXELS = 200.0f;
  // Seconds that must pass after a shot before the next input is taken.
  static constexpr float SHOT_GAP = 0.5f;
  static constexpr float SWITCH_DURATION = 0.25f;
  static constexpr float SWITCH_ARC = 1.75f;
  // With three queued bubbles the bullet heads for the third bubble's slot: its path is shifted by this
  // offset (world units, the gap between the next and the third slot).
  static constexpr eng::Vec2 THIRD_SWAP_OFFSET{0.665f, -0.015f};
  static constexpr const char* BOOSTER_LAYER = "BoosterTrigger";

  // ---- Scene references and designer values ----
  PreloadBubble* preloadBubble = nullptr;
  Map* map = nullptr;
  Bunllet* bunllet = nullptr;
  MainCharCtr* mainCharCtr = nullptr;
  eng::SceneCamera* cam = nullptr;
  eng::Ref<eng::GameObject> bunletTranform;
  eng::Ref<eng::GameObject> preloadTranform;
  eng::Ref<eng::GameObject> circle;
  eng::Ref<eng::GameObject> switchRotate;
  // Largest angle between the aim and straight up (or straight down for the slingshot), degrees.
  float maxAnlge = 80.0f;
  // In Piggy_Middle, the grid rotation speed from which no aim may start.
  float maxRotate = 60.0f;
  // Lateral profile of the swap's arc over 0..1.
  eng::AnimationCurve ac = eng::AnimationCurve::FromPairs({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
  eng::Vec2 gunUIPosOffset{0.0f, 0.0f};
  // Aim dots: made in advance, spacing and speed along the path (world units, units per second).
  std::int32_t sizeDot = 24;
  // Sprite lists per dot kind; a kind without a list keeps the pooled dot's sprite, tinted for its kind.
  std::vector<DotData> dotData;
  float dotDistance = 0.55f;
  float speedDot = 1.6f;
  eng::Ref<eng::TextLabel> txtNumberShot;

  // ---- State ----
  eng::Vec2 step2;
  eng::Vec2 preloadLocalPos;
  eng::Vec2 firstPressPos;
  eng::Vec2 pressPos;
  eng::Vec2 gunPos;
  eng::Vec2 gunUIPos;
  eng::Vec2 circleUIPos;
  // Recomputes gunUIPos and circleUIPos through the camera (after the camera's view changed).
  void RefreshScreenAnchors();
  bool preTriggerBooster = false;
  eng::Vec2 direct{0.0f, 1.0f};
  // Set by the sidekick while a free booster flies into the launcher.
  bool isSwitchingBooster = false;
  FirstTouchState firstState = FirstTouchState::None;
  float lastShotTime = 0.0f;
  bool switching = false;
  std::vector<eng::Vec2> dotPath;
  std::vector<Dot> listDotDisable;
  std::vector<Dot> listDotActive;
  float timeWaitAddDot = 0.0f;
  eng::RoutineHandle WaitAddDot;
  eng::Color counterColor{1, 1, 1, 1};
  bool txtNumberShotBusy = false;
  bool coutRunning = false;
  eng::RoutineHandle countIE;

  bool GunInited() const { return gunInited_; }
  // After the grid has been built (the move counter reads the level's moves).
  int ExecutionOrder() const override { return 50; }

  // ---- Input and firing (Gun.cpp) ----
  void ResetDirector(bool isResetBunllet, bool isResetCharacter, bool keepAiming);
  void ResetFinishGame();
  void Switch();
  void Go();
  TypeItem GetNexttypeBubble() const;
  bool IsBoosterTriggerArea(eng::Vec2 pos) const;
  bool IsSwithchArea(eng::Vec2 pos) const;
  bool CheckSpeedRotate() const;
  void GetDirect();
  // Whether the input gate lets this frame's pointer through (the first five tests of the gate).
  bool InputOpen() const;

  // ---- Aim dots and move counter (GunDots.cpp) ----
  void SetDotPath(const std::vector<eng::Vec2>& listDotPath, TypeItem typeItem, Bunllet::Type type);
  Dot GetDot(TypeItem typeItem, Bunllet::Type type);
  void SetDotSprite(Dot& dot, TypeItem typeItem, Bunllet::Type bulletType);
  void SetSpriteAllDot();
  void HideAllAimingDots();
  void UpdateMove(std::int32_t value);
  void UpdateOutOfMoveBonus(std::int32_t value);
  void UpdateMoveWithEffect(Item* bubble, std::int32_t value);
  void UpdateMoveByTimePoison(Item* bubble, std::int32_t value, std::int32_t showValue);
  void BeforeAnimUpdateMove();
  void PreUpdateMove(std::int32_t value);
  void PreApplyMove(std::int32_t value);
  // The dot kind for a loaded bullet; `keep` is set when the dot keeps the sprite it shows.
  static DotType DotTypeFor(Bunllet::Type type, TypeItem colour, bool aimBooster, bool* keep = nullptr);
  static eng::Color DotColour(DotType type);
  // Total length of the drawn part of dotPath for a bullet kind, world units.
  float DrawnLength(Bunllet::Type type) const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // World point of a screen point, on the gameplay camera.
  eng::Vec2 ScreenToWorld(eng::Vec2 screen) const;
  eng::Vec2 WorldToScreen(eng::Vec2 world) const;
  void HandleInput();
  void HandleRelease(eng::Vec2 pointer);
  void Throw();
  void TutorialBranch();
  eng::Routine SwitchRoutine();
  void ExchangeContents();
  // Whether a swap now rotates the three queued bubbles (third bubble on, bullet and next bubble plain).
  bool SwapRotatesThree() const;
  // The three-queued rotation of plain data: bullet <- next <- third <- bullet.
  void RotateThreeContents(SubPreloadBubble& third);
  void CreateDotPool();
  eng::Routine AddDotRoutine(TypeItem typeItem, Bunllet::Type type);
  eng::Routine BlinkRoutine();
  eng::Routine PulseRoutine();
  // Places a dot at `distance` along the drawn path.
  eng::Vec2 PointAt(float distance, Bunllet::Type type) const;
  void PlaceDot(Dot& dot, Bunllet::Type type);
  void SetCounterColour(eng::Color colour);
  // A pooled token flies from `from` to the counter; on landing the counter pulses and shows the moves.
  void FlyToCounter(eng::Vec2 from, PoolItem kind, std::string text, bool positive);
  void ShowCounterLabel(const std::string& text, bool positive);
  void RefreshCounter();

  bool gunInited_ = false;
  eng::DelayHandle fire_;
  TypeItem aimColour_ = TypeItem::blue_1;
  Bunllet::Type aimType_ = Bunllet::Type::Normal;
};

}  // namespace game
