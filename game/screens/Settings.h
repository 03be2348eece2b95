#pragma once
// The player's progress and options in the key-value store (eng::Prefs). Only the entries the board reads
// so far: the level being played and the sound and music switches.
#include <cstdint>

namespace game {

class Settings {
 public:
  // The level being played ("level"); stores 1 first when the key is missing.
  static std::int32_t GetLevel();
  static void SetLevel(std::int32_t level);
  // The switches "sound" and "music": 1 on, 0 off; each stores 1 first when its key is missing.
  static std::int32_t GetSound();
  static std::int32_t GetMusic();
  static void SetSound(std::int32_t value);
  static void SetMusic(std::int32_t value);
};

}  // namespace game
