#pragma once
// The gameplay scene's end-of-level entry, reached through `main`. Here: the win as the HUD triggers it (the
// play state GameWin and the top-row markers shrinking away); storing the level and the victory sequence join
// with the end-of-level flow. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class UI : public eng::Component {
 public:
  static inline UI* main = nullptr;
  // Wins the level once; later calls change nothing.
  void GameWin();
  std::int32_t winCalls = 0;

 protected:
  void Awake() override { main = this; }
  void OnDestroy() override {
    if (main == this) main = nullptr;
  }
};

}  // namespace game
