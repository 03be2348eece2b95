#pragma once
// The player's progress and options in the key-value store (eng::Prefs), under fixed key names. Every read
// goes to the store at the time of the call; nothing is cached. Keys owned by other features (stars, best
// level, coins, boosters, first-run flags, daily quests, ad stamps) are read and written by those features.
//
// A stored number is outside input: every getter returns it clamped to its field's range (below), so a
// damaged or edited store never reaches the game's arithmetic.
//
// Time stamps and durations are tick texts: the decimal text of a signed 64-bit count of 100-ns ticks of the
// local clock (eng::DateTime); "0" means unset. A stored text that is not a decimal integer reads as "0".
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/MapBoosterType.h"

namespace game {

class Settings {
 public:
  static constexpr std::int32_t MAX_LIVES = 5;
  static constexpr std::int32_t STAR_CHEST_MAX = 20;
  static constexpr std::int32_t SPIN_MAX = 1000;
  static constexpr std::int32_t MAX_STARS = 3;

  // Hand-offs from the level-select map to the next level; in memory only, for one app run.
  // The boosters won from the map's chest, applied in order and cleared when the level starts.
  static inline std::vector<MapBoosterType> currentMapBoosters;
  // Set when a level is left through the lose popup's Exit or the replay quit; the map clears it and
  // reopens the level's popup.
  static inline bool retryOnLose = false;

  // "level", the level to play next, read within 1..3000; stores 1 first when the key is missing. SetLevel
  // stores the value unchanged (callers clamp to 1..3000).
  static std::int32_t GetLevel();
  static void SetLevel(std::int32_t level);
  // The switches "sound" and "music": 1 on, 0 off (read within 0..1); each stores 1 first when its key is
  // missing.
  static std::int32_t GetSound();
  static std::int32_t GetMusic();
  static void SetSound(std::int32_t value);
  static void SetMusic(std::int32_t value);

  // "max_live" (default 5) within 0..5.
  static std::int32_t GetMaxLive();
  // "current_live" within 0..GetMaxLive(), default GetMaxLive() (not written by the read).
  static std::int32_t GetLives();
  // Stores lives clamped: below 0 becomes 0, above GetMaxLive() becomes the maximum.
  static void SetLives(std::int32_t lives);
  // "un_limit_live": on when the stored int equals 1.
  static bool GetUnLimitLive();
  static void SetUnLimitLive(std::int32_t value);
  // "time_un_limit_live": the unlimited-lives period in ticks, counted from "time_stamp"; 0 when unset; read
  // within plus or minus the clock's range, so adding an hour or a stamp to it cannot overflow.
  static std::int64_t GetTimeUnLimitLive();
  static void SetTimeUnLimitLive(std::int64_t ticks);

  // "StarChest", stars collected toward the chest, read clamped to 0..20; stored unclamped.
  static std::int32_t GetStarChest();
  static void SetStarChest(std::int32_t value);
  // "StarChestTotal", the size of the chest, within 1..20, default 20.
  static std::int32_t GetStarChestTotal();
  // "Spin", free spins; read and stored within 0..1000.
  static std::int32_t GetValueSpin();
  static void SetValueSpin(std::int32_t value);
  // "RateGame": 1 once the player answered the rate prompt (read within 0..1).
  static std::int32_t GetValueRate();
  static void SetValueRate();
  // "CountLevelRate", wins since the rate prompt last showed: 1 adds one to the stored count, any other
  // value resets it to 0. Read, like the two play counters below, within 0..1e9 so that counting on cannot
  // overflow.
  static std::int32_t GetCountLevelRate();
  static void SetCountLevelRate(std::int32_t value);
  // "timeplayduration" (level plays counted into the average) and "durationavg" (the running average of a
  // play's length in whole seconds); each stores 0 first when its key is missing.
  static std::int32_t GetTimePlayForDuration();
  static void SetTimePlayForDuration(std::int32_t value);
  static std::int32_t GetDuration_Avg();
  static void SetDuration_Avg(std::int32_t value);

  // "NumberStar<level>", the stars won on `level`, within 0..3.
  static std::int32_t StoredStars(std::int32_t level);
  // "BestLevelFinish", the highest level won, within 0..3000.
  static std::int32_t GetBestLevel();

  // A tick text key read as ticks: the default "0" when missing, 0 (with one warning) when the text is not a
  // decimal integer.
  static std::int64_t GetTicks(const char* key);
  static void SetTicks(const char* key, std::int64_t ticks);
  // A stored start of a wait (tick text) read against the clock's `now`. A start after `now` is left by a clock
  // set back since it was stored: it is stored as `now` and read so, so no wait counted from it outlasts its
  // own interval (a clock set forward keeps its effect). Unset (0) reads as 0.
  static std::int64_t GetStartTicks(const char* key, std::int64_t now);

  // The one bounded path for the stored numbers that other features own: every one of them is read here, so
  // a damaged or edited value (INT_MAX, INT_MIN, another type) never reaches their arithmetic.
  // Any stored whole number: `def` when missing or of another type, then within lo..hi.
  static std::int32_t ReadInt(const std::string& key, std::int32_t def, std::int32_t lo, std::int32_t hi);
  // Counts the game adds to (coins, booster counts, quest progress): read within 0..MAX_COUNT (a negative count
  // reads as none). AddCount stores the count plus `amount` within the same range, so no sum overflows.
  static constexpr std::int32_t MAX_COUNT = 1'000'000'000;
  static std::int32_t GetCount(const std::string& key);
  static void SetCount(const std::string& key, std::int32_t value);
  static void AddCount(const std::string& key, std::int32_t amount);
  // "Coins".
  static std::int32_t GetCoins();
  static void AddCoins(std::int32_t amount);
};

}  // namespace game
