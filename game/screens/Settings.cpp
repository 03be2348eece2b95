/*
 * Reads and writes the player's numbers in eng::Prefs, bringing them into range as they are read.
 * Several setters store their argument unchanged, so the range is promised by the getters and not
 * by the store itself. Tick values are 64-bit and travel as decimal strings through GetTicks and
 * SetTicks; the other numbers are stored as ints.
 */
#include "game/screens/Settings.h"

#include <algorithm>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/grid/GameDefine.h"

namespace game {
namespace {

constexpr const char* MODULE = "settings";

// Writes the initial value on the first read, so a getter built on this can change the store.
std::int32_t GetOrCreate(const std::string& key, std::int32_t initial) {
  if (!eng::Prefs::HasKey(key)) eng::Prefs::SetInt(key, initial);
  return eng::Prefs::GetInt(key, initial);
}

// A stored number is outside input (an old build, a damaged or edited store): every reader brings it into
// its field's range before anyone computes with it.
std::int32_t Within(std::int32_t value, std::int32_t lo, std::int32_t hi) { return std::clamp(value, lo, hi); }

// Counters only grow, one step at a time; capped so far below the int range that no step can overflow.
std::int32_t Count(std::int32_t value) { return Within(value, 0, Settings::MAX_COUNT); }

}  // namespace

std::int32_t Settings::StoredStars(std::int32_t level) {
  // Level 12 reads "NumberStar12"; a missing key counts as 0 stars.
  return Within(eng::Prefs::GetInt("NumberStar" + std::to_string(level), 0), 0, MAX_STARS);
}

std::int32_t Settings::GetBestLevel() { return ReadInt("BestLevelFinish", 0, 0, GameDefine::MAX_LEVEL); }

// A stored 0 reads as 1 and a stored 5000 as 3000; the stored number itself is not corrected.
std::int32_t Settings::GetLevel() { return Within(GetOrCreate("level", 1), 1, GameDefine::MAX_LEVEL); }
void Settings::SetLevel(std::int32_t level) { eng::Prefs::SetInt("level", level); }
std::int32_t Settings::GetSound() { return Within(GetOrCreate("sound", 1), 0, 1); }
std::int32_t Settings::GetMusic() { return Within(GetOrCreate("music", 1), 0, 1); }
void Settings::SetSound(std::int32_t value) { eng::Prefs::SetInt("sound", value); }
void Settings::SetMusic(std::int32_t value) { eng::Prefs::SetInt("music", value); }

std::int32_t Settings::GetMaxLive() { return Within(eng::Prefs::GetInt("max_live", MAX_LIVES), 0, MAX_LIVES); }
std::int32_t Settings::GetLives() {
  const std::int32_t max = GetMaxLive();
  // The limit is the clamped maximum, so 5 stored lives read as 3 once "max_live" is 3.
  return Within(eng::Prefs::GetInt("current_live", max), 0, max);
}

void Settings::SetLives(std::int32_t lives) {
  eng::Prefs::SetInt("current_live", Within(lives, 0, GetMaxLive()));
}

bool Settings::GetUnLimitLive() { return eng::Prefs::GetInt("un_limit_live", 0) == 1; }
void Settings::SetUnLimitLive(std::int32_t value) { eng::Prefs::SetInt("un_limit_live", value); }
std::int64_t Settings::GetTimeUnLimitLive() {
  return std::clamp(GetTicks("time_un_limit_live"), -eng::DateTime::MaxValue, eng::DateTime::MaxValue);
}
void Settings::SetTimeUnLimitLive(std::int64_t ticks) { SetTicks("time_un_limit_live", ticks); }

std::int32_t Settings::GetStarChest() {
  // The setter does not clamp, so a stored 23 reads as 20 here.
  return std::clamp(eng::Prefs::GetInt("StarChest", 0), 0, STAR_CHEST_MAX);
}
void Settings::SetStarChest(std::int32_t value) { eng::Prefs::SetInt("StarChest", value); }
std::int32_t Settings::GetStarChestTotal() {
  // The lower bound is 1, so a stored 0 or negative size never reads as an empty chest.
  return Within(eng::Prefs::GetInt("StarChestTotal", STAR_CHEST_MAX), 1, STAR_CHEST_MAX);
}

std::int32_t Settings::GetValueSpin() { return Within(eng::Prefs::GetInt("Spin", 0), 0, SPIN_MAX); }
void Settings::SetValueSpin(std::int32_t value) { eng::Prefs::SetInt("Spin", std::clamp(value, 0, SPIN_MAX)); }

std::int32_t Settings::GetValueRate() { return Within(eng::Prefs::GetInt("RateGame", 0), 0, 1); }
void Settings::SetValueRate() { eng::Prefs::SetInt("RateGame", 1); }

std::int32_t Settings::GetCountLevelRate() { return Count(eng::Prefs::GetInt("CountLevelRate", 0)); }
void Settings::SetCountLevelRate(std::int32_t value) {
  // Counts on from the clamped value: at the cap it stores 1,000,000,001, which the next read
  // brings back to 1,000,000,000, so the number cannot creep upwards.
  eng::Prefs::SetInt("CountLevelRate", value == 1 ? GetCountLevelRate() + 1 : 0);
}

std::int32_t Settings::GetTimePlayForDuration() { return Count(GetOrCreate("timeplayduration", 0)); }
void Settings::SetTimePlayForDuration(std::int32_t value) { eng::Prefs::SetInt("timeplayduration", value); }
std::int32_t Settings::GetDuration_Avg() { return Count(GetOrCreate("durationavg", 0)); }
void Settings::SetDuration_Avg(std::int32_t value) { eng::Prefs::SetInt("durationavg", value); }

std::int64_t Settings::GetTicks(const char* key) {
  const std::string text = eng::Prefs::GetString(key, "0");
  // A missing key arrives as "0" and parses normally. Text that fails to parse stays in the store,
  // so each read of it warns again.
  if (auto ticks = eng::ParseInt64(text)) return *ticks;
  eng::Log::Warning(MODULE, std::string("stored \"") + key + "\" is not a tick count; read as unset");
  return 0;
}

void Settings::SetTicks(const char* key, std::int64_t ticks) { eng::Prefs::SetString(key, std::to_string(ticks)); }

std::int64_t Settings::GetStartTicks(const char* key, std::int64_t now) {
  const std::int64_t stored = GetTicks(key);
  // With `now` at 300, a stored 200 is returned as it is, while a stored 500 is replaced by 300.
  if (stored <= now) return stored;
  // The correction has to be stored: if it were only returned, each later read would give its own
  // newer `now`, and the wait would not begin to elapse until the clock passed the old stamp.
  SetTicks(key, now);
  return now;
}

// `lo` must not be greater than `hi`, as std::clamp requires.
std::int32_t Settings::ReadInt(const std::string& key, std::int32_t def, std::int32_t lo, std::int32_t hi) {
  return Within(eng::Prefs::GetInt(key, def), lo, hi);
}

std::int32_t Settings::GetCount(const std::string& key) { return Count(eng::Prefs::GetInt(key, 0)); }
// Clamps on writing too, so a negative value is stored as 0.
void Settings::SetCount(const std::string& key, std::int32_t value) { eng::Prefs::SetInt(key, Count(value)); }

void Settings::AddCount(const std::string& key, std::int32_t amount) {
  // Summed in 64 bits, so any amount is exact before the cap.
  const std::int64_t sum = static_cast<std::int64_t>(GetCount(key)) + amount;
  // A count of 1,000,000,000 plus 2,000,000,000 would not fit in 32 bits; here it is capped at
  // 1,000,000,000 before the cast. A negative amount stops at 0: 30 plus -50 stores 0, and the
  // caller is not told of the shortfall.
  SetCount(key, static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, MAX_COUNT)));
}

std::int32_t Settings::GetCoins() { return GetCount("Coins"); }
void Settings::AddCoins(std::int32_t amount) { AddCount("Coins", amount); }

}  // namespace game
