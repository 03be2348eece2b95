/*
 * Maps names to factory functions in one process-wide table, and builds objects by running the
 * named factory, then applying the parent and pose from the arguments.
 */
#include "engine/core/Templates.h"

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// The transparent std::less<> lets find take a string_view without building a std::string.
std::map<std::string, Templates::Factory, std::less<>>& Registry() {
  static std::map<std::string, Templates::Factory, std::less<>> r;
  return r;
}
}  // namespace

// A repeated name silently replaces the earlier factory.
void Templates::Register(std::string name, Factory factory) { Registry()[std::move(name)] = std::move(factory); }

bool Templates::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

GameObject* Templates::Instantiate(std::string_view name, const TemplateArgs& args) {
  auto it = Registry().find(name);
  // A name registered with an empty factory passes Has but still yields null here.
  if (it == Registry().end() || !it->second) {
    Log::Error("templates", "template not found: " + std::string(name));
    return nullptr;
  }
  GameObject* o = it->second(args);
  if (!o) {
    Log::Error("templates", "template '" + std::string(name) + "' built nothing");
    return nullptr;
  }
  if (args.parent && o->transform().Parent() != args.parent) o->transform().SetParent(args.parent, false);
  // With an unrotated, unscaled parent at x = 10, position x = 1 ends at world x = 11 here, but at
  // world x = 1 when worldPositionStays is set.
  if (args.parent && !args.worldPositionStays) {
    o->transform().SetLocalPosition(args.position);
    o->transform().SetLocalRotation(args.rotation);
  } else {
    o->transform().SetPosition(args.position);
    o->transform().SetRotation(args.rotation);
  }
  return o;
}

void Templates::Clear() { Registry().clear(); }

}  // namespace eng
