#pragma once
// The markers of the clear-the-top objective (Pop_The_Top): a pooled "wing" object rests on every empty cell
// of the grid's top row. Freeing a top cell sends a copy of its marker to the HUD's objective counter (one
// counted); filling it again takes the marker away and one off the count. At the win the markers shrink
// away one column after another. The grid prepares the slots at level start and reports row-0 changes.
//
// Once the play state is GameWin (the last objective flight has started) a freed cell shows a marker but
// sends no copy, and a filled cell keeps its marker and the count: the level can then only end as won.
// Seconds of scaled game time; local positions in the grid's units. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

namespace eng {
class GameObject;
class Routine;
}  // namespace eng

namespace game {

class Map;

class SwingTop : public eng::Component {
 public:
  static constexpr float MARKER_SCALE = 1.05f;
  static constexpr int MARKER_ORDER = -2;
  static constexpr float SCALE_OUT_WAIT = 2.0f;

  // The grid whose top row is watched; set by the scene.
  Map* map = nullptr;
  // One marker per column of row 0, or null.
  std::vector<eng::Ref<eng::GameObject>> swingTop;
  std::int32_t col = 0;
  // Shrink time of one marker at the win, and the delay between two columns (scene data).
  float durationScale = 0.3f;
  float delayScale = 0.08f;
  // Parameters of the ballistic marker flight that no flow starts (scene data).
  float FScale = 0.7f;
  float targetScale[3] = {0.7f, 0.7f, 0.7f};
  float speed = 12.0f, GMin = -20.0f, Gmax = -12.0f, durationMin = 0.6f, durationScaleIn = 0.15f,
        durationScaleOne = 0.4f;

  // `c` empty slots.
  void Init(std::int32_t c);
  // A marker on every top-row column whose level code is 0.
  void InitTarget();
  void InitTarget(const Map& level);
  // Cell (0, c) was freed.
  void HitTop(std::int32_t c);
  // Cell (0, c) was filled.
  void InsertTop(std::int32_t c);
  // The win: markers on the columns still filled, then the shrink from column 0 on, 2 s later.
  void ScaleOutAll();
  // Markers resting on the top row now.
  std::int32_t MarkerCount() const;
  bool HasMarker(std::int32_t c) const;

  // The ballistic flight of a marker from `start` to `target` (world): it grows from 0 to targetScale over
  // durationScaleIn, then shrinks to 0.7 over durationScaleOne while x moves linearly and y follows a parabola
  // of a random gravity in [GMin, Gmax] that ends on the target after max(distance / speed, durationMin); on
  // arrival the objective counts one and the marker goes back to its pool. It draws over the interface on the
  // way. No flow of the game starts it.
  eng::Routine FlyTo(eng::Ref<eng::GameObject> marker, eng::Vec3 start, eng::Vec3 target);
  // Vertical travel after `t` seconds from a vertical speed `u` under gravity `g`: g / 2 t^2 + u t.
  static float GetS(float u, float g, float t) { return g / 2.0f * t * t + u * t; }
  // The flight time of FlyTo between two points.
  float FlightTime(eng::Vec3 start, eng::Vec3 target) const;

 private:
  void InstantSwing(std::int32_t c);
  eng::Routine ScaleOut();
  eng::Routine ShrinkOne(eng::Ref<eng::GameObject> marker);
};

}  // namespace game
