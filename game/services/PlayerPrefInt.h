#pragma once
// Plain stored settings with change detection, over the engine's key-value store. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace game {

class PlayerPrefInt {
 public:
  explicit PlayerPrefInt(std::string name) : name_(std::move(name)) {}
  // Called with the new value after a write that changed it.
  std::function<void(std::int32_t)> OnChanged;

  std::int32_t Value() const;
  void SetValue(std::int32_t value);
  bool BoolValue() const { return Value() != 0; }
  void SetBoolValue(bool value);

 private:
  std::string name_;
};

class PlayerPrefString {
 public:
  // Stores `defaultValue` when nothing is stored under `name` (an empty default stores nothing).
  PlayerPrefString(std::string name, const std::string& defaultValue);
  bool Exist() const;
  std::string Value() const;
  void SetValue(const std::string& value);
  void Clear();

 private:
  std::string name_;
};

}  // namespace game
