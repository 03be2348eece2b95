/*
 * Reports the things components need but the scene lacks. CheckScene walks the objects and hands
 * each component to CheckComponent, which lets it declare its needs on a fresh Wiring; Name and
 * Tag look the target up, and Check records a gap for each need not met.
 */
#include "engine/core/Wiring.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {
namespace {

std::string ClassName(const Component& component) {
  // Through a reference to a polymorphic type, typeid names the actual derived class.
  const char* mangled = typeid(component).name();
  int status = 0;
  // The demangler returns a malloc'd buffer, so the pointer must release it with free, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Without namespaces: "game::Gun" reads "Gun".
  if (const std::size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace

std::string WiringGap::Text() const {
  return scene + ": " + component + " on '" + object + "': " + field + " " + detail;
}

Wiring::Wiring(std::string_view scene, const Component& component) : scene_(scene), component_(component) {}

void Wiring::Name(std::string_view objectName) {
  Check(objectName, GameObject::Find(objectName) != nullptr, "(object name) is missing");
}

void Wiring::Tag(std::string_view tag) {
  Check(tag, GameObject::FindWithTag(tag) != nullptr, "(tag) is on no active object");
}

void Wiring::Check(std::string_view field, bool ok, std::string_view detail) {
  // Leaves early so that names are only built for real gaps.
  if (ok) return;
  gaps_.push_back({scene_, ClassName(component_), component_.gameObject().Name(), std::string(field),
                   std::string(detail)});
}

std::vector<WiringGap> Wiring::CheckComponent(const Component& component, std::string_view scene) {
  Wiring wiring(scene, component);
  component.DeclareWiring(wiring);
  // A member is not moved on return by itself; without std::move the list would be copied.
  return std::move(wiring.gaps_);
}

std::vector<WiringGap> Wiring::CheckScene(std::string_view scene) {
  std::vector<WiringGap> gaps;
  World::ForEachObject([&](GameObject& object) {
    if (object.IsDestroying()) return;
    for (const std::unique_ptr<Component>& component : object.Components()) {
      std::vector<WiringGap> found = CheckComponent(*component, scene);
      gaps.insert(gaps.end(), found.begin(), found.end());
    }
  });
  return gaps;
}

}  // namespace eng
