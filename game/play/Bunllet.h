#pragma once
// The launcher's single flying bubble: the loaded bubble's record and special kind, and the calls the grid
// makes while it resolves a landing. The flight, the trace and the reload belong to the launcher; this holds
// what the board relies on. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "game/foundation/ItemsData.h"
#include "game/grid/Vec2.h"

namespace game {

class Bunllet : public eng::Component {
 public:
  enum class Type : std::int32_t {
    Normal = 0,
    PowerPop = 1,
    SuperPop = 2,
    BlastPop = 3,
    ColorPop = 4,
    SplashPop = 5,
    Rainbow = 6,
    Fireball = 7,
    Crusher = 8,
    Hawk_Eye = 9,
    Shuriken = 10,
    Bomb_2 = 11,
    None = 12,
  };
  enum class State : std::int32_t { Stop = 0, Move = 1, Wait = 2 };

  Type type = Type::Normal;
  State state = State::Stop;
  // The record of the loaded bubble.
  ItemsData myData;
  // Impact shake of a landing: strength and seconds of the first half swing (designer values).
  float bunlletForce = 0.5f;
  float timeShake = 0.1f;
  // The current shot achieved something, and how many shots did.
  bool success = false;
  std::int32_t successCount = 0;

  // The impact shake of a landing at `cell`; the shake itself joins with the cell's shake.
  void Forces(Vec2 cell, eng::Vec2 lastDirect);
  // Marks the current shot as a success.
  void ShootSucces();
  // Stops when no moves are left or the bullet is not plain; otherwise the next reload joins with the
  // launcher's queue. Then the game-over check.
  void UpdateNewBubble();
};

}  // namespace game
