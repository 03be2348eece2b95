/*
 * GoogleTest constructs a new fixture object for each test, so every test deriving from
 * PhysicsTest starts with its own world. Circle and Box create the body first and then attach one
 * shape to the returned id. Run steps that world and gathers events, which OfKind can then narrow
 * down to one kind and one body.
 */
#pragma once
// Small builders shared by the physics tests: a fresh world and one-shape bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

class PhysicsTest : public ::testing::Test {
 protected:
  eng::BodyId Circle(eng::BodyType type, eng::Vec2 at, float radius, const std::string& tag = "",
                     bool trigger = false, const std::string& layer = "Default") {
    eng::BodyDef def;
    def.type = type;
    def.position = at;
    def.tag = tag;
    def.layer = layer;
    // Circle and Box share this counter, and it is incremented before use, so a test's first body
    // gets 101 and no two bodies made here share a userId.
    def.userId = ++lastUserId;
    eng::BodyId id = world.CreateBody(def);
    eng::ShapeDef shape = eng::ShapeDef::Circle(radius);
    shape.isTrigger = trigger;
    world.AddShape(id, shape);
    return id;
  }

  eng::BodyId Box(eng::BodyType type, eng::Vec2 at, eng::Vec2 size, const std::string& tag = "",
                  bool trigger = false, const std::string& layer = "Default") {
    eng::BodyDef def;
    def.type = type;
    def.position = at;
    def.tag = tag;
    def.layer = layer;
    def.userId = ++lastUserId;
    eng::BodyId id = world.CreateBody(def);
    eng::ShapeDef shape = eng::ShapeDef::Box(size);
    shape.isTrigger = trigger;
    world.AddShape(id, shape);
    return id;
  }

  // Runs `steps` fixed steps, one per call, and returns every event seen.
  std::vector<eng::ContactEvent> Run(int steps) {
    std::vector<eng::ContactEvent> all;
    for (int i = 0; i < steps; ++i) {
      world.Advance(eng::PhysicsWorld::FIXED_STEP);
      // Appending after each single-step call keeps the events in step order.
      all.insert(all.end(), world.Events().begin(), world.Events().end());
    }
    return all;
  }

  static std::vector<eng::ContactEvent> OfKind(const std::vector<eng::ContactEvent>& events, eng::ContactKind kind,
                                               eng::BodyId body) {
    std::vector<eng::ContactEvent> out;
    for (const auto& e : events) {
      if (e.kind == kind && e.Involves(body)) out.push_back(e);
    }
    // The result holds copies in their original order.
    return out;
  }

  eng::PhysicsWorld world;
  uint64_t lastUserId = 100;
};

}  // namespace physics_test
