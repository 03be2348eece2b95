// The layout check on the real game: one run of the executable per screen shape walks every screen of the tour
// (home, the loader, a level of each mode with its HUD, the tutorials, the pause bar and its popups, the end
// popups, a test ad) and prints each fault it finds in the engine's layout. A shape's run must find none.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
  const char* name;
  const char* args;
};

// Portrait phones from 9:16 to 9:20, a notch phone with and without ads, a tablet, and a large 9:16 screen.
const Shape SHAPES[] = {
    {"Phone9x16", "--size 540x960"},
    {"NotchPhone", "--size 540x1170 --safe-area 0,44,0,34"},
    {"NotchPhoneNoAds", "--size 540x1170 --safe-area 0,44,0,34 --ads none"},
    {"Phone9x20", "--size 540x1200"},
    {"Tablet3x4", "--size 768x1024"},
    {"Phone1080x1920", "--size 1080x1920"},
};

struct TourRun {
  int code = -1;
  std::vector<std::string> faults;
  std::string summary;
  std::string output;
};

TourRun LayoutCheck(const std::string& args, const fs::path& data) {
  const std::string cmd = std::string(BUBBLE_TEST_BIN_DIR) + "/bubble --headless --seed 1 --layout-check --data-dir " +
                          data.string() + " " + args + " 2>/dev/null";
  TourRun run;
  const RunResult result = RunCommand(cmd);
  run.code = result.code;
  run.output = result.output;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("layout: ")) continue;
    if (line.find(" screens at ") != std::string::npos) run.summary = line;
    else run.faults.push_back(line);
  }
  return run;
}

class LayoutCheckRun : public ::testing::TestWithParam<Shape> {};

TEST_P(LayoutCheckRun, EveryScreenOfTheTourFitsTheShape) {
  const fs::path data = fs::temp_directory_path() / ("bubble-layout-" + std::to_string(::getpid()) + "-" + GetParam().name);
  fs::remove_all(data);
  const TourRun run = LayoutCheck(GetParam().args, data);
  fs::remove_all(data);
  ASSERT_FALSE(run.summary.empty()) << "the tour ran to its end\n" << run.output.substr(0, 4000);
  for (const std::string& fault : run.faults) ADD_FAILURE() << fault;
  EXPECT_EQ(run.code, run.faults.empty() ? 0 : 1) << run.summary;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutCheckRun, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
