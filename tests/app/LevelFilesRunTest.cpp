// Which level the executable plays and what it keeps in the store: a --levels folder holding one level far
// past the shipped ones plays that file when that level is asked for, and a store naming a level no file
// holds (a build with more levels, a store at the largest number) keeps its level and best level through a
// boot and the map; the unlock-stage popup's close then offers the last level that has a file, and its Play
// plays that level, keeping the best level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int POP_THE_TOP = 0;
constexpr int FAR_MOVES = 17;
// The colours of the far level's top row, left to right: a row no shipped level starts with.
const std::vector<int> FAR_ROW{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5};

// Level 60's file, "level_59.json": Pop the Top, 17 moves, two rows.
std::string FarLevel() {
  std::ostringstream out;
  out << "{\"id\": 60, \"steps_num\": " << FAR_MOVES
      << ", \"target_bubbles\": {\"type_4\": 11}, \"target_scores\": [10, 20, 30], \"bubbles\": [";
  for (int x = 0; x < 11; ++x) out << (x ? ", " : "") << "{\"id\": " << FAR_ROW[static_cast<std::size_t>(x)] << ", \"x\": " << x << ", \"y\": 1}";
  for (int x = 0; x < 10; ++x) out << ", {\"id\": 6, \"x\": " << x << ", \"y\": 2}";
  out << "]}\n";
  return out.str();
}

// The number of level files the game ships: level N is "level_<N-1>.json".
int ShippedLevels() {
  int n = 0;
  while (fs::exists(fs::path(BUBBLE_ASSET_DIR) / "leveldragon" / ("level_" + std::to_string(n) + ".json"))) ++n;
  return n;
}

class LevelFilesRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bubble-levelfiles-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  eng::JsonValue Run(const std::string& args, const std::string& name) {
    return RunBubbleForDump("--ads none --seed 3 --data-dir " + (dir / "data").string() + " " + args, dir / (name + ".json"));
  }

  fs::path dir;
};

TEST_F(LevelFilesRun, ALevelsFolderHoldingOnlyLevel60PlaysThatFile) {
  fs::create_directories(dir / "levels");
  std::ofstream(dir / "levels" / "level_59.json") << FarLevel();
  const eng::JsonValue dump = Run("--levels " + (dir / "levels").string() + " --level 60 --frames 300", "dump");
  EXPECT_EQ(dump["GameManager"]["modeGame"].AsInt(), POP_THE_TOP);
  EXPECT_EQ(dump["GameDefine"]["START_NUMBER_SHOTS"].AsInt(), FAR_MOVES);
  ASSERT_TRUE(dump["grid"].IsArray()) << "the level started";
  EXPECT_EQ(dump["grid"][0].IntArray(), FAR_ROW);
  EXPECT_EQ(dump["store"]["level"].AsInt(), 60);
  EXPECT_EQ(dump["levelEnd"]["level"].AsInt(), 60);
}

struct StoredCase {
  const char* name;
  int level, best;
};

class LevelFilesStoreRun : public LevelFilesRun, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(LevelFilesStoreRun, AStoredLevelWithNoFileKeepsItsLevelAndBestLevel) {
  const StoredCase& c = GetParam();
  WriteProgressStore(dir / "data", c.level, c.best);
  // Home's Play (540 x 960: 262 pixels up), once Home has faded in: the map opens.
  std::ofstream(dir / "input.txt") << "2.0 tap 270 262\n";
  const eng::JsonValue map = Run("--frames 300 --input " + (dir / "input.txt").string(), "map");
  ASSERT_TRUE(map["map"].IsObject()) << "the run ends on the map";
  EXPECT_EQ(map["store"]["level"].AsInt(), c.level);
  EXPECT_EQ(map["store"]["BestLevelFinish"].AsInt(), c.best);
  EXPECT_LT(map["map"]["makerLevel"].AsInt(), 960) << "the marker stands on a level there is";

  // The map shows the player at the last shipped level, as for a store there: the side menu's padlock, the
  // unlock-stage popup's close, which offers that level (the stored one has no file), then Play, which plays it.
  std::ofstream(dir / "input.txt") << "2.0 tap 270 262\n4.0 tap 495 645\n6.0 tap 445 630\n8.0 tap 270 347\n";
  const eng::JsonValue play =
      Run("--frames 900 --input " + (dir / "input.txt").string() + " --log " + (dir / "play.log").string(), "play");
  std::ifstream log(dir / "play.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("failed to load"), std::string::npos) << "Play offered a level with no file";
  ASSERT_TRUE(play["grid"].IsArray()) << "the offered level started";
  EXPECT_EQ(play["store"]["level"].AsInt(), ShippedLevels()) << "Play stores the level it plays";
  EXPECT_EQ(play["store"]["BestLevelFinish"].AsInt(), c.best);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, LevelFilesStoreRun,
    ::testing::Values(StoredCase{"ABuildWithMoreLevels", 960, 959},
                      StoredCase{"TheLargestNumbers", std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::max()}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

}  // namespace
