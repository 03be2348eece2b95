#pragma once
#include <gtest/gtest.h>

#include "engine/core/World.h"

// A fresh world per test, advanced by a fixed step.
class WorldTest : public ::testing::Test {
 protected:
  static constexpr double STEP = 1.0 / 60.0;
  void SetUp() override { eng::World::Reset(); }
  void TearDown() override { eng::World::Reset(); }
  void Frames(int n, double step = STEP) {
    for (int i = 0; i < n; ++i) eng::World::Frame(step);
  }
};
