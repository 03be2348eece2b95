// Whole levels through the executable: a fixture level won by one aimed shot, run to the win popup, and one lost
// on its only move, run to the lose popup and left through its Exit button. Progress and lives are read back
// from the run's snapshot of the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

// Level file codes: 3 is red, 7 an empty cell. Pop the top ("type_4") counts the top-row bubbles to clear.
constexpr int RED = 3;
constexpr int EMPTY = 7;

// The play starts after the level banner, about 5 s into the run. The launcher sits at x = 268 px (of 540):
// a press straight above it fires straight up, into the middle of the top row.
constexpr const char* SHOT = "5.0 down 268 400\n5.1 move 268 390\n5.3 up 268 390\n";

// The popups' canvas maps 1080 x 1920 reference units onto 540 x 960 pixels, half a pixel per unit, with the
// open popup centred; the lose popup's Exit (the layout without the continue) sits 250 units below the centre.
// Script pixels have their origin at the bottom left.
constexpr float LOSE_EXIT_X = 270.0f;
constexpr float LOSE_EXIT_Y = 480.0f - 250.0f * 0.5f;

std::string TopRowLevel(const std::set<int>& redColumns, int moves, int target) {
  std::ostringstream out;
  out << "{\"id\": 1, \"steps_num\": " << moves << ", \"target_bubbles\": {\"type_4\": " << target
      << "}, \"target_scores\": [10, 20, 30], \"bubbles\": [";
  for (int x = 0; x < 11; ++x)
    out << (x ? ", " : "") << "{\"id\": " << (redColumns.count(x) ? RED : EMPTY) << ", \"x\": " << x << ", \"y\": 1}";
  out << "]}\n";
  return out.str();
}

class EndLevelRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("bubble-endrun-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Level 1 is the file level_0.json. Runs `frames` frames of 1/60 s with the input script, and parses the
  // snapshot written on exit. No ad fills, so the popups offer no video and no interstitial comes between.
  eng::JsonValue Run(const std::string& level, const std::string& script, int frames) {
    std::ofstream(dir / "levels" / "level_0.json") << level;
    std::ofstream(dir / "input.txt") << script;
    return RunBubbleForDump("--ads none --level 1 --seed 3 --frames " + std::to_string(frames) + " --levels " +
                                (dir / "levels").string() + " --input " + (dir / "input.txt").string() +
                                " --data-dir " + (dir / "data").string(),
                            dir / "dump.json");
  }

  fs::path dir;
};

constexpr int GAME_WIN = 2;
constexpr int GAME_OVER = 3;

TEST_F(EndLevelRun, OneShotClearsTheTopRowAndTheWinPopupStoresTheProgress) {
  // Three reds in the middle of the top row: the only colour, so the queue loads red, and the shot makes four.
  const eng::JsonValue dump = Run(TopRowLevel({4, 5, 6}, 3, 3), SHOT, 720);
  const eng::JsonValue& store = dump["store"];
  EXPECT_EQ(dump["GameState"]["state"].AsInt(), GAME_WIN);
  EXPECT_EQ(store["level"].AsInt(), 2) << "the stored level is the next one";
  EXPECT_EQ(store["BestLevelFinish"].AsInt(), 1);
  EXPECT_GE(store["NumberStar1"].AsInt(), 1);
  EXPECT_EQ(store["CountLevelRate"].AsInt(), 1) << "the win popup (not the rate prompt) was shown";
  EXPECT_GT(dump["score"].AsInt(), 0);
  EXPECT_EQ(dump["GameDefine"]["NUMBER_SHOTS"].AsInt(), 0) << "the moves left flew as bonus bubbles";
  EXPECT_FALSE(store.Has("current_live")) << "a won level, even one quit on its popup, costs no life";
  for (const eng::JsonValue& row : dump["grid"].Items())
    for (const eng::JsonValue& cell : row.Items()) EXPECT_EQ(cell.AsInt(), 0) << "the grid was dropped";
}

TEST_F(EndLevelRun, TheOnlyMoveMissesAndExitOnTheLosePopupCostsOneLifeOnce) {
  // Reds far apart: the shot lands next to the middle one and pops nothing; one move, so the level is lost.
  char taps[128];
  std::snprintf(taps, sizeof taps, "10.0 down %g %g\n10.1 up %g %g\n10.3 down %g %g\n10.4 up %g %g\n", LOSE_EXIT_X,
                LOSE_EXIT_Y, LOSE_EXIT_X, LOSE_EXIT_Y, LOSE_EXIT_X, LOSE_EXIT_Y, LOSE_EXIT_X, LOSE_EXIT_Y);
  const eng::JsonValue dump = Run(TopRowLevel({0, 5, 10}, 1, 3), std::string(SHOT) + taps, 780);
  const eng::JsonValue& store = dump["store"];
  EXPECT_EQ(dump["GameState"]["state"].AsInt(), GAME_OVER);
  EXPECT_EQ(dump["score"].AsInt(), 0);
  EXPECT_EQ(store["level"].AsInt(), 1) << "a loss does not advance";
  EXPECT_FALSE(store.Has("BestLevelFinish"));
  EXPECT_EQ(store["current_live"].AsInt(), 4) << "five lives, one taken by Exit, none by the second tap";
  EXPECT_TRUE(store.Has("time_stamp")) << "the first life lost from full starts the refill clock";
  EXPECT_TRUE(dump["grid"].IsNull()) << "Exit left the gameplay scene";

  // The local event file holds what the services were sent: the level's start (queued until remote
  // configuration answered) and its end, with the player's id nowhere in the clear.
  std::ifstream events(dir / "data" / "events.jsonl");
  std::vector<std::string> sent;
  std::string line;
  bool userIdRedacted = false;
  while (std::getline(events, line)) {
    const eng::JsonParseResult parsed = eng::Json::Parse(line);
    ASSERT_TRUE(parsed.ok) << line;
    if (parsed.value["call"].AsString() == "event") sent.push_back(parsed.value["name"].AsString());
    if (parsed.value["call"].AsString() == "customer_user_id") userIdRedacted = parsed.value["value"].AsString() == "<redacted>";
    EXPECT_EQ(line.find(store["CustomerUserId"].AsString()), std::string::npos) << line;
  }
  EXPECT_TRUE(userIdRedacted);
  const auto at = [&](const char* name) { return std::find(sent.begin(), sent.end(), name) - sent.begin(); };
  ASSERT_LT(at("level_start"), static_cast<long>(sent.size()));
  ASSERT_LT(at("level_end"), static_cast<long>(sent.size()));
  EXPECT_LT(at("level_start"), at("level_end"));
  EXPECT_LT(at("start_level_001"), static_cast<long>(sent.size()));
}

}  // namespace
