#pragma once
// The popup controller of the gameplay scene. Here: the game-over check the grid runs after each shot.
namespace game {

class PopupController {
 public:
  // With forceGameOver, or with no moves left (NUMBER_SHOTS + MOVE_BONUS <= 0) while the level is in play,
  // the level is lost (GameState::state becomes GameOver).
  static void CheckGameOver(bool forceGameOver);
};

}  // namespace game
