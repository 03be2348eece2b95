// A step with nothing awake and nothing changed is spared. These tests play one small world through every
// kind of change the world offers, once sparing and once handing every step to Box2D, and ask for the very
// same poses, sleep states and events after every step.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace {

using eng::BodyDef;
using eng::BodyId;
using eng::BodyType;
using eng::PhysicsWorld;
using eng::ShapeDef;
using eng::Vec2;

struct Scene {
  PhysicsWorld world;
  BodyId ground, lower, upper, ball, trigger;
  std::vector<BodyId> cells;
  std::vector<BodyId> all;

  BodyId Make(BodyType type, Vec2 at, ShapeDef shape, bool awake = true, const char* layer = "Default") {
    BodyDef def;
    def.type = type;
    def.position = at;
    def.awake = awake;
    def.layer = layer;
    def.userId = all.size() + 1;
    BodyId id = world.CreateBody(def);
    world.AddShape(id, shape);
    all.push_back(id);
    return id;
  }

  Scene() {
    world.Layers().Add("Ghost");
    world.Layers().SetCollision("Ghost", "Default", false);
    ground = Make(BodyType::Static, {0, -1}, ShapeDef::Box({40, 1}));
    lower = Make(BodyType::Dynamic, {0, 0}, ShapeDef::Box({1, 1}));
    upper = Make(BodyType::Dynamic, {0, 1.05f}, ShapeDef::Box({1, 1}));
    ball = Make(BodyType::Dynamic, {5, 0}, ShapeDef::Circle(0.5f));
    // A row of sleeping kinematic cells above, as the grid holds them.
    for (int i = 0; i < 6; ++i) cells.push_back(Make(BodyType::Kinematic, {-3.0f + i, 6}, ShapeDef::Circle(0.4f), false));
    ShapeDef sensor = ShapeDef::Circle(0.6f);
    sensor.isTrigger = true;
    trigger = Make(BodyType::Kinematic, {12, 6}, sensor, false);
  }
};

// What a step leaves: every body's pose, velocity and sleep state to the bit, and the step's events.
std::string Describe(const Scene& s) {
  std::string out;
  char line[160];
  for (BodyId b : s.all) {
    if (!s.world.IsValid(b)) {
      out += "gone\n";
      continue;
    }
    const Vec2 p = s.world.GetPosition(b), v = s.world.GetVelocity(b);
    std::snprintf(line, sizeof line, "%a %a %a %a %a %d\n", p.x, p.y, s.world.GetAngle(b), v.x, v.y,
                  s.world.IsAwake(b) ? 1 : 0);
    out += line;
  }
  for (const eng::ContactEvent& e : s.world.Events())
    out += "event " + std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(e.a.userId) + " " +
           std::to_string(e.b.userId) + "\n";
  return out;
}

// The changes, by step: each kind of call the world has, made after the world has gone to sleep.
std::map<int, std::function<void(Scene&)>> Changes() {
  return {
      {200, [](Scene& s) { s.world.SetVelocity(s.cells[0], {0, -1}); }},
      {230, [](Scene& s) { s.world.SetVelocity(s.cells[0], {0, 0}); }},
      {260, [](Scene& s) { s.world.SetPosition(s.trigger, {-2, 6}); }},      // over a cell: enters
      {290, [](Scene& s) { s.world.SetPosition(s.trigger, {12, 6}); }},      // away again: exits
      {320, [](Scene& s) { s.world.SetAngle(s.cells[3], 45); }},
      {350, [](Scene& s) { s.world.ApplyImpulse(s.ball, {3, 0}); }},
      {520, [](Scene& s) { s.world.SetType(s.cells[3], BodyType::Dynamic); }},  // falls onto the stack
      {700, [](Scene& s) { s.world.Destroy(s.lower); }},
      {820, [](Scene& s) { s.world.SetLayer(s.ball, "Ghost"); }},
      {850, [](Scene& s) { s.world.ApplyForce(s.ball, {0, 50}); }},
      {900, [](Scene& s) { s.world.SetShapeEnabled(s.upper, 0, false); }},
      {930, [](Scene& s) { s.world.SetShapeEnabled(s.upper, 0, true); }},
      {960, [](Scene& s) { s.world.SetGravity({2, -9.81f}); }},
      {990, [](Scene& s) { s.world.SetAwake(s.upper, true); }},
      {1020, [](Scene& s) { s.world.SetEnabled(s.cells[1], false); }},
      {1050, [](Scene& s) { s.world.SetEnabled(s.cells[1], true); }},
      {1080, [](Scene& s) { s.world.Layers().SetCollision("Ghost", "Default", true); }},
      {1110, [](Scene& s) { s.world.SetGravityScale(s.upper, 0); }},
      {1140, [](Scene& s) { s.Make(BodyType::Dynamic, {-1, 8}, ShapeDef::Circle(0.3f)); }},
  };
}

std::vector<std::string> Play(bool spare, uint64_t* spared) {
  Scene s;
  s.world.SetSpareQuietSteps(spare);
  const auto changes = Changes();
  std::vector<std::string> trace;
  for (int step = 0; step < 1400; ++step) {
    if (auto it = changes.find(step); it != changes.end()) it->second(s);
    s.world.Advance(PhysicsWorld::FIXED_STEP);
    trace.push_back(Describe(s));
  }
  *spared = s.world.SparedSteps();
  return trace;
}

TEST(QuietSteps, SparingChangesNothingThroughEveryKindOfChange) {
  uint64_t spared = 0, unspared = 0;
  const std::vector<std::string> with = Play(true, &spared);
  const std::vector<std::string> without = Play(false, &unspared);
  ASSERT_EQ(with.size(), without.size());
  for (size_t i = 0; i < with.size(); ++i) ASSERT_EQ(with[i], without[i]) << "after step " << i;
  EXPECT_EQ(unspared, 0u);
  // The world sleeps between the changes, so a good share of the steps were spared.
  EXPECT_GT(spared, 200u);
}

TEST(QuietSteps, AChangeMadeByAListenerIsSteppedNext) {
  // Nothing here is ever awake: a sleeping cell moved into a sensor enters it, and the listener moves a second
  // sleeping cell in. That move is queued while the world is locked, and the step after it must still run.
  PhysicsWorld world;
  BodyDef still;
  still.type = BodyType::Kinematic;
  still.awake = false;
  auto make = [&](Vec2 at, bool trigger) {
    still.position = at;
    BodyId id = world.CreateBody(still);
    ShapeDef shape = ShapeDef::Circle(0.5f);
    shape.isTrigger = trigger;
    world.AddShape(id, shape);
    return id;
  };
  const BodyId sensor = make({0, 0}, true);
  const BodyId first = make({5, 0}, false);
  const BodyId second = make({-5, 0}, false);
  std::vector<BodyId> entered;
  world.AddListener([&](const eng::ContactEvent& e) {
    if (e.kind != eng::ContactKind::TriggerEnter) return;
    entered.push_back(e.Other(sensor).body);
    if (entered.size() == 1) world.SetPosition(second, {-0.5f, 0});
  });
  for (int i = 0; i < 20; ++i) world.Advance(PhysicsWorld::FIXED_STEP);
  const uint64_t sparedBefore = world.SparedSteps();
  EXPECT_GT(sparedBefore, 0u);
  world.SetPosition(first, {0.5f, 0});
  world.Advance(PhysicsWorld::FIXED_STEP);
  ASSERT_EQ(entered, std::vector<BodyId>{first});
  world.Advance(PhysicsWorld::FIXED_STEP);
  EXPECT_EQ(entered, (std::vector<BodyId>{first, second}));
  EXPECT_EQ(world.SparedSteps(), sparedBefore);
  // And then it is quiet again.
  world.Advance(PhysicsWorld::FIXED_STEP);
  EXPECT_EQ(world.SparedSteps(), sparedBefore + 1);
}

}  // namespace
