#pragma once
// Where analytics reads the current level and mode for the ad events it makes. The kernel holds one
// (Kernel::ParameterValueRetriever); without a game-supplied one it is the dummy, which reads the user
// properties the level start stores.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

class ILogParameterValueRetriever {
 public:
  virtual ~ILogParameterValueRetriever() = default;
  virtual std::int32_t Level() const = 0;
  virtual std::string Mode() const = 0;
};

class DummyLogParameterValueRetriever : public ILogParameterValueRetriever {
 public:
  // The stored "user_property_level" (0 when none) and "user_property_mode" ("" when none).
  std::int32_t Level() const override { return UserPropertyLevel(); }
  std::string Mode() const override { return UserPropertyMode(); }

  static std::int32_t UserPropertyLevel();
  static void SetUserPropertyLevel(std::int32_t level);
  static std::string UserPropertyMode();
  // Always stores "classic", whatever is given: the game has one mode name.
  static void SetUserPropertyMode(const std::string& mode);
};

}  // namespace game
