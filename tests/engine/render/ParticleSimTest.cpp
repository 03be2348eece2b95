/*
 * Steps particle systems by fixed time steps and checks how many particles live, where they are
 * and how they look. Play starts timed emission, Update ages and moves particles and tells the
 * system where its emitter is, and Emit adds particles at once without Play. Count, Particles,
 * IsEmitting and IsDone then expose the state. Most definitions start from Shot, whose equal
 * minimum and maximum values take chance out of lifetime and speed, so that exact results can be
 * expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ParticleSim.h"

namespace {

using eng::Color;
using eng::ParticleSim;
using eng::ParticleStopMode;
using eng::ParticleSystemDef;
using eng::Vec2;

// A one-shot def with no continuous emission: only bursts and Emit make particles.
ParticleSystemDef Shot(float lifetime = 1, float speed = 0) {
  ParticleSystemDef d;
  d.duration = 1;
  d.looping = false;
  d.emissionRate = 0;
  d.startLifetimeMin = d.startLifetimeMax = lifetime;
  d.startSpeedMin = d.startSpeedMax = speed;
  return d;
}

// Keeps the emitter at one place for the whole run, the origin unless told otherwise.
void Advance(ParticleSim& sim, int frames, float dt, Vec2 at = {}) {
  for (int i = 0; i < frames; ++i) sim.Update(dt, at);
}

struct BurstCase {
  const char* name;
  std::vector<eng::ParticleBurst> bursts;
  int maxParticles;
  std::vector<int> countAfterEachTenth;  // count after each 0.1 s update
};

TEST(ParticleSim, BurstsFireOnceAtTheirTime) {
  const BurstCase cases[] = {
      {"at start", {{0, 12}}, 100, {12, 12, 12}},
      {"later burst", {{0, 4}, {0.25f, 6}}, 100, {4, 4, 10, 10}},
      {"past the duration never fires", {{0, 2}, {1.5f, 9}}, 100, {2, 2}},
      {"capped by max particles", {{0, 12}}, 5, {5, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A lifetime of 5 s outlasts the longest run of 2.4 s, so no particle expires and the count
    // shows emission alone.
    ParticleSystemDef d = Shot(5);
    d.bursts = c.bursts;
    d.maxParticles = c.maxParticles;
    ParticleSim sim(d);
    sim.Play();
    for (int expected : c.countAfterEachTenth) {
      sim.Update(0.1f, {});
      EXPECT_EQ(sim.Count(), expected);
    }
    Advance(sim, 20, 0.1f);  // well past the duration: nothing more
    EXPECT_EQ(sim.Count(), c.countAfterEachTenth.back());
  }
}

TEST(ParticleSim, LoopingBurstsRefireEveryCycle) {
  // Particles live 10 s, so the bursts add up: 3 cycles of 3 make 9.
  ParticleSystemDef d = Shot(10);
  d.looping = true;
  d.duration = 0.5f;
  d.bursts = {{0, 3}};
  ParticleSim sim(d);
  sim.Play();
  Advance(sim, 11, 0.1f);  // cycles start at 0, 0.5 and 1.0
  EXPECT_EQ(sim.Count(), 9);
  EXPECT_TRUE(sim.IsEmitting());
}

TEST(ParticleSim, EmissionRateSpreadsOverTime) {
  ParticleSystemDef d = Shot(10);
  d.emissionRate = 10;
  d.duration = 2;
  ParticleSim sim(d);
  sim.Play();
  sim.Update(0.25f, {});
  EXPECT_EQ(sim.Count(), 2);  // 2.5 owed, half a particle carried
  // Reaches 1 s in total. The carried halves are paid out, giving exactly 10 instead of the 8 that
  // rounding down each step would leave.
  Advance(sim, 3, 0.25f);
  EXPECT_EQ(sim.Count(), 10);
  // These steps run to 3 s, but emission ends at 2 s, so 2 * 10 = 20 particles appear, not 30.
  Advance(sim, 8, 0.25f);  // stops at the 2 s duration
  EXPECT_EQ(sim.Count(), 20);
  EXPECT_FALSE(sim.IsEmitting());
}

TEST(ParticleSim, ParticlesExpireAtTheirLifetime) {
  ParticleSystemDef d = Shot();
  d.startLifetimeMin = 0.5f;
  d.startLifetimeMax = 1.5f;
  ParticleSim sim(d);
  // Emit works on a system that was never played.
  sim.Emit(50);
  EXPECT_EQ(sim.Count(), 50);
  Advance(sim, 4, 0.1f);
  EXPECT_EQ(sim.Count(), 50);  // nobody dies before the shortest lifetime
  // At 1 s, halfway through the lifetime range, some of the 50 random lifetimes have run out and
  // others have not.
  Advance(sim, 6, 0.1f);
  EXPECT_GT(sim.Count(), 0);
  EXPECT_LT(sim.Count(), 50);
  // At 1.6 s even the longest lifetime of 1.5 s is over.
  Advance(sim, 6, 0.1f);
  EXPECT_EQ(sim.Count(), 0);
  EXPECT_TRUE(sim.Particles().empty());
}

TEST(ParticleSim, DoneOnlyWhenEmissionEndedAndParticlesGone) {
  ParticleSystemDef d = Shot(0.5f);
  d.bursts = {{0, 3}};
  ParticleSim sim(d);
  EXPECT_TRUE(sim.IsDone());  // never played
  sim.Play();
  EXPECT_FALSE(sim.IsDone());
  Advance(sim, 9, 0.1f);  // duration over at 1.0 s; particles died at 0.5 s
  // No particles are left, but the 1 s duration has not ended, and a later burst could still fall
  // within it.
  EXPECT_FALSE(sim.IsDone());
  sim.Update(0.1f, {});
  EXPECT_FALSE(sim.IsEmitting());
  EXPECT_TRUE(sim.IsDone());
  sim.Play();  // plays again from the start
  sim.Update(0.1f, {});
  EXPECT_EQ(sim.Count(), 3);
}

TEST(ParticleSim, StopModes) {
  // A lifetime equal to the 1 s cycle means that each burst has gone when the next arrives, so 4
  // particles are alive after three cycles.
  ParticleSystemDef d = Shot(1);
  d.looping = true;
  d.bursts = {{0, 4}};
  ParticleSim stopping(d);
  ParticleSim clearing(d);
  for (ParticleSim* s : {&stopping, &clearing}) {
    s->Play();
    Advance(*s, 30, 0.1f);
    EXPECT_FALSE(s->IsDone());  // looping: never ends by itself
  }
  stopping.Stop(ParticleStopMode::StopEmitting);
  clearing.Stop(ParticleStopMode::Clear);
  EXPECT_TRUE(clearing.IsDone());
  EXPECT_TRUE(clearing.Particles().empty());
  EXPECT_FALSE(stopping.IsDone());
  EXPECT_EQ(stopping.Count(), 4);
  // Stopping emission leaves the live particles to age out, and one more second outlasts them.
  // With emission still on, a new burst would keep the system from being done.
  Advance(stopping, 10, 0.1f);
  EXPECT_TRUE(stopping.IsDone());
}

TEST(ParticleSim, ChildrenFollowTheParentAndKeepItAlive) {
  ParticleSystemDef parentDef = Shot(0.2f);
  parentDef.bursts = {{0, 1}};
  ParticleSim parent(parentDef);
  ParticleSystemDef childDef = Shot(3);
  childDef.bursts = {{0, 2}};
  ParticleSim& child = parent.AddChild(childDef);
  parent.Play();
  // Only the parent is played and updated; the child is driven through it. At 1.5 s the parent's
  // particle, with its 0.2 s life, is gone, while the child's two live for 3 s.
  Advance(parent, 15, 0.1f);
  EXPECT_EQ(parent.Count(), 0);
  EXPECT_EQ(child.Count(), 2);
  EXPECT_FALSE(parent.IsDone());
  // The second argument says whether children are stopped too. Without them the child's particles
  // remain, and so the parent is not done.
  parent.Stop(ParticleStopMode::Clear, false);
  EXPECT_FALSE(parent.IsDone());
  parent.Stop(ParticleStopMode::Clear, true);
  EXPECT_TRUE(parent.IsDone());
}

TEST(ParticleSim, GravityAndDragShapeTheMotion) {
  ParticleSystemDef d = Shot(10);
  d.gravity = {0, -10};
  ParticleSim falling(d);
  falling.Emit(1);
  // Velocity is updated before position, so the fall is 10 * 0.01 * 55 = 5.5 units, slightly more
  // than the 5 of exact motion.
  Advance(falling, 10, 0.1f);
  // Semi-implicit Euler: y = -g dt^2 (1 + 2 + ... + 10)
  EXPECT_NEAR(falling.Particles()[0].position.y, -5.5f, 1e-4f);
  EXPECT_NEAR(falling.Particles()[0].position.x, 0, 1e-6f);

  d.drag = 2;
  ParticleSim dragged(d);
  dragged.Emit(1);
  Advance(dragged, 10, 0.1f);
  EXPECT_LT(dragged.Particles()[0].position.y, 0);
  // Drag must take away more than half of the undragged fall without reversing it.
  EXPECT_GT(dragged.Particles()[0].position.y, -5.5f * 0.5f);
}

TEST(ParticleSim, SameSeedSameParticles) {
  ParticleSystemDef d = Shot(2, 3);
  d.startSpeedMin = 1;
  d.startSizeMin = 0.1f;
  d.startSizeMax = 0.4f;
  d.emissionRate = 30;
  d.shape = eng::EmitterShape::Circle;
  d.seed = 1234;
  // Plays a fresh system for 20 frames with a moving emitter and lists each live particle's
  // position and size in order.
  auto record = [](const ParticleSystemDef& def) {
    ParticleSim sim(def);
    sim.Play();
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
      sim.Update(1.0f / 60.0f, {static_cast<float>(i) * 0.1f, 0});
      for (const auto& p : sim.Particles()) {
        out.insert(out.end(), {p.position.x, p.position.y, p.size});
      }
    }
    return out;
  };
  std::vector<float> first = record(d);
  EXPECT_FALSE(first.empty());
  // Compared exactly, without tolerance: one seed must give the same random draws in the same
  // order. Drawing an extra number for one particle would shift those after it, though equally in
  // both runs.
  EXPECT_EQ(first, record(d));
  d.seed = 99;
  EXPECT_NE(first, record(d));
}

TEST(ParticleSim, EmitterShapes) {
  {
    SCOPED_TRACE("cone of zero angle and width emits along its axis");
    ParticleSystemDef d = Shot(5, 2);
    d.shape = eng::EmitterShape::Cone;
    d.coneAngle = 0;
    d.shapeRadius = 0;
    // The direction's length must not affect the speed: 2 units/s for 0.5 s gives x = 1, whereas
    // an unnormalised (3, 0) would give 3.
    d.direction = {3, 0};
    ParticleSim sim(d);
    sim.Emit(10);
    sim.Update(0.5f, {});
    for (const auto& p : sim.Particles()) {
      EXPECT_NEAR(p.position.x, 1, 1e-5f);
      EXPECT_NEAR(p.position.y, 0, 1e-5f);
    }
  }
  {
    SCOPED_TRACE("cone spreads within its angle");
    ParticleSystemDef d = Shot(5, 1);
    d.shape = eng::EmitterShape::Cone;
    d.coneAngle = 30;
    d.shapeRadius = 0;
    ParticleSim sim(d);
    sim.Emit(200);
    sim.Update(1, {});
    for (const auto& p : sim.Particles()) {
      // With x passed first, the angle is measured from straight up, the cone's axis when no
      // direction is set.
      float off = std::atan2(p.position.x, p.position.y) * 180.0f / 3.14159265f;
      EXPECT_LE(std::abs(off), 30.001f);
    }
  }
  {
    SCOPED_TRACE("circle emits inside its radius, point at the emitter");
    ParticleSystemDef d = Shot(5, 0);
    d.shape = eng::EmitterShape::Circle;
    d.shapeRadius = 2;
    ParticleSim circle(d);
    d.shape = eng::EmitterShape::Point;
    ParticleSim point(d);
    // A step of zero time places the emitter at (5, 5) before anything is emitted there.
    circle.Update(0, {5, 5});
    point.Update(0, {5, 5});
    circle.Emit(200);
    point.Emit(20);
    float farthest = 0;
    for (const auto& p : circle.Particles()) farthest = std::max(farthest, Vec2::Distance(p.position, {5, 5}));
    EXPECT_LE(farthest, 2.0001f);
    // Some of the 200 particles must land far out, so a circle that emits close to its centre
    // fails.
    EXPECT_GT(farthest, 1.5f);
    for (const auto& p : point.Particles()) EXPECT_EQ(p.position, Vec2(5, 5));
  }
}

TEST(ParticleSim, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
  ParticleSystemDef d = Shot(5);
  d.space = eng::SimulationSpace::Local;
  ParticleSim local(d);
  d.space = eng::SimulationSpace::World;
  ParticleSim world(d);
  for (ParticleSim* s : {&local, &world}) {
    // The particle is born at (1, 1), then the emitter moves 3 units right. With zero speed, a
    // change of position can come only from following it.
    s->Update(0, {1, 1});
    s->Emit(1);
    s->Update(0.1f, {4, 1});
  }
  EXPECT_EQ(local.Particles()[0].position, Vec2(4, 1));
  EXPECT_EQ(world.Particles()[0].position, Vec2(1, 1));
}

TEST(ParticleSim, SizeAndColourOverLife) {
  ParticleSystemDef d = Shot(2);
  d.startSizeMin = d.startSizeMax = 0.8f;
  d.startColor = Color(1, 1, 1, 1);
  d.sizeOverLife = {{1, 0}, {0, 1}};  // given out of order on purpose
  d.colorOverLife = {{0, Color(1, 1, 1, 1)}, {0.5f, Color(1, 0, 0, 0.5f)}, {1, Color(1, 0, 0, 0)}};
  ParticleSim sim(d);
  sim.Emit(1);
  EXPECT_FLOAT_EQ(sim.Particles()[0].size, 0.8f);
  // Halfway through the 2 s life the size factor is 0.5, so 0.8 becomes 0.4, and the colour sits
  // exactly on its middle key.
  sim.Update(1, {});
  EXPECT_NEAR(sim.Particles()[0].size, 0.4f, 1e-5f);
  Color c = sim.Particles()[0].color;
  EXPECT_NEAR(c.g, 0, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
  // At 0.75 of its life the particle is midway between the alpha keys 0.5 and 0, hence 0.25.
  sim.Update(0.5f, {});
  EXPECT_NEAR(sim.Particles()[0].color.a, 0.25f, 1e-5f);
}

TEST(ParticleSim, BadTimeIsRefused) {
  ParticleSim sim(Shot());
  sim.Emit(1);
  eng::LogCapture cap;
  sim.Update(-1, {});
  sim.Update(std::nanf(""), {});
  // A refused step warns each time and leaves the particle alive. NaN needs its own check, since
  // it compares false with everything and passes a plain dt < 0 test.
  EXPECT_EQ(cap.Count("dt must be", eng::LogLevel::Warning), 2);
  EXPECT_EQ(sim.Count(), 1);
}

}  // namespace
