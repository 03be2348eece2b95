// The autoplayer through the executable, headless: every shipped level is played to its end and must be won
// with one of a few seeds, and no run may crash or stop without the level ending (within its moves and its end
// sequence). Fixture levels show that creature objectives count to a win, and a level that cannot be won ends
// lost with its record. Each level is its own test case, so ctest runs them side by side.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;

// A small phone screen: the software renderer's fill is most of a headless frame, and the play is the same.
constexpr const char* SCREEN = "270x480";
constexpr int SEEDS[] = {1, 2, 3};
// Frames allowed for a level: its opening (banner, pan), each move, and the end sequence, at 60 frames a second.
constexpr int OPENING_SECONDS = 8;
constexpr int SECONDS_PER_MOVE = 6;
constexpr int END_SECONDS = 20;

fs::path LevelsDir() { return fs::path(BUBBLE_ASSET_DIR) / "leveldragon"; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
}

// The shipped level numbers (file level_<n>.json is level n + 1), in order.
std::vector<int> ShippedLevels() {
  std::vector<int> levels;
  for (int n = 0; fs::exists(LevelsDir() / ("level_" + std::to_string(n) + ".json")); ++n) levels.push_back(n + 1);
  return levels;
}

int FrameLimit(const std::string& levelText) {
  const eng::JsonParseResult parsed = eng::Json::Parse(levelText);
  const int moves = parsed.ok ? parsed.value["steps_num"].AsInt() : 0;
  return (OPENING_SECONDS + SECONDS_PER_MOVE * moves + END_SECONDS) * 60;
}

struct RunResult {
  bool exitedCleanly = false;
  eng::JsonValue end;  // the snapshot's "levelEnd"
  std::string command;
};

class AutoplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& ch : name)
      if (ch == '/') ch = '_';
    dir = fs::temp_directory_path() / ("bubble-autoplay-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Plays `level` with `seed`; `levels` is a folder of fixture level files, or empty for the shipped ones.
  RunResult Play(int level, int seed, int frames, const fs::path& levels = {}) {
    const fs::path data = dir / ("data-" + std::to_string(seed));
    const fs::path dump = dir / ("dump-" + std::to_string(seed) + ".json");
    fs::remove_all(data);
    RunResult result;
    result.command = std::string(BUBBLE_TEST_BIN_DIR) + "/bubble --headless --autoplay --level " +
                     std::to_string(level) + " --seed " + std::to_string(seed) + " --size " + SCREEN +
                     " --frames " + std::to_string(frames) + (levels.empty() ? "" : " --levels " + levels.string()) +
                     " --data-dir " + data.string() + " --dump " + dump.string() + " > " +
                     (dir / "log.txt").string() + " 2>&1";
    const int status = std::system(result.command.c_str());
    result.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const eng::JsonParseResult parsed = eng::Json::Parse(ReadFile(dump));
    if (parsed.ok) result.end = parsed.value["levelEnd"];
    return result;
  }

  // Checks the record of an ended run: a win completed its objective; a loss has no move left.
  static void ExpectConsistent(const eng::JsonValue& end, const std::string& what) {
    const std::string result = end["result"].AsString();
    if (result == "won") {
      EXPECT_EQ(end["objective"].AsInt(), end["objectiveTotal"].AsInt()) << what;
      EXPECT_GE(end["stars"].AsInt(), 1) << what;
      EXPECT_LE(end["stars"].AsInt(), 3) << what;
      EXPECT_GT(end["score"].AsInt(), 0) << what;
      EXPECT_EQ(end["music"].AsString(), "bg_win") << what;
    } else if (result == "lost") {
      EXPECT_EQ(end["movesLeft"].AsInt(), 0) << what;
      EXPECT_EQ(end["stars"].AsInt(), 0) << what;
      EXPECT_LT(end["objective"].AsInt(), end["objectiveTotal"].AsInt()) << what;
    }
  }

  // Plays seeds in turn until one wins; every run must end, won or lost.
  void ExpectWonWithASeed(int level, const fs::path& levels, const std::string& levelText) {
    const int frames = FrameLimit(levelText);
    bool won = false;
    for (int seed : SEEDS) {
      const RunResult run = Play(level, seed, frames, levels);
      const std::string what = "level " + std::to_string(level) + ", seed " + std::to_string(seed) + ": " +
                               run.command + "\n" + ReadFile(dir / "log.txt").substr(0, 4000);
      ASSERT_TRUE(run.exitedCleanly) << "the run crashed or failed: " << what;
      const std::string result = run.end["result"].AsString();
      ASSERT_TRUE(result == "won" || result == "lost")
          << "neither won nor lost within " << frames << " frames (" << result << "): " << what;
      ExpectConsistent(run.end, what);
      EXPECT_EQ(run.end["level"].AsInt(), level) << what;
      if (result == "won") {
        won = true;
        break;
      }
    }
    EXPECT_TRUE(won) << "level " << level << " was lost with every seed";
  }

  fs::path dir;
};

class ShippedLevel : public AutoplayRun, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevel, EndsAndIsWonWithOneOfAFewSeeds) {
  const int level = GetParam();
  ExpectWonWithASeed(level, {}, ReadFile(LevelsDir() / ("level_" + std::to_string(level - 1) + ".json")));
}

INSTANTIATE_TEST_SUITE_P(Every, ShippedLevel, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// An all-red board of three rows with two creatures of `code` in the middle row; objective `key` counts them.
std::string TwoCreatureLevel(int code, const std::string& key, int moves) {
  std::ostringstream out;
  out << "{\"id\": 1, \"steps_num\": " << moves << ", \"target_bubbles\": {\"" << key
      << "\": 2}, \"target_scores\": [10, 20, 30], \"bubbles\": [";
  bool first = true;
  const auto add = [&](int id, int x, int y) {
    out << (first ? "" : ", ") << "{\"id\": " << id << ", \"x\": " << x << ", \"y\": " << y << "}";
    first = false;
  };
  for (int x = 0; x < 11; ++x) add(3, x, 1);
  for (int x = 0; x < 11; ++x) add(x == 3 || x == 7 ? code : 3, x, 2);
  for (int x = 2; x < 9; ++x) add(3, x, 3);
  out << "]}\n";
  return out.str();
}

struct CreatureFixture {
  const char* name;
  int code;
  const char* key;
};

class CreatureFixtureLevel : public AutoplayRun, public ::testing::WithParamInterface<CreatureFixture> {};

TEST_P(CreatureFixtureLevel, FreeingBothCreaturesWinsTheLevel) {
  const fs::path levels = dir / "levels";
  fs::create_directories(levels);
  const std::string text = TwoCreatureLevel(GetParam().code, GetParam().key, 40);
  std::ofstream(levels / "level_0.json") << text;
  const RunResult run = Play(1, 1, FrameLimit(text), levels);
  ASSERT_TRUE(run.exitedCleanly) << run.command;
  EXPECT_EQ(run.end["result"].AsString(), "won") << run.command;
  EXPECT_EQ(run.end["objective"].AsInt(), 2);
  EXPECT_EQ(run.end["objectiveTotal"].AsInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, CreatureFixtureLevel,
                         ::testing::Values(CreatureFixture{"SmallCreatures", 65, "type_1"},
                                           CreatureFixture{"Nestlings", 21, "type_3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoplayRun, ALevelThatCannotBeWonEndsLostWithItsRecord) {
  // Three reds far apart on the top row and one move: nothing can pop.
  const fs::path levels = dir / "levels";
  fs::create_directories(levels);
  const std::string text =
      "{\"id\": 1, \"steps_num\": 1, \"target_bubbles\": {\"type_4\": 3}, \"target_scores\": [10, 20, 30], "
      "\"bubbles\": [{\"id\": 3, \"x\": 0, \"y\": 1}, {\"id\": 3, \"x\": 5, \"y\": 1}, {\"id\": 3, \"x\": 10, "
      "\"y\": 1}]}\n";
  std::ofstream(levels / "level_0.json") << text;
  const RunResult run = Play(1, 1, FrameLimit(text), levels);
  ASSERT_TRUE(run.exitedCleanly) << run.command;
  EXPECT_EQ(run.end["result"].AsString(), "lost") << run.command;
  ExpectConsistent(run.end, run.command);
  EXPECT_EQ(run.end["objectiveTotal"].AsInt(), 3);
  EXPECT_EQ(run.end["score"].AsInt(), 0);
}

}  // namespace
