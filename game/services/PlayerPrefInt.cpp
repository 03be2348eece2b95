/*
 * Wraps single keys of the key-value store as integer, flag and text settings. The objects hold
 * only the key name, so every read goes to the store.
 */
#include "game/services/PlayerPrefInt.h"

#include "engine/core/KeyValueStore.h"

namespace game {

std::int32_t PlayerPrefInt::Value() const { return eng::Prefs::GetInt(name_, 0); }

void PlayerPrefInt::SetValue(std::int32_t value) {
  // A missing key reads as 0, so setting 0 on a fresh key neither writes nor notifies.
  if (value == Value()) return;
  eng::Prefs::SetInt(name_, value);
  if (OnChanged) OnChanged(value);
}

// Compares as flags, not numbers: with 5 stored, setting true changes nothing and 5 stays.
void PlayerPrefInt::SetBoolValue(bool value) {
  if (value == BoolValue()) return;
  eng::Prefs::SetInt(name_, value ? 1 : 0);
  if (OnChanged) OnChanged(value ? 1 : 0);
}

PlayerPrefString::PlayerPrefString(std::string name, const std::string& defaultValue) : name_(std::move(name)) {
  if (!eng::Prefs::HasKey(name_) && !defaultValue.empty()) eng::Prefs::SetString(name_, defaultValue);
}

// A key that holds empty text counts as not existing.
bool PlayerPrefString::Exist() const { return eng::Prefs::HasKey(name_) && !Value().empty(); }
std::string PlayerPrefString::Value() const { return eng::Prefs::GetString(name_, ""); }

void PlayerPrefString::SetValue(const std::string& value) {
  if (value != Value()) eng::Prefs::SetString(name_, value);
}

void PlayerPrefString::Clear() { eng::Prefs::DeleteKey(name_); }

}  // namespace game
