/*
 * Exercises the table that gives collision layers their indices and the matrix that says which
 * pairs collide. Each test builds its own table, so added layers are numbered from 1 again.
 * Rejected names are expected to be logged, and LogCapture reads those messages back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"

namespace {

using eng::PhysicsLayers;

TEST(PhysicsLayers, DefaultIsLayerZeroAndAddIsIdempotent) {
  PhysicsLayers layers;
  EXPECT_EQ(layers.IndexOf("Default"), 0);
  int ball = layers.Add("Ball");
  EXPECT_EQ(ball, 1);
  EXPECT_EQ(layers.Add("Ball"), ball);
  EXPECT_EQ(layers.NameOf(ball), "Ball");
  EXPECT_EQ(layers.IndexOf("ball"), -1);  // names are exact
  EXPECT_EQ(layers.NameOf(99), "");
}

TEST(PhysicsLayers, TableHoldsThirtyTwoLayers) {
  PhysicsLayers layers;
  // append, not literal + string: GCC 12 at -O3 warns falsely (-Wrestrict) on the latter.
  for (int i = 1; i < PhysicsLayers::MAX_LAYERS; ++i) ASSERT_EQ(layers.Add(std::string("L").append(std::to_string(i))), i);
  eng::LogCapture cap;
  // Default and L1 to L31 already fill the table, so the next name gets -1 and an error instead of
  // an index.
  EXPECT_EQ(layers.Add("OneTooMany"), -1);
  EXPECT_TRUE(cap.Contains("OneTooMany", eng::LogLevel::Error));
  EXPECT_EQ(layers.Mask({"L31"}), 1u << 31);
}

TEST(PhysicsLayers, MatrixIsSymmetricAndDefaultsToCollide) {
  PhysicsLayers layers;
  int ball = layers.Add("Ball");
  int drop = layers.Add("ItemDrop");
  EXPECT_TRUE(layers.Collides(ball, drop));
  uint64_t before = layers.Revision();
  // The names are given in the opposite order to the first check below, so one call must clear
  // both directions of the pair.
  layers.SetCollision("ItemDrop", "Ball", false);
  EXPECT_FALSE(layers.Collides(ball, drop));
  EXPECT_FALSE(layers.Collides(drop, ball));
  EXPECT_TRUE(layers.Collides(ball, ball));
  EXPECT_TRUE(layers.Collides(0, drop));
  EXPECT_GT(layers.Revision(), before);
  // A layer added after edits still collides with everything.
  int win = layers.Add("BallWin");
  EXPECT_TRUE(layers.Collides(win, ball));
  EXPECT_TRUE(layers.Collides(win, drop));
}

TEST(PhysicsLayers, UnknownNamesAreReportedAndChangeNothing) {
  PhysicsLayers layers;
  layers.Add("Ball");
  uint64_t before = layers.Revision();
  eng::LogCapture cap;
  layers.SetCollision("Ball", "Nope", false);
  EXPECT_EQ(layers.Revision(), before);
  // Ball has index 1, so the expected mask is 2; the unknown name adds no bit.
  EXPECT_EQ(layers.Mask({"Ball", "Missing"}), PhysicsLayers::Bit(1));
  // One warning comes from SetCollision and one from Mask.
  EXPECT_EQ(cap.Count("unknown layer", eng::LogLevel::Warning), 2);
}

}  // namespace
