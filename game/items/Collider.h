#pragma once
// The cell object's physics wrapper and its fall. In the grid the cell's body is kinematic and asleep on the
// physics layer "Ball" with one shape on (a circle for most cells, a box for the wide ice and stone blocks)
// and this component disabled. A released cell falls as a dynamic body on "ItemDrop" with a random push;
// touching the scoring bottom ("Bottom_1") destroys it with its sound and particle (a plain colour bubble
// scores 50), touching the other bottom ("Bottom_0") parks it silently. Contacts are ignored while the play
// state is Waiting and after the fall has ended.
//
// Lives on the cell's root object next to its Item; the eng::Body2D it drives is added on the same object
// when the component wakes. Main thread only.
#include <cstdint>
#include <map>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"

namespace eng {
class Body2D;
}

namespace game {

class Item;

class Collider : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr std::string_view LAYER_IN_GRID = "Ball";
  static constexpr std::string_view LAYER_FALLING = "ItemDrop";
  static constexpr std::string_view TAG_SCORING_BOTTOM = "Bottom_1";
  static constexpr std::string_view TAG_PARKING_BOTTOM = "Bottom_0";
  static constexpr std::int32_t BOTTOM_SCORE = 50;

  // Scale of the push at the start of a fall (a force, in newtons per unit of the random draw).
  float force = 10.0f;
  // The circle's radius and the box's size, in world units (one cell is 1 wide).
  float circleRadius = 0.5f;
  eng::Vec2 boxSize{1, 1};
  // Physics material of the circle, given by the cell.
  float bounce = 0.2f;
  float friction = 0.1f;
  bool circleEnabled = false;
  bool boxEnabled = false;
  // True while the body is dynamic (falling).
  bool dynamicBody = false;
  // The current fall has ended; further bottom contacts are ignored.
  bool isDisable = false;
  // Seconds of the swell of a plain bubble at the bottom, and of its shrink.
  float durationEffectOut = 0.05f;
  float durationEffectIn = 0.075f;
  // The body this wraps, created on Awake on the same object: it lives exactly as long as this component.
  eng::Body2D* rb = nullptr;

  // Asleep and kinematic on "Ball", both shapes and the component off, isDisable cleared. The pool calls it
  // on every hand-out.
  void Reset();
  // Enables the circle (true) or the box of boxSize (false) and the component; never disables a shape.
  void EnableCollider(bool isCircle);
  // True: the body wakes and becomes dynamic; false: asleep and kinematic.
  void SetActiveRigitbody(bool on);
  // Starts the fall; (x, y) does not steer it.
  void Drop(float x, float y);
  // Drop, and `time` seconds later DestroyBall unless this fall has ended meanwhile.
  void DropWithMaxTimeDestroy(float x, float y, float time);
  // Ends the fall as on the scoring bottom, by the cell's kind.
  void DestroyBall();
  // Falls started on this object; a timed end acts only on the fall it was set for.
  std::uint64_t fallNumber = 0;
  // The push of the last fall (for tests).
  eng::Vec2 lastPush{};

 protected:
  void Awake() override;
  void OnCollisionEnter2D(const eng::Contact2D& contact) override;

 private:
  Item* Owner() const;
  eng::Body2D* Body();
  void SetShapes(bool circle, bool box);
  eng::Routine SwellAndShrink();

  int circleShape_ = -1;
  // Box shapes by width (the wide blocks are 1, 2 or 3 cells wide).
  std::map<float, int> boxShapes_;
};

}  // namespace game
