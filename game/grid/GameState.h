#pragma once
// The play state, the state of the shot being resolved and the boss turn. A plain static holder, main thread
// only; values survive scene loads.
#include <cstdint>

namespace game {

class GameState {
 public:
  enum class State : std::int32_t { Home = 0, Ingame = 1, GameWin = 2, GameOver = 3, Pause = 4, Waiting = 5, Exit = 6 };
  enum class PlayerBossState : std::int32_t { playerShoot = 0, bossShoot = 1 };
  enum class StateIngame : std::int32_t { Free = 0, Runing = 1, Wait = 2 };

  // Whose turn it is in the boss mode; the launcher takes no input on bossShoot.
  static inline PlayerBossState playerBossSate = PlayerBossState::playerShoot;
  static inline State state = State::Home;
  // Wait from the landing of a shot until the grid closes it (Free).
  static inline StateIngame stateIngame = StateIngame::Free;
};

}  // namespace game
