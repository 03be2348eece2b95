#pragma once
// Watches the level of the gameplay scene and keeps what its end looked like, for the developer's snapshot
// (--dump) and the autoplayer: won or lost, the stars the win gave, the score, the moves left when the level
// was decided, the objective's count and total, and the music track playing. The end is taken when the level
// settles on its end popup (win or rate prompt for a win, the lose popup for a loss), after the victory
// sequence has scored the moves left.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

class LevelEndRecorder : public eng::Component {
 public:
  struct Record {
    bool ended = false;
    bool won = false;
    std::int32_t level = 0;
    std::int32_t stars = 0;
    std::int32_t score = 0;
    std::int32_t movesLeft = 0;
    std::int32_t objective = 0;
    std::int32_t objectiveTotal = 0;
    std::string music;
  };

  // The record of the last gameplay scene of the run (kept after the scene is gone); reset when a gameplay
  // scene starts.
  static const Record& Last() { return last_; }
  static void ClearLast() { last_ = {}; }
  // The JSON object of Last(), or null before any level started.
  static std::string LastJson();
  // The music track the audio player is playing ("" for none).
  static std::string PlayingMusic();

 protected:
  void Awake() override;
  void Update() override;

 private:
  static Record last_;
  static bool started_;
  bool decided_ = false;
  std::int32_t movesAtEnd_ = 0;
  std::int32_t starsAtWin_ = 0;
};

}  // namespace game
