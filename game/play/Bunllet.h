#pragma once
// The single bullet of the gameplay scene: the loaded bubble in the launcher character's hand. This holds
// what the queue and the grid scroller rely on: its kind and state, its data and graphics, the start point
// of the aim trace, and the content hand-over operations. Flight, trace and landing join with level play's
// bullet. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "game/foundation/ItemsData.h"
#include "game/grid/Vec2.h"

namespace eng {
class Body2D;
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace game {

class Gun;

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

  eng::Ref<Gun> gun;
  eng::Ref<eng::SpriteRenderer> render;
  // Trigger collider that pops colourless cells in flight; enabled once the level's opening has ended.
  eng::Ref<eng::Body2D> bunlletCol;
  // The aim-booster ring around the loaded bubble.
  eng::Ref<eng::GameObject> circleRotate;
  // The pooled special-kind graphic while the bullet holds a special kind.
  eng::Ref<eng::GameObject> chirld;
  ItemsData myData;
  State state = State::Stop;
  Type type = Type::Normal;
  // The aim booster is on for the rest of the level.
  bool checkTarget = false;
  // rootBunllet has been captured by the first reload of the level.
  bool isInitedRootPos = false;
  // World start point of every aim trace.
  eng::Vec2 rootBunllet{5.487f, -0.85f};

  // type = newType, optionally plays "booster_active", then Reset(). The pooled graphic of the kind is
  // attached by the caller that hands it over (the queue) in this build.
  void SetSpecialBunllet(Type newType, bool addChirld, bool playSound);
  // Plain data: myData = data, the special graphic goes back to the pool, type = Normal, sprite = data's.
  void SetSpriteData(const ItemsData& data);
  // Places the bullet at the launcher character's hand point.
  void Reset();
  // Returns a special graphic to the per-scene pool and clears it; nothing for a Normal bullet.
  void RemoveChirld();
  // Enables the trigger collider (the end of the level's opening).
  void EnableCollider();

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
