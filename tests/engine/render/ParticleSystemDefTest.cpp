/*
 * Feeds JSON to ParticleSystemDef::FromJson and checks the fields of the definition it returns,
 * together with the warnings logged on the way. One case supplies well-formed values, one leaves
 * nearly all keys out, and one supplies values of the wrong type, shape or range. Expected
 * fallbacks are read from a default-constructed definition, so changing a default needs no edit
 * here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystemDef.h"

namespace {

using eng::Color;
using eng::ParticleSystemDef;
using eng::Vec2;
using nlohmann::json;

TEST(ParticleSystemDef, ReadsEveryKey) {
  json j = json::parse(R"({
    "duration": 0.4, "looping": true,
    "startLifetime": [0.3, 0.6], "startSpeed": 4, "startSize": [0.1, 0.2], "startRotation": [0, 90],
    "startColor": [1, 0.5, 0], "emissionRate": 0,
    "bursts": [{"time": 0, "count": 12}, {"count": 3}],
    "shape": {"type": "cone", "radius": 0.2, "angle": 15, "direction": [1, 0]},
    "gravity": [0, -9.8], "drag": 0.5,
    "sizeOverLife": [[0, 1], [1, 0]],
    "colorOverLife": [{"t": 0, "color": [1, 1, 1, 1]}, {"t": 1, "color": [1, 1, 1, 0]}],
    "space": "world", "maxParticles": 64, "seed": 7
  })");
  // The capture has to exist before the parse, or warnings from FromJson would go unseen and the
  // empty check would prove nothing.
  eng::LogCapture cap;
  ParticleSystemDef d = ParticleSystemDef::FromJson(j);
  EXPECT_TRUE(cap.Lines().empty());
  EXPECT_FLOAT_EQ(d.duration, 0.4f);
  EXPECT_TRUE(d.looping);
  EXPECT_FLOAT_EQ(d.startLifetimeMin, 0.3f);
  EXPECT_FLOAT_EQ(d.startLifetimeMax, 0.6f);
  // A single number fills both ends of a range: 4 gives min 4 and max 4, while a pair such as
  // [0.3, 0.6] sets them separately.
  EXPECT_FLOAT_EQ(d.startSpeedMin, 4);
  EXPECT_FLOAT_EQ(d.startSpeedMax, 4);
  EXPECT_FLOAT_EQ(d.startRotationMax, 90);
  // Three colour components are enough; alpha then becomes 1.
  EXPECT_EQ(d.startColor, Color(1, 0.5f, 0, 1));
  // ASSERT rather than EXPECT, since the lines below index into the vector.
  ASSERT_EQ(d.bursts.size(), 2u);
  EXPECT_EQ(d.bursts[0].count, 12);
  // The second burst names no time and so starts at 0.
  EXPECT_FLOAT_EQ(d.bursts[1].time, 0);
  EXPECT_EQ(d.shape, eng::EmitterShape::Cone);
  EXPECT_FLOAT_EQ(d.shapeRadius, 0.2f);
  EXPECT_FLOAT_EQ(d.coneAngle, 15);
  EXPECT_EQ(d.direction, Vec2(1, 0));
  EXPECT_EQ(d.gravity, Vec2(0, -9.8f));
  EXPECT_FLOAT_EQ(d.drag, 0.5f);
  ASSERT_EQ(d.sizeOverLife.size(), 2u);
  EXPECT_FLOAT_EQ(d.sizeOverLife[1].value, 0);
  ASSERT_EQ(d.colorOverLife.size(), 2u);
  EXPECT_FLOAT_EQ(d.colorOverLife[1].color.a, 0);
  EXPECT_EQ(d.space, eng::SimulationSpace::World);
  EXPECT_EQ(d.maxParticles, 64);
  EXPECT_EQ(d.seed, 7u);
}

TEST(ParticleSystemDef, MissingKeysKeepDefaults) {
  ParticleSystemDef defaults;
  ParticleSystemDef d = ParticleSystemDef::FromJson(json::parse(R"({"startSpeed": 9})"));
  EXPECT_FLOAT_EQ(d.startSpeedMin, 9);
  EXPECT_FLOAT_EQ(d.duration, defaults.duration);
  EXPECT_EQ(d.looping, defaults.looping);
  EXPECT_FLOAT_EQ(d.emissionRate, defaults.emissionRate);
  EXPECT_EQ(d.shape, defaults.shape);
  EXPECT_EQ(d.maxParticles, defaults.maxParticles);
  EXPECT_TRUE(d.bursts.empty());
}

TEST(ParticleSystemDef, WrongTypesWarnAndKeepDefaults) {
  ParticleSystemDef defaults;
  eng::LogCapture cap;
  ParticleSystemDef d = ParticleSystemDef::FromJson(json::parse(R"({
    "duration": "long", "looping": 1, "startSize": [1, 2, 3], "startColor": "red",
    "bursts": [{"time": 0}], "shape": {"type": "star"}, "gravity": [0], "space": 3, "seed": -1,
    "maxParticles": 1e300
  })"));
  EXPECT_FLOAT_EQ(d.duration, defaults.duration);
  EXPECT_EQ(d.looping, defaults.looping);
  EXPECT_FLOAT_EQ(d.startSizeMax, defaults.startSizeMax);
  EXPECT_EQ(d.startColor, defaults.startColor);
  // A burst without a count is dropped, not added with a made-up count.
  EXPECT_TRUE(d.bursts.empty());
  EXPECT_EQ(d.shape, defaults.shape);
  EXPECT_EQ(d.gravity, defaults.gravity);
  EXPECT_EQ(d.space, defaults.space);
  EXPECT_EQ(d.seed, defaults.seed);
  EXPECT_EQ(d.maxParticles, INT_MAX);  // clamped, not undefined
  // One warning each for duration, looping, startSize, startColor, the burst, the shape type,
  // gravity, space and seed; the clamped maxParticles is not among the nine.
  EXPECT_EQ(cap.Count("default kept", eng::LogLevel::Warning), 9);

  // Empties the capture so that the next check sees only what the array root logs.
  cap.Clear();
  ParticleSystemDef fromArray = ParticleSystemDef::FromJson(json::array());
  EXPECT_TRUE(cap.Contains("expected a JSON object"));
  EXPECT_FLOAT_EQ(fromArray.duration, defaults.duration);
}

}  // namespace
