#pragma once
// The HUD of the gameplay scene, reached through `handleTop`: the level score, three star marks and the
// objective icon with its counter (the move counter is the launcher's; the HUD only hides it in the modes
// without moves). It receives every score of the level, flies the collected objective items (freed
// creatures, top-row markers, the freed centre creature) to the objective icon, stores the level's stars and
// triggers the win when the counter reaches its target.
//
// Objective items are counted twice: `currentTarget` when a flight starts (reaching the total stops play by
// setting the state GameWin) and `count` when it lands (reaching the total wins). World units for flights;
// seconds of scaled game time. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Routine;
class Text;
}  // namespace eng

namespace game {

class Item;

class HandleTop : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr float STAR_START_X = 5.5f;
  static constexpr float STAR_START_Y = 5.6f;
  static constexpr float STAR_STEP_SECONDS = 0.25f;
  static constexpr float COLLECT_SECONDS = 0.75f;
  static constexpr float FLIGHT_DELAY_SECONDS = 0.15f;
  // Moves left above this always give three stars at the win; each move left is worth WIN_MOVE_SCORE.
  static constexpr std::int32_t ALL_STARS_MOVES = 9;
  static constexpr std::int32_t WIN_MOVE_SCORE = 50;
  // The star chest grows only while it holds fewer stars than this.
  static constexpr std::int32_t STAR_CHEST_LIMIT = 20;

  static inline HandleTop* handleTop = nullptr;

  // The objective panel and the move counter's object (the launcher's; both hidden in Beat_The_Clock).
  eng::Ref<eng::GameObject> target;
  eng::Ref<eng::GameObject> numberShot;
  eng::Ref<eng::Image> iconTarget;
  eng::Ref<eng::RectTransform> tfIconTarget;
  eng::Ref<eng::Text> txtCountTarget;
  eng::Ref<eng::Text> txtScore;
  // Sprite names of the objective icon: [0] Drop_The_Pigs, [1] Free_The_Nestlings, [2] Piggy_Middle,
  // [3] Pop_The_Top (the creature each mode collects, as the levels draw it); objSwing is the icon of
  // Defeat_Grumbo.
  std::array<std::string, 4> iconTargetSprite{"dragon_small", "animal_air", "animal_air6", "wing"};
  std::string objSwing = "wing";
  eng::Ref<eng::RectTransform> star_1, star_2, star_3;
  // Sprite of the star that flies to a mark and rests on it, and of the star left on the mark 1 s later.
  std::string starEffect = "ui_star_full";
  std::string effectStar = "ui_star_full";

  std::int32_t score = 0;
  std::int32_t countStar = 0;
  bool bronze = false, silver = false, gold = false;
  std::int32_t totalTarget = 0;
  std::int32_t currentTarget = 0;
  std::int32_t count = 0;
  bool win = false;
  bool isCollecting = false;
  // Star effects started, and stars landed on their marks (for the display and tests).
  std::int32_t starEffectsStarted = 0;
  std::int32_t starsLanded = 0;

  // Sets the objective display by mode, resets the stars and the combo counter, shows a score of 0.
  void InitPanel();
  // Adds `value`, plus 2 x max(0, GameDefine::NUMBER_SUCCESS) when useNumberSuccess, then awards stars.
  void UpdateScore(std::int32_t value, bool useNumberSuccess);
  // Objective items counted when their flight starts; reaching the total sets the play state GameWin.
  void CountTarget(std::int32_t value);
  // Objective items counted when their flight lands; the first time the count reaches the total the level
  // is won (Win).
  void UpdateTarget(std::int32_t value);
  // Wins the level once: the stars stored, then UI::GameWin.
  void Win();
  // The score of one collected objective item: SILVER_SCORE / countTarget, 0 when the level has no objective.
  static std::int32_t ObjectiveItemScore();
  // Stars stored at a win with `moves` left and `score`, given the stars earned by score.
  static std::int32_t WinStars(std::int32_t moves, std::int32_t score, std::int32_t countStar);
  // Stores `stars` for `level` ("NumberStar" + level) when better than stored, growing the star chest by the
  // gain while it holds fewer than 20.
  static void StoreStars(std::int32_t level, std::int32_t stars);

  // Entry points of the objective items (each counts one at the start of its flight, and adds it to the
  // counter when the flight lands; an item with no graphic to fly lands at once).
  void FlyAnimal(eng::GameObject* animal, Item* item);
  void FlySwingTop(eng::GameObject* swing, float x, float y);
  void CollectDragonMiddle(Item* item);
  // The star that flies from the board's middle to a mark.
  void EffectStarCollect(eng::RectTransform* starRoot);
  // Flight time from `start` to `icon`: distance / 15 x 1.5 clamped to 0.75..1.5 s.
  static float FlightSeconds(eng::Vec3 start, eng::Vec3 icon);
  // World position of the objective icon (the board's top middle when the icon is missing).
  eng::Vec3 IconWorldPos() const;

  // Operations of the star progress bar that no flow of the game calls.
  float progressFill = 0.0f;
  float progressTarget = 0.0f;
  void HandleProgressStar(std::int32_t value);
  void RunProgressstar();
  void UpdateProgressStar() {}
  // Positions along the 232-unit bar of the first two star markers.
  static eng::Vec2 SetPosStar(std::int32_t goldScore, std::int32_t silverScore, std::int32_t bronzeScore);
  void CheckCurentTarget(std::int32_t value) { CountTarget(value); }
  static float GetS(float speed0, float currentG, float t) { return currentG / 2 * t * t + speed0 * t; }
  // The object shrinks to 0.3 (in-back) while it moves to the icon, both over 0.75 s; then a collect effect
  // at the icon, the object is destroyed and the counter sound plays. Counts nothing.
  void MoveCollect(eng::GameObject* obj);
  // A pooled AnimalAir6 object scales to 0.4 and an AnimalAir3 one to 0.5 over `time` seconds; any other
  // object is left alone.
  static void ScaleAnimalCollect(eng::GameObject* animal, float time);


 protected:
  void Awake() override { handleTop = this; }
  void Start() override { InitPanel(); }
  void OnDestroy() override {
    if (handleTop == this) handleTop = nullptr;
  }

 private:
  void EvaluateStars();
  void ShowCounter();
  void PlayIconAnimation();
  void CollectEffectAtIcon();
  eng::Routine Flight(eng::Ref<eng::GameObject> obj, eng::Vec3 start, float scale);
  eng::Routine StarFlight(eng::Ref<eng::GameObject> star, eng::Ref<eng::RectTransform> mark);
  eng::Routine MoveCollectRoutine(eng::Ref<eng::GameObject> obj);

  bool iconAnimating_ = false;
};

}  // namespace game
