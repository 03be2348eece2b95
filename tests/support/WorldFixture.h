#pragma once
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"

// A fresh world per test, advanced by a fixed step. Input is cleared with it: a press a test pushed and never
// released would otherwise reach the first frame of a later test that reads input.
class WorldTest : public ::testing::Test {
 protected:
  static constexpr double STEP = 1.0 / 60.0;
  void SetUp() override {
    eng::World::Reset();
    eng::Input::Reset();
  }
  void TearDown() override {
    eng::World::Reset();
    eng::Input::Reset();
  }
  void Frames(int n, double step = STEP) {
    for (int i = 0; i < n; ++i) eng::World::Frame(step);
  }
};
