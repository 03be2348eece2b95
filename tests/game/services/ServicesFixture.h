#pragma once
// A fresh world and a fresh service layer per test; frames wait for the stand-ins' thread first, so every
// answer of a stand-in reaches the main thread on the frame after the call, as in a fixed-step run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/World.h"
#include "game/services/ServicesBoot.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/core/Background.h"

class ServicesTest : public ::testing::Test {
 protected:
  static constexpr double STEP = 1.0 / 60.0;
  void SetUp() override {
    eng::World::Reset();
    game::ServicesBoot::ResetAll();
    eng::Prefs::DeleteAll();
  }
  void TearDown() override {
    eng::World::Reset();
    game::ServicesBoot::ResetAll();
    eng::Prefs::DeleteAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      sdk::Background::WaitIdle();
      eng::World::Frame(STEP);
    }
  }
  void Seconds(double s) { Frames(static_cast<int>(s / STEP + 0.5)); }

  static int Count(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const auto& e : names) n += e == name;
    return n;
  }
};
