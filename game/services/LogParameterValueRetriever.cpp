/*
 * Keeps the level and mode that analytics reports in the key-value store. The accessors are
 * static, so the values can be written without an instance, while the virtual Level and Mode read
 * the same keys.
 */
#include "game/services/LogParameterValueRetriever.h"

#include "engine/core/KeyValueStore.h"

namespace game {

std::int32_t DummyLogParameterValueRetriever::UserPropertyLevel() { return eng::Prefs::GetInt("user_property_level", 0); }
void DummyLogParameterValueRetriever::SetUserPropertyLevel(std::int32_t level) {
  eng::Prefs::SetInt("user_property_level", level);
}
std::string DummyLogParameterValueRetriever::UserPropertyMode() { return eng::Prefs::GetString("user_property_mode", ""); }
void DummyLogParameterValueRetriever::SetUserPropertyMode(const std::string&) {
  eng::Prefs::SetString("user_property_mode", "classic");
}

}  // namespace game
