#pragma once
// The grid scroller on the grid's root object (Map::move): scrolls the whole grid vertically, one row step
// at a time, so that the lowest occupied row stays near a fixed line above the launcher. At level start a
// grid that reaches below that line is shown from its top and the camera glides down to it (the opening
// pan); after every shot the grid tells the scroller how many rows to move. `mapY` and GameDefine::MAP_TOP
// always change together, so MAP_TOP - mapY stays where it was when the level was built.
//
// The first row scrolled up from the rest position, and the last one scrolled back down to it, measure 1.5
// row heights; every other step one row height (GameDefine::ROW_HEIGHT). Main thread only; the steps and
// the pan are routines and tweens hosted here.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Routine;
}  // namespace eng

namespace game {

class Map;

class MapMove : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr float FIRST_STEP_ROWS = 1.5f;
  // Seconds the top of the level is shown before the glide, and from the end of the opening to the banner.
  static constexpr float PAN_HOLD = 1.0f;
  static constexpr float BANNER_DELAY = 0.25f;

  // The playing field's bottom collider object, shown once the opening ends.
  eng::Ref<eng::GameObject> Bottom_Top_Clock;
  eng::Ref<Map> map;
  // World y of the grid object, in world units; 0 at level start and never changed in Piggy_Middle.
  float mapY = 0.0f;
  // Rows still to scroll: negative, the grid must move up; positive, it may move back down.
  std::int32_t spaceMove = 0;
  // Rows scrolled up so far, net; never below 0.
  std::int32_t moveCount = 0;
  // Bounds of one row step's duration, in seconds (designer values).
  float minDuration = 0.15f;
  float maxDuration = 0.35f;
  // Bounds of the opening glide's duration (seconds) and its speed (world units per second).
  float maxMoveTime = 1.0f;
  float minMoveTime = 0.5f;
  float maxSpeedMove = 30.0f;
  // The move counter's object, shown once the opening ends (not in Beat_The_Clock).
  eng::Ref<eng::GameObject> numberCounter;
  // A chain of row steps is running.
  bool movingMap = false;
  // The level's opening has ended.
  bool firstMoveDone = false;
  // The opening pan runs.
  bool panPending = false;

  // The level's opening, by GameManager::mode: modes 0-4 pan when spaceMove < 0, else end the opening at
  // once; mode 5 ends it at once; other modes do nothing.
  void CheckFirstMove();
  // Scrolls toward spaceMove == 0. Unless usePreDuration, the step takes
  // lerp(minDuration, maxDuration, 1 - clamp(|spaceMove| * 0.25, 0, 1)) seconds.
  void CheckMoveMap(bool usePreDuration, float duration);
  void MoveUp(float duration);
  void MoveDown(float duration);
  void SetEnableBottomColider();
  // The step duration CheckMoveMap would use now.
  float StepDuration() const;

 private:
  eng::Routine Pan();
  eng::Routine Step(float step, float duration);
  void FinishFirstMoves();
  eng::GameObject* CameraObject() const;
};

}  // namespace game
