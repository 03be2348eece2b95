// The layout check on the real game: one run of the executable per screen shape walks every screen of the tour
// (home, the loader, a level of each mode with its HUD, the tutorials, the pause bar and its popups, the end
// popups, a test ad) and prints each fault it finds in the engine's layout. A shape's run must find none; a
// broken layout must still fail it, and a screen not reached must leave no picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/AssetCopy.h"
#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
  const char* name;
  const char* args;
};

// Portrait phones from 9:16 to 9:20 (one 9:16 with a notch), a notch phone with and without ads, a large 9:20
// notch phone, a tablet, a large 9:16 screen; tablets with insets (4:3 ones with a top inset, where the bar came over
// the board's top row and the spin's buttons once lay under the banner; two with a home-indicator inset, the
// banner's backdrop once in it), and a landscape window whose side insets lie on the bars beside the portrait screen.
const Shape SHAPES[] = {
    {"Phone9x16", "--size 540x960"},
    {"NotchPhone9x16", "--size 540x960 --safe-area 0,44,0,34"},
    {"NotchPhone", "--size 540x1170 --safe-area 0,44,0,34"},
    {"NotchPhoneNoAds", "--size 540x1170 --safe-area 0,44,0,34 --ads none"},
    {"Phone9x20", "--size 540x1200"},
    {"NotchPhone1080x2400", "--size 1080x2400 --safe-area 0,88,0,68"},
    {"Tablet3x4", "--size 768x1024"},
    {"Phone1080x1920", "--size 1080x1920"},
    {"Tablet1536x2048TopInset", "--size 1536x2048 --safe-area 0,40,0,0"},
    {"Tablet768x1024Insets", "--size 768x1024 --safe-area 0,40,0,40"},
    {"Tablet768x1024TopInset", "--size 768x1024 --safe-area 0,40,0,0"},
    {"Tablet834x1194Insets", "--size 834x1194 --safe-area 0,24,0,20"},
    {"Tablet1668x2388Insets", "--size 1668x2388 --safe-area 0,48,0,40"},
    {"LandscapeWindowInsets", "--size 960x540 --safe-area 44,0,34,0"},
};

struct TourRun {
  int code = -1;
  std::vector<std::string> faults;
  std::string summary;
  std::string output;
};

TourRun LayoutCheck(const std::string& args, const fs::path& data, const std::string& env = "") {
  const std::string cmd = env + (env.empty() ? "" : " ") + std::string(BUBBLE_TEST_BIN_DIR) +
                          "/bubble --headless --seed 1 --layout-check --data-dir " + data.string() + " " + args +
                          " 2>/dev/null";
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

// A folder of its own per test, removed at the end.
class TourRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("bubble-tour-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

// The check still fails on a broken layout, naming the screen, the shape and the object: the level 1 tutorial's
// text made far too long for its panel in an asset copy. The fault is on the text the copy changed, so the
// game shows the copy's text.
TEST_F(TourRunTest, ATextTooLongForItsPanelFailsTheCheckNamingScreenShapeAndObject) {
  std::string tooLong;
  for (int i = 0; i < 5; ++i) tooLong += "Drag to aim and release to shoot the bubbles. ";
  const fs::path assets = root_ / "assets";
  ASSERT_TRUE(MakeAssetCopyWithText(assets, "tutorial_aim", tooLong));
  const TourRun run = LayoutCheck("--size 540x960 --screen level-1-tutorial", root_ / "data", "BUBBLE_ASSETS=" + assets.string());
  EXPECT_EQ(run.code, 1) << run.output;
  bool named = false;
  for (const std::string& fault : run.faults)
    named = named || (fault.starts_with("layout: level-1-tutorial 540x960: ") && fault.find("TxtHelpGame") != std::string::npos);
  EXPECT_TRUE(named) << "a fault of level-1-tutorial at 540x960 on the tutorial's text:\n" << run.output;
}

// A screen the run does not reach exits non-zero, names the screen asked for (the stop the way got to follows)
// and leaves no picture: a picture of the frame it ended on would show another screen under this one's name.
// The way is cut short by --frames, long before the screen, or by a stop on it that never comes about: level 1
// is a file that does not load, so its tutorial, on the way to the finger, is never shown.
TEST_F(TourRunTest, AScreenNotReachedWritesNoPictureAndFails) {
  fs::create_directories(root_ / "levels");
  std::ofstream(root_ / "levels" / "level_0.json") << "{\"not\": \"a level\"}";
  const struct {
    const char* name;
    std::string args;
    std::string line;  // the start of the tour's line
  } cases[] = {
      {"the run ends first", "--screen level-5-settings --frames 120",
       "layout: level-5-settings 540x960: -: the run ended before the screen was reached (the way to it was at "},
      {"a stop on the way never comes", "--levels " + (root_ / "levels").string() + " --screen level-1-finger",
       "layout: level-1-finger 540x960: -: the screen was not reached within 30 s of the game's clock (the way to it "
       "stopped at level-1-tutorial)"},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path shot = root_ / "shot.png", data = root_ / ("data-" + std::to_string(++run));
    const RunResult result = RunCommand(std::string(BUBBLE_TEST_BIN_DIR) + "/bubble --headless --seed 1 --size 540x960 --data-dir " +
                                        data.string() + " " + c.args + " --screenshot " + shot.string() + " 2>/dev/null");
    EXPECT_NE(result.code, 0);
    EXPECT_FALSE(fs::exists(shot));
    std::vector<std::string> lines;
    std::istringstream output(result.output);
    for (std::string line; std::getline(output, line);)
      if (line.starts_with("layout: ")) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << result.output;
    EXPECT_TRUE(lines[0].starts_with(c.line)) << lines[0];
  }
}

}  // namespace
