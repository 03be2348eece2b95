#pragma once
// Templates (prefabs): factory functions registered by name that build an object tree.
// Designer values of a template live in data files under assets/, read by the factory.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Vec.h"

namespace eng {

class GameObject;

struct TemplateArgs {
  Vec3 position{};
  float rotation = 0;            // degrees about z
  GameObject* parent = nullptr;  // null: root of the active scene
  bool worldPositionStays = true;
};

class Templates {
 public:
  using Factory = std::function<GameObject*(const TemplateArgs&)>;
  static void Register(std::string name, Factory factory);
  static bool Has(std::string_view name);
  // Builds the named template; a missing one logs one error line and returns null.
  static GameObject* Instantiate(std::string_view name, const TemplateArgs& args = {});
  static void Clear();
};

}  // namespace eng
