#pragma once
// The popup controller of the gameplay scene, reached through `main`. This holds what the launcher relies
// on: the level goes into play once the grid's opening move is done, and the game-over check after each
// shot. The popups, the level banner and the back key join with the controller.
#include "engine/core/Component.h"

namespace game {

class Map;
class Bunllet;

class PopupController : public eng::Component {
 public:
  static inline PopupController* main = nullptr;
  Map* map = nullptr;
  Bunllet* bunllet = nullptr;

  // Ends the level as lost when no move is left (none in transit) and the launcher holds a plain bubble.
  void CheckGameOver(bool force);

 protected:
  void Awake() override { main = this; }
  void Update() override;
  void OnDestroy() override {
    if (main == this) main = nullptr;
  }
};

}  // namespace game
