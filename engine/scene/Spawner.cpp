/*
 * Tracks spawned objects in one shared list of references, which is pruned of dead or dying ones
 * before it is added to, counted or emptied.
 */
#include "engine/scene/Spawner.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {
namespace {
std::vector<Ref<GameObject>>& Spawned() {
  static std::vector<Ref<GameObject>> s;
  return s;
}
void Prune() {
  auto& s = Spawned();
  s.erase(std::remove_if(s.begin(), s.end(), [](const Ref<GameObject>& r) { return !r || r.Get()->IsDestroying(); }), s.end());
}
}  // namespace

GameObject* Spawner::Spawn(std::string_view templateName, const TemplateArgs& args) {
  GameObject* o = Templates::Instantiate(templateName, args);
  if (o) {
    // Pruning here keeps the list from growing with objects that were destroyed elsewhere.
    Prune();
    Spawned().emplace_back(o);
  }
  return o;
}

int Spawner::DespawnAll() {
  // Objects already being destroyed are left out of the count.
  Prune();
  int n = 0;
  for (auto& r : Spawned())
    if (GameObject* o = r.Get()) {
      GameObject::Destroy(o);
      ++n;
    }
  Spawned().clear();
  return n;
}

int Spawner::LiveCount() {
  Prune();
  return static_cast<int>(Spawned().size());
}

}  // namespace eng
