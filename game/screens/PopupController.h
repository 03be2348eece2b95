#pragma once
// The gameplay scene's popup controller, reached through `instance`. This holds what the grid scroller and
// the queue call: the level banner at the end of the opening and the few-moves warning. The banner here
// keeps its timing (in 0.45 s, held 1 s, out 0.35 s) and then starts play: the first reload after 0.5 s
// (1 s from level 16 on) and the play state Ingame 1.5 s later. The popups themselves, the tutorial and
// map-booster branches and the back key join with the screens' popup controller. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class PopupController : public eng::Component {
 public:
  static inline PopupController* instance = nullptr;

  static constexpr float BANNER_IN = 0.45f;
  static constexpr float BANNER_HOLD = 1.0f;
  static constexpr float BANNER_OUT = 0.35f;

  // Times the banner was shown and the warning asked for in this scene.
  std::int32_t startGameShown = 0;
  std::int32_t warningShown = 0;

  void SetImageStart_Victory();
  void ShowStartGame();
  void ShowWarningPopup();

 protected:
  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace game
