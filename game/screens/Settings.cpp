#include "game/screens/Settings.h"

#include <algorithm>
#include <string>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace game {
namespace {

constexpr const char* MODULE = "settings";

std::int32_t GetOrCreate(const std::string& key, std::int32_t initial) {
  if (!eng::Prefs::HasKey(key)) eng::Prefs::SetInt(key, initial);
  return eng::Prefs::GetInt(key, initial);
}

}  // namespace

std::int32_t Settings::GetLevel() { return GetOrCreate("level", 1); }
void Settings::SetLevel(std::int32_t level) { eng::Prefs::SetInt("level", level); }
std::int32_t Settings::GetSound() { return GetOrCreate("sound", 1); }
std::int32_t Settings::GetMusic() { return GetOrCreate("music", 1); }
void Settings::SetSound(std::int32_t value) { eng::Prefs::SetInt("sound", value); }
void Settings::SetMusic(std::int32_t value) { eng::Prefs::SetInt("music", value); }

std::int32_t Settings::GetMaxLive() { return std::min(eng::Prefs::GetInt("max_live", MAX_LIVES), MAX_LIVES); }
std::int32_t Settings::GetLives() { return eng::Prefs::GetInt("current_live", GetMaxLive()); }

void Settings::SetLives(std::int32_t lives) {
  // Two plain steps rather than std::clamp: a damaged "max_live" below 0 must not make the bounds cross.
  const std::int32_t max = GetMaxLive();
  if (lives < 0) lives = 0;
  if (lives > max) lives = max;
  eng::Prefs::SetInt("current_live", lives);
}

bool Settings::GetUnLimitLive() { return eng::Prefs::GetInt("un_limit_live", 0) == 1; }
void Settings::SetUnLimitLive(std::int32_t value) { eng::Prefs::SetInt("un_limit_live", value); }
std::int64_t Settings::GetTimeUnLimitLive() { return GetTicks("time_un_limit_live"); }
void Settings::SetTimeUnLimitLive(std::int64_t ticks) { SetTicks("time_un_limit_live", ticks); }

std::int32_t Settings::GetStarChest() {
  return std::clamp(eng::Prefs::GetInt("StarChest", 0), 0, STAR_CHEST_MAX);
}
void Settings::SetStarChest(std::int32_t value) { eng::Prefs::SetInt("StarChest", value); }
std::int32_t Settings::GetStarChestTotal() { return eng::Prefs::GetInt("StarChestTotal", STAR_CHEST_MAX); }

std::int32_t Settings::GetValueSpin() { return eng::Prefs::GetInt("Spin", 0); }
void Settings::SetValueSpin(std::int32_t value) { eng::Prefs::SetInt("Spin", std::clamp(value, 0, SPIN_MAX)); }

std::int32_t Settings::GetValueRate() { return eng::Prefs::GetInt("RateGame", 0); }
void Settings::SetValueRate() { eng::Prefs::SetInt("RateGame", 1); }

std::int32_t Settings::GetCountLevelRate() { return eng::Prefs::GetInt("CountLevelRate", 0); }
void Settings::SetCountLevelRate(std::int32_t value) {
  eng::Prefs::SetInt("CountLevelRate", value == 1 ? GetCountLevelRate() + 1 : 0);
}

std::int32_t Settings::GetTimePlayForDuration() { return GetOrCreate("timeplayduration", 0); }
void Settings::SetTimePlayForDuration(std::int32_t value) { eng::Prefs::SetInt("timeplayduration", value); }
std::int32_t Settings::GetDuration_Avg() { return GetOrCreate("durationavg", 0); }
void Settings::SetDuration_Avg(std::int32_t value) { eng::Prefs::SetInt("durationavg", value); }

std::int64_t Settings::GetTicks(const char* key) {
  const std::string text = eng::Prefs::GetString(key, "0");
  if (auto ticks = eng::ParseInt64(text)) return *ticks;
  eng::Log::Warning(MODULE, std::string("stored \"") + key + "\" is not a tick count; read as unset");
  return 0;
}

void Settings::SetTicks(const char* key, std::int64_t ticks) { eng::Prefs::SetString(key, std::to_string(ticks)); }

}  // namespace game
