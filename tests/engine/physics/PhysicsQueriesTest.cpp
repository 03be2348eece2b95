/*
 * Places three static or kinematic bodies around the origin and asks the world what lies at a
 * point or along a ray. No test here advances the world, so the queries must give right answers
 * straight after bodies are created, disabled or enabled again. The tests vary the layer mask and
 * the trigger flag to show which bodies a query may report.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using eng::BodyId;
using eng::BodyType;
using eng::Vec2;
using physics_test::PhysicsTest;

class PhysicsQueryTest : public PhysicsTest {
 protected:
  // The near box spans x 2.5 to 3.5 and the far box x 5.5 to 6.5, both across y = 0, so a ray
  // along +x meets them in turn. The zone is a trigger covering y 3 to 5 above the origin.
  void SetUp() override {
    ball = world.Layers().Add("Ball");
    booster = world.Layers().Add("BoosterTrigger");
    nearBox = Box(BodyType::Static, {3, 0}, {1, 1}, "Near", false, "Ball");
    farBox = Box(BodyType::Kinematic, {6, 0}, {1, 1}, "Far");
    zone = Circle(BodyType::Static, {0, 4}, 1.0f, "Zone", true, "BoosterTrigger");
  }
  int ball = 0;
  int booster = 0;
  BodyId nearBox, farBox, zone;
};

TEST_F(PhysicsQueryTest, OverlapPointReportsBodyLayerAndTag) {
  auto hit = world.OverlapPoint({3.2f, 0.3f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, nearBox);
  EXPECT_EQ(hit->layer, ball);
  EXPECT_EQ(hit->tag, "Near");
  EXPECT_EQ(hit->userId, world.GetUserId(nearBox));
  EXPECT_EQ(hit->shape, 0);
  EXPECT_FALSE(world.OverlapPoint({4.6f, 0}).has_value());  // between the boxes
  // The near box is on Ball, so a mask holding only bit 0 (Default) must miss it.
  EXPECT_FALSE(world.OverlapPoint({3, 0}, eng::PhysicsLayers::Bit(0)).has_value());

  auto inZone = world.OverlapPoint({0, 4.5f});
  ASSERT_TRUE(inZone.has_value());
  EXPECT_EQ(inZone->layer, booster);
  // The last argument leaves triggers out, which hides the zone from the same point.
  EXPECT_FALSE(world.OverlapPoint({0, 4.5f}, eng::ALL_LAYERS, false).has_value());
}

TEST_F(PhysicsQueryTest, OverlapPointPrefersTheEarliestBody) {
  BodyId later = Circle(BodyType::Static, {3, 0}, 0.3f, "Later");
  auto hit = world.OverlapPoint({3, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, nearBox);
  // Restricting the mask to Default removes the near box and reveals the later body, proving that
  // it did cover the point above.
  EXPECT_EQ(world.OverlapPoint({3, 0}, world.Layers().Mask({"Default"}))->body, later);
}

TEST_F(PhysicsQueryTest, RaycastReturnsTheClosestHit) {
  auto hit = world.Raycast({0, 0}, {2, 0}, 10);  // direction need not be unit length
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, nearBox);
  EXPECT_NEAR(hit->point.x, 2.5f, 1e-4f);
  EXPECT_NEAR(hit->point.y, 0, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
  // The ray is 10 units long and meets the box's left face at 2.5, so the fraction is 2.5 / 10.
  // Had the direction's length of 2 stretched the ray, this would be 0.125.
  EXPECT_NEAR(hit->fraction, 0.25f, 1e-4f);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
  EXPECT_EQ(hit->layer, ball);

  // With Ball masked out, the ray passes through the near box and stops at the far one's left
  // face, x = 5.5.
  auto masked = world.Raycast({0, 0}, {1, 0}, 10, ~eng::PhysicsLayers::Bit(ball));
  ASSERT_TRUE(masked.has_value());
  EXPECT_EQ(masked->body, farBox);
  EXPECT_NEAR(masked->distance, 5.5f, 1e-4f);

  EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 2).has_value());  // too short
  EXPECT_FALSE(world.Raycast({0, 0}, {-1, 0}, 10).has_value());
}

TEST_F(PhysicsQueryTest, RaycastTriggersOnRequest) {
  auto hit = world.Raycast({0, 0}, {0, 1}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, zone);
  EXPECT_NEAR(hit->point.y, 3, 1e-4f);
  EXPECT_FALSE(world.Raycast({0, 0}, {0, 1}, 10, eng::ALL_LAYERS, false).has_value());
}

TEST_F(PhysicsQueryTest, DisabledBodiesAndShapesAreInvisible) {
  world.SetEnabled(nearBox, false);
  EXPECT_FALSE(world.OverlapPoint({3, 0}).has_value());
  EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10)->body, farBox);
  world.SetEnabled(nearBox, true);
  EXPECT_EQ(world.OverlapPoint({3, 0})->body, nearBox);

  // Here the body stays enabled and only its shape 0 is switched off; queries must honour both
  // switches.
  world.SetShapeEnabled(nearBox, 0, false);
  EXPECT_FALSE(world.OverlapPoint({3, 0}).has_value());
  world.SetShapeEnabled(nearBox, 0, true);
  EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10)->body, nearBox);
}

TEST_F(PhysicsQueryTest, BadRaysAreRefused) {
  eng::LogCapture cap;
  EXPECT_FALSE(world.Raycast({0, 0}, {0, 0}, 10).has_value());
  EXPECT_TRUE(cap.Contains("non-zero direction", eng::LogLevel::Warning));
  EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 0).has_value());
}

}  // namespace
