#include "game/screens/Settings.h"

#include <string>

#include "engine/core/KeyValueStore.h"

namespace game {
namespace {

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

}  // namespace game
