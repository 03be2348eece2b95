#pragma once
// Template objects made outside the per-scene pools (map decorations, one-off effects), with a
// way to return every one of them at once.
#include <string_view>

#include "engine/core/Templates.h"

namespace eng {

class GameObject;

class Spawner {
 public:
  // Instantiates the template (null, logged, when it is missing) and remembers it.
  static GameObject* Spawn(std::string_view templateName, const TemplateArgs& args = {});
  // Destroys every spawned object still alive; returns how many.
  static int DespawnAll();
  static int LiveCount();
};

}  // namespace eng
