#pragma once
// The gameplay scene's end-of-level entry, reached through `main` (or Instant()): the win as the HUD, the
// clock and the mode screens report it (character, grid and launcher wrapped up, the stored level advanced,
// the victory sequence started 1 s later, 2 s when the grid was dropped), the loss by the clock, and three
// direct scene handlers that scene data may bind. Seconds of scaled game time. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace game {

class FaderControl;
class MainCharCtr;

class UI : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr float VICTORY_DELAY = 1.0f;
  // When the win dropped the grid's bubbles, the victory waits for them to fall.
  static constexpr float VICTORY_DELAY_DROPPED = 2.0f;

  static inline UI* main = nullptr;
  static UI* Instant() { return main; }

  // The scene's full-screen fader, for changes hidden behind a fade to black; the end-of-level flow does not
  // use it.
  eng::Ref<FaderControl> fader;
  // The launcher character; taken from the launcher when the scene did not set it.
  eng::Ref<MainCharCtr> charCtr;

  // The level's objective is complete. Wins the level once per scene: later calls change nothing (the
  // best level and the stored level advance once).
  void GameWin();
  // The clock ran out: the play state becomes GameOver.
  void GameLost();
  // Loads "SelectMap" directly, without the loading overlay.
  void BackSelectLevel();
  // The stored level one up (Continue) or one down (PreviousLevel), within 1..MAX_LEVEL, and the active
  // scene loaded again directly.
  void Continue();
  void PreviousLevel();

  // GameWin calls received in this scene, the ignored ones included.
  std::int32_t winCalls = 0;
  bool levelWon() const { return winCalls > 0; }

  // The level stored after winning `level`: clamp(level + 1, 1, MAX_LEVEL).
  static std::int32_t NextLevel(std::int32_t level);

 protected:
  void Awake() override { main = this; }
  void OnDestroy() override {
    if (main == this) main = nullptr;
  }

 private:
  MainCharCtr* Character();
  void ReloadWithLevel(std::int32_t level);
};

}  // namespace game
