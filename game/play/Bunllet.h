#pragma once
// The single bullet of the gameplay scene: the loaded bubble in the launcher character's hand, the aim trace
// that says where a shot would go, the scripted flight along that trace and the hand-off of the landed bubble
// to the grid. Reached as MainObjControl::main->bunllet and Gun::bunllet. Main thread only.
//
// The operations are split by topic: the loaded bubble and the flight (Bunllet.cpp), the aim trace and the
// landing preview (BunlletTrace.cpp). World units: one cell is one unit wide; the side walls are at
// GameDefine::LEFT and RIGHT.
#include <cstdint>
#include <string_view>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "game/foundation/ItemsData.h"
#include "game/foundation/PoolItem.h"
#include "game/grid/Vec2.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace game {

class Map;
class Gun;

class Bunllet : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  enum class Type : std::int32_t {
    Normal = 0, PowerPop = 1, SuperPop = 2, BlastPop = 3, ColorPop = 4, SplashPop = 5, Rainbow = 6,
    Fireball = 7, Crusher = 8, Hawk_Eye = 9, Shuriken = 10, Bomb_2 = 11, None = 12
  };
  enum class State : std::int32_t { Stop = 0, Move = 1, Wait = 2 };
  // One row of the special-kind table: the pooled graphic shown on the bullet for that kind.
  struct bunlletInfor {
    std::string name;
    Type type = Type::Normal;
    PoolItem typeChirld = PoolItem::dot;
  };

  // Start of every trace until the first reload has captured the loaded bubble's position.
  static constexpr eng::Vec2 START_ROOT{5.487f, -0.85f};
  // A trace stops collecting points once its path holds this many; the end point is then added.
  static constexpr std::size_t MAX_PATH_POINTS = 12;
  static constexpr const char* MODULE = "Bunllet";

  // The bullet in use; null outside the gameplay scene.
  static inline Bunllet* main = nullptr;

  // ---- Scene references and designer values (set by the scene before it starts) ----
  Map* map = nullptr;
  Gun* gun = nullptr;
  // Flight speed, world units per second.
  float speed = 24.0f;
  // Push given to the cells around a landing and its deceleration (negative), units per second (squared).
  float bunlletForce = 0.35f;
  float G = -7.0f;
  // Trace step in free space, and the first step after a triangle-wall reflection, in world units.
  float unit = 0.2f;
  float unitTriangle = 0.3f;
  eng::Ref<eng::SpriteRenderer> render;
  eng::Ref<eng::GameObject> shadow;
  eng::Ref<eng::GameObject> shadowBomb_2;
  eng::Ref<eng::GameObject> circleRotate;
  // Flight trails: blue, green, purple, red, yellow, special. Any may be missing. Left empty by the scene,
  // the bullet makes its own when it wakes (particle trails from "Data/trails", BunlletTrail.cpp).
  std::vector<eng::Ref<eng::GameObject>> effectFireBubble;
  static constexpr std::string_view TRAILS_RESOURCE = "Data/trails";
  static constexpr std::size_t TRAIL_COUNT = 6;
  std::vector<bunlletInfor> listBunlletInfor;

  // ---- State ----
  ItemsData myData;
  Type type = Type::Normal;
  State state = State::Stop;
  eng::Vec2 rootBunllet = START_ROOT;
  bool isInitedRootPos = false;
  // The aim booster is on for the rest of the level.
  bool checkTarget = false;
  // Cell for which the current booster markers were built, and whether they still stand.
  Vec2 vtTarget;
  bool markersBuilt = false;
  std::int32_t numberShootSucsses = 0;
  // Counts every load of the bullet (a special kind or a bubble's data): a booster bar that remembers the
  // value of its own load can tell whether the loaded kind is still the one it put there.
  std::uint32_t loadSerial = 0;
  std::int32_t countShoot = 0;
  // Seconds of the landing push: -2 * bunlletForce / G.
  float timeShake = 0.0f;
  eng::Ref<eng::GameObject> chirld;
  std::map<Type, bunlletInfor> data;
  eng::RoutineHandle Run;

  // ---- The loaded bubble and the flight (Bunllet.cpp) ----
  // Builds `data` from the table; a kind the boosters or the rewards load without a row is reported once and
  // falls back to Normal when loaded. Returns the kinds that have no row.
  std::vector<Type> BuildTable();
  void SetSpecialBunllet(Type newType, bool addChirld, bool playSound);
  void SetSpriteData(const ItemsData& newData);
  // Places the bullet at the launcher character's hand point.
  void Reset();
  void RemoveChirld();
  void EnableDirect();
  void DisableDirect();
  void HideBunlletShadow();
  void HideBunlletShadowBomb_2();
  // Fires along `directBall` (any length): retraces, snaps the landing cell, spends the move, flies.
  void Go(eng::Vec2 directBall);
  void ShootSucces() { ++numberShootSucsses; }
  // Pushes the landed cell, or the cells around the landing cell when it is empty.
  void Forces(Vec2 cell, eng::Vec2 lastDirect);
  // End of every shot: reloads from the queue unless no move is left or a special kind is loaded.
  void UpdateNewBubble();
  void UpCount() { ++countShoot; }
  // Colourless cells pop on contact once the level's opening pan has finished.
  void EnableCollider() { colliderEnabled = true; }
  bool colliderEnabled = false;
  // The polyline of the last shot fired (start, reflections, landing or end point), world units.
  const std::vector<eng::Vec2>& FlightPath() const { return flightPath_; }
  // Whether the last shot fired had a landing cell, and which.
  bool FlightHasTarget() const { return flightHasTarget_; }
  Vec2 FlightCell() const { return flightCell_; }

  // ---- The aim trace (BunlletTrace.cpp) ----
  // Advances from `pos` along `unitDirect` until the trace stops, appending reflection points to `listPath`.
  // On return `pos` is the end point and `unitDirect` the final direction.
  void NextStep(eng::Vec2& pos, eng::Vec2& unitDirect, std::vector<eng::Vec2>& listPath) const;
  // Travel closer than 10 degrees to the horizontal leaves pointing 10 degrees above it, on the same side.
  static eng::Vec2 FixHorizontial(eng::Vec2 unitDirect);
  // The whole path from rootBunllet along `directBall`: start, reflections, end point.
  std::vector<eng::Vec2> TracePath(eng::Vec2 directBall, eng::Vec2* lastDirect = nullptr) const;
  // One aiming frame: traces, previews the landing when a preview applies, hands the path to the dots.
  void PreCheckTarget(eng::Vec2 directBall);
  // The last aiming frame's path.
  const std::vector<eng::Vec2>& AimPath() const { return aimPath_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::Routine Fly(std::vector<eng::Vec2> path, bool hasTarget, Vec2 cell, eng::Vec2 lastDirect, eng::Vec2 lastPos);
  void StopRun(Vec2 cell, eng::Vec2 lastDirect, bool isHaveTarget, eng::Vec2 lastPos);
  // Pops the colourless cells the flying bubble touches.
  void PopColorless();
  // Returns the special-kind graphic to its pool, whatever the kind.
  void RemoveChirldObject();
  void ShowWallEffect(eng::Vec2 point) const;
  // Index of the trail and wall effect of the loaded bubble: 0-4 by colour, 5 for special kinds, -1 for none.
  int EffectIndex() const;
  // Starts (or stops) the trail of the loaded bubble. A particle trail stops emitting and lets its particles
  // fade where they were left; any other trail object is shown or hidden.
  void SetTrail(bool on);
  // Fills effectFireBubble with particle trails, children of the bullet, when the scene gave none. False
  // (logged) when the trail data cannot be read: the bullet then flies without trails.
  bool BuildTrails();
  void PreviewLanding(eng::Vec2 endPoint);

  std::vector<eng::Vec2> aimPath_;
  std::vector<eng::Vec2> flightPath_;
  bool flightHasTarget_ = false;
  Vec2 flightCell_;
  std::vector<Type> reportedMissing_;
};

// Whether a bullet kind is one of the booster kinds that preview their hits (Rainbow, Crusher, Shuriken, Bomb_2).
bool IsPreviewKind(Bunllet::Type type);

}  // namespace game
