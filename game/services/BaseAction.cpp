/*
 * Gives the three typed events their initial handler, which prints the argument to the console.
 * The handlers are function-local statics, so they are ready even if an event is constructed
 * during static initialisation.
 */
#include "game/services/BaseAction.h"

#include <cstdio>
#include <string>

namespace game {
namespace {

void Executed(const std::string& argument) { std::printf("I just executed Event 6 with %s\n", argument.c_str()); }

// One shared do-nothing handler per class, made on first use.
const std::function<void(std::int32_t)>& IntNoop() {
  static const std::function<void(std::int32_t)> noop = [](std::int32_t v) { Executed(std::to_string(v)); };
  return noop;
}
const std::function<void(bool)>& BoolNoop() {
  static const std::function<void(bool)> noop = [](bool v) { Executed(v ? "True" : "False"); };
  return noop;
}
const std::function<void(std::int32_t)>& ShopNoop() {
  static const std::function<void(std::int32_t)> noop = [](std::int32_t v) { Executed(std::to_string(v)); };
  return noop;
}

}  // namespace

// += takes its handler by value, so each event stores its own copy, under id 1. Owners' handlers
// run after it, and Destroy removes it with the rest.
IntAction::IntAction() { Action += IntNoop(); }
BooleanAction::BooleanAction() { Action += BoolNoop(); }
ShopItemKeyAction::ShopItemKeyAction() { Action += ShopNoop(); }

}  // namespace game
