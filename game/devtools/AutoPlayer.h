#pragma once
// The developer's autoplayer (--autoplay): plays the level of the gameplay scene through the launcher's real
// input path, one press, two drags and a release per shot, in screen pixels, until the level ends; then it
// ends the run, so that the --dump snapshot holds the level's end (LevelEndRecorder).
//
// The rule for a shot: every aim the launcher allows (a sweep of angles) is traced with the bullet's own
// trace and landing snap; each landing cell is scored on the board as it stands: a same-colour group of three
// or more (with what would fall after it) beats anything else, and what the mode counts (creatures, the top
// row, the cells around the centre creature) weighs most; otherwise the bubble goes beside its own colour.
// When the next bubble would pop and the loaded one would not, it swaps first. Ties are broken by a source
// seeded from the run's seed, so --seed varies the play.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Vec.h"
#include "game/grid/Vec2.h"
#include "game/items/TypeItem.h"

namespace game {

class Gun;
class Map;

class AutoPlayer : public eng::Component {
 public:
  // One aim considered for a shot: its direction (from the launcher, screen and world axes alike), the cell it
  // lands in, and its score.
  struct Choice {
    eng::Vec2 direction{0, 1};
    Vec2 cell;
    float score = 0;
  };

  // The best aim for a bubble of `colour` on the grid as it stands, traced from the bullet's start; nullopt
  // when no aim lands in a cell.
  static std::optional<Choice> Choose(const Map& map, const Gun& gun, TypeItem colour, eng::Random& random);
  // The score of a bubble of `colour` landing in `cell` (higher is better).
  static float Score(const Map& map, Vec2 cell, TypeItem colour);

  // Shots fired and swaps made (for tests and logs).
  std::int32_t shots = 0;
  std::int32_t swaps = 0;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void PassTutorial();
  enum class Phase { Wait, Drag, Hold, Release, SwapUp };
  // The screen point in `direction` from the launcher that the launcher turns into that aim.
  eng::Vec2 AimPoint(const Gun& gun, eng::Vec2 direction) const;

  Phase phase_ = Phase::Wait;
  eng::Vec2 point_;
  eng::Random random_;
  float readySince_ = -1;
  bool swappedForThisShot_ = false;
  bool quitAsked_ = false;
};

}  // namespace game
