#pragma once
// End-to-end runs of the executable with its wall clock set by faketime: each start is given its own moment,
// from which the clock runs on, and the store it leaves is read from its --dump. A test derives from ClockRun,
// writes the store it starts from into Data() and starts the game at the moments it needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/Json.h"
#include "tests/support/BubbleRun.h"
#include "tests/support/VirtualDisplay.h"

class ClockRun : public ::testing::Test {
 protected:
  // `name` tells this test's folder from those of others running beside it.
  explicit ClockRun(std::string name) : name_(std::move(name)) {}

  void SetUp() override {
    if (!HasProgram("faketime"))
      GTEST_SKIP() << "faketime is not installed (scripts/setup.sh installs it): no way to set the game's clock";
    dir_ = std::filesystem::temp_directory_path() / ("bubble-" + name_ + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(Data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The game's data folder (its store is Data() / "progress.db").
  std::filesystem::path Data() const { return dir_ / "data"; }

  // One start of the game headless for `frames` frames on Data(), with its clock at `moment`
  // ("YYYY-MM-DD HH:MM:SS", local time); the store it leaves.
  eng::JsonValue StartAt(const std::string& moment, int frames) {
    // faketime preloads its library, which a sanitizer build would refuse to start with ahead of its own
    // runtime; the two intercept different calls, so the order does not matter here. The frames keep the
    // monotonic clock.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::filesystem::path dump = dir_ / "dump.json";
    const std::string cmd = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":verify_asan_link_order=0' " +
                            "FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f '@" + moment + "' " +
                            std::string(BUBBLE_TEST_BIN_DIR) + "/bubble --headless --ads none --frames " +
                            std::to_string(frames) + " --data-dir " + Data().string() + " --dump " + dump.string() +
                            " > /dev/null 2>&1";
    const RunResult run = RunCommand(cmd);
    EXPECT_EQ(run.code, 0) << cmd;
    return ReadDump(dump)["store"];
  }

 private:
  std::string name_;
  std::filesystem::path dir_;
};
