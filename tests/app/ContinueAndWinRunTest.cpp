// The rewarded continue through the executable: a fixture level lost on its only move, the lose popup's
// continue taken through the ads stand-in's test ad (closed by the player's tap), and the level then won with
// the extra moves. The store is read back from the run's snapshot and the services' calls from the event file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int GAME_WIN = 2;

// Three reds in the middle of the top row, one move: the only colour, so the launcher holds red.
std::string ThreeRedsOneMove() {
  std::ostringstream out;
  out << "{\"id\": 1, \"steps_num\": 1, \"target_bubbles\": {\"type_4\": 3}, \"target_scores\": [10, 20, 30], "
         "\"bubbles\": [";
  for (int x = 0; x < 11; ++x)
    out << (x ? ", " : "") << "{\"id\": " << (x >= 4 && x <= 6 ? 3 : 7) << ", \"x\": " << x << ", \"y\": 1}";
  out << "]}\n";
  return out.str();
}

// Script pixels on the 540 x 960 screen, origin at the bottom left.
//  5.0 s  the only move, aimed far up-left: it lands in the top row by the left wall and pops nothing, so the
//         level is lost;
// 10.0 s  the lose popup's continue ("BtnRetryRewardLose", 170 canvas units below the popup's centre);
// 11.5 s  the stand-in's test ad: its Close button (at 30 % of the screen's height);
// 17.0 s  with the extra moves, straight up into the reds: four reds pop;
// 19.5 s, 22.0 s  twice more at the first shot's red, which pops with them and clears the top row.
constexpr const char* SCRIPT =
    "5.0 down 60 700\n5.1 move 60 690\n5.3 up 60 690\n"
    "10.0 tap 270 395\n"
    "11.5 tap 270 288\n"
    "17.0 down 268 400\n17.1 move 268 390\n17.3 up 268 390\n"
    "19.5 down 60 700\n19.6 move 60 690\n19.8 up 60 690\n"
    "22.0 down 60 700\n22.1 move 60 690\n22.3 up 60 690\n";

TEST(ContinueAndWinRun, ALostLevelIsContinuedThroughTheRewardedTestAdAndWon) {
  const fs::path dir = fs::temp_directory_path() / ("bubble-continuewin-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "levels");
  std::ofstream(dir / "levels" / "level_0.json") << ThreeRedsOneMove();
  std::ofstream(dir / "input.txt") << SCRIPT;
  const eng::JsonValue dump =
      RunBubbleForDump("--level 1 --seed 3 --frames 2100 --levels " + (dir / "levels").string() + " --input " +
                           (dir / "input.txt").string() + " --data-dir " + (dir / "data").string(),
                       dir / "dump.json");
  const eng::JsonValue& store = dump["store"];
  EXPECT_EQ(dump["GameState"]["state"].AsInt(), GAME_WIN);
  EXPECT_EQ(store["level"].AsInt(), 2) << "the won level advanced the stored level";
  EXPECT_EQ(store["BestLevelFinish"].AsInt(), 1);
  EXPECT_FALSE(store.Has("current_live")) << "the continue kept the level: no life lost";
  EXPECT_FALSE(store["FIRST_TIME_STAMP_KEY"].AsString().empty());
  EXPECT_EQ(store["LAST_TIME_STAMP_KEY"].AsString(), store["FIRST_TIME_STAMP_KEY"].AsString());

  // What analytics was sent, in order: the ads SDK up, the continue's "show_video", the reward earned on the
  // test ad, the reward's "video_rewarded", and the level's ends.
  std::ifstream events(dir / "data" / "events.jsonl");
  std::vector<std::string> sent;
  std::string line;
  while (std::getline(events, line)) {
    const eng::JsonParseResult parsed = eng::Json::Parse(line);
    ASSERT_TRUE(parsed.ok) << line;
    if (parsed.value["service"].AsString() == "analytics" && parsed.value["call"].AsString() == "event")
      sent.push_back(parsed.value["name"].AsString());
  }
  const auto at = [&](const std::string& name) { return std::find(sent.begin(), sent.end(), name) - sent.begin(); };
  const auto end = static_cast<long>(sent.size());
  for (const char* name : {"admob_sdk_init_complete", "show_video", "admob_reward_earn", "video_rewarded", "level_end"})
    EXPECT_LT(at(name), end) << name << " was not sent";
  EXPECT_LT(at("show_video"), at("admob_reward_earn"));
  EXPECT_LT(at("admob_reward_earn"), at("video_rewarded"));
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "show_video"), 1) << "one rewarded show";
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "video_rewarded"), 1) << "one reward";
  // The loss ended the level once before the continue, the win once after it.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "level_end"), 2);
  EXPECT_LT(at("level_end"), at("show_video"));
  const auto lastEnd = std::find(sent.rbegin(), sent.rend(), "level_end").base() - sent.begin() - 1;
  EXPECT_LT(at("video_rewarded"), lastEnd);
  fs::remove_all(dir);
}

}  // namespace
