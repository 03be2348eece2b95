#pragma once
// The per-mode objective counters that a scene may carry instead of the HUD's own counter, numbered like
// GameManager's modes: swings freed at the top (UIMode0, UIMode3), a countdown clock (UIMode1), pigs dropped
// (UIMode2), creatures rescued with a flying pick-up (UIMode4) and the single centre creature (UIMode5). They
// win the level through UI::GameWin once, when their total is first reached, and the clock loses it through
// UI::GameLost. No shipped scene holds them; totals, durations and flight constants come from scene data.
// Seconds of scaled game time. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

namespace eng {
class GameObject;
class Image;
class Routine;
class Text;
}  // namespace eng

namespace game {

// Swings to free: the text reads min(collected, total) + "/6".
class UIMode0 : public eng::Component {
 public:
  eng::Ref<eng::GameObject> swingImage;
  std::int32_t totalSwings = 6;
  std::int32_t collectSwings = 0;
  eng::Ref<eng::Text> swingsText;
  // The icon's world position, taken when the counter starts.
  eng::Vec2 swingPos{};

  void AddOneSwing();
  void AddSwing(std::int32_t) {}
  void CheckState(std::int32_t) {}

 protected:
  void Start() override;

 private:
  void ShowText();
};

class UIMode3 : public UIMode0 {};

// The clock: `duration` seconds, counted once a second after a 5 s grace; running out loses the level unless
// it was won meanwhile.
class UIMode1 : public eng::Component {
 public:
  static constexpr float GRACE_SECONDS = 5.0f;
  eng::Ref<eng::GameObject> noticePanel;
  float duration = 60.0f;
  eng::Ref<eng::Image> clock;
  eng::Ref<eng::Text> txtTime;

  void StartTimeCounter();
  void SetActiveLock();
  // Whole seconds counted so far.
  std::int32_t Elapsed() const { return elapsed_; }

 protected:
  void Start() override;

 private:
  eng::Routine CountDown();
  std::int32_t elapsed_ = 0;
};

// Pigs to drop: the text reads the count.
class UIMode2 : public eng::Component {
 public:
  static constexpr float COLLECT_SECONDS = 1.0f;
  eng::Ref<eng::GameObject> pigImage;
  std::int32_t totalPig = 1;
  std::int32_t currentCollectPig = 0;
  eng::Ref<eng::Text> pigText;
  eng::Vec2 pigPos{};

  // Moves `obj` to the icon in 1 s, then counts it and destroys it.
  void MoveCollect(eng::GameObject* obj);
  void AddOnePig();

 protected:
  void Start() override;
  // The text after the count; "/1" for the single centre creature.
  virtual const char* Suffix() const { return ""; }

 private:
  void ShowText();
};

class UIMode5 : public UIMode2 {
 protected:
  const char* Suffix() const override { return "/1"; }
};

// Creatures to rescue: each flies to the icon on a ballistic arc and is counted on arrival.
class UIMode4 : public eng::Component {
 public:
  eng::Ref<eng::GameObject> animalImage;
  std::int32_t totalAnimal = 1;
  // Sent on their way, and arrived.
  std::int32_t collectAnimal = 0;
  std::int32_t currentCollectAnimal = 0;
  eng::Ref<eng::Text> animalText;
  eng::Vec2 animalPos{};
  // World units per second, the vertical acceleration (world units per second squared) and the shortest
  // flight in seconds.
  float speed = 10.0f;
  float G = -20.0f;
  float durationMin = 0.5f;

  void FlyAnimal(eng::GameObject* animal);
  void AddOneAnimal();
  void AddSwing() { ++collectAnimal; }
  void CheckState(std::int32_t) {}

  // The flight's duration and initial vertical speed from (x0, y0) to (x1, y1).
  struct Flight {
    float T, u;
  };
  Flight PlanFlight(eng::Vec2 from, eng::Vec2 to) const;
  // The vertical offset after t seconds at initial speed u under G.
  float GetS(float u, float t) const { return 0.5f * G * t * t + u * t; }

 protected:
  void Start() override;

 private:
  eng::Routine Fly(eng::Ref<eng::GameObject> animal, eng::Vec2 from, eng::Vec2 to);
  void ShowText();
};

}  // namespace game
