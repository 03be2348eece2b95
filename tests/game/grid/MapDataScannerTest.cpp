#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/grid/GameManager.h"
#include "game/grid/MapData.h"
#include "game/grid/MapDataScanner.h"
#include "game/grid/ObjectMapBubbleShooter.h"

using game::GameManager;
using game::MapData;
using game::MapDataScanner;
using game::ObjectMapBubbleShooter;

namespace {

constexpr int FILE_NUMBER = 950;

std::string Level(const std::string& cells, const std::string& more = "") {
  return "{\"id\": 4, \"steps_num\": 30, \"target_bubbles\": {\"type_4\": 2}, \"target_scores\": [1, 2, 3], " +
         more + "\"bubbles\": [" + cells + "]}";
}

struct Outcome {
  bool loaded = false;
  std::vector<std::string> lines;
  GameManager::ModGame mode = GameManager::ModGame::Pop_The_Top;
  int id = 0, steps = 0, count = 0, rows = 0, cols = 0;
  std::string name = "<none>";
  std::vector<std::int32_t> scores;
  std::vector<std::vector<std::int32_t>> bubbles;
  std::string failure;
};

Outcome Describe(const ObjectMapBubbleShooter& level, const eng::LogCapture& log) {
  Outcome o;
  o.loaded = level.loaded;
  for (const eng::LogLine& line : log.Lines()) o.lines.push_back(line.text);
  o.mode = GameManager::modeGame;
  o.id = level.id_level;
  o.steps = level.steps_num;
  o.count = level.countTarget;
  o.rows = level.row;
  o.cols = level.col;
  o.name = level.nameTarget.value_or("<none>");
  o.scores = level.targetScores;
  o.bubbles = level.bubbles;
  o.failure = level.failure;
  return o;
}

void ExpectSame(const Outcome& fast, const Outcome& general, const std::string& text) {
  EXPECT_EQ(fast.loaded, general.loaded) << text;
  EXPECT_EQ(fast.lines, general.lines) << text;
  EXPECT_EQ(fast.mode, general.mode) << text;
  EXPECT_EQ(fast.id, general.id) << text;
  EXPECT_EQ(fast.steps, general.steps) << text;
  EXPECT_EQ(fast.count, general.count) << text;
  EXPECT_EQ(fast.name, general.name) << text;
  EXPECT_EQ(fast.rows, general.rows) << text;
  EXPECT_EQ(fast.cols, general.cols) << text;
  EXPECT_EQ(fast.scores, general.scores) << text;
  EXPECT_EQ(fast.bubbles, general.bubbles) << text;
  EXPECT_EQ(fast.failure, general.failure) << text;
}

class MapDataScannerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    eng::Resources::ClearProvided();
    GameManager::modeGame = GameManager::ModGame::Pop_The_Top;
  }
};

// Files of the plain shape take the fast reader, which must give exactly what the general reader gives:
// the record, the mode, the failure and every log line.
TEST_F(MapDataScannerTest, AcceptedFilesReadAsTheGeneralReaderReadsThem) {
  const std::string cases[] = {
      Level("{\"id\": 1, \"x\": 0, \"y\": 1}, {\"id\": 0, \"x\": 10, \"y\": 3}"),
      "\n\t{ \"bubbles\" :[ {\"y\":2,\"x\":3,\"id\":5} ] ,\r\n\"target_scores\":[10,20,30,40]}\n ",
      // Extra members of any plain scalar are stepped over, in the root and in cells.
      Level("{\"id\": 2, \"x\": 1, \"y\": 2, \"tag\": \"a b\", \"n\": -3, \"on\": true}",
            "\"name\": \"Level four\", \"off\": false, \"none\": null, \"big\": 123456789, "),
      // A missing coordinate reads as 0; negative numbers, -0 and nine-digit numbers.
      Level("{\"id\": 3, \"y\": 4}, {\"id\": -0, \"x\": -1, \"y\": 2}, {\"id\": 999999999, \"x\": 2, \"y\": 2}"),
      // The objective is the last key; the rotating mode moves the cells.
      "{\"target_bubbles\": {\"type_3\": 5, \"type_2\": 1}, \"target_scores\": [1, 2, 3], "
      "\"bubbles\": [{\"id\": 9, \"x\": 5, \"y\": 4}, {\"id\": 1, \"x\": 0, \"y\": 3}]}",
      "{\"target_bubbles\": {}, \"target_scores\": [1, 2, 3], \"bubbles\": [{\"id\": 1, \"x\": 0, \"y\": 1}]}",
      // Skipped and outside cells (warnings), and the failures of a readable file.
      Level("{\"id\": 100, \"x\": 0, \"y\": 1}, {\"id\": 4, \"x\": 11, \"y\": 1}, {\"id\": 4, \"x\": 1, \"y\": 1}"),
      Level(""),
      Level("{\"id\": 1, \"x\": 0, \"y\": 0}"),
      Level("{\"id\": 7, \"x\": 1, \"y\": 3}"),
      "{\"target_scores\": [1, 2], \"bubbles\": [{\"id\": 1, \"x\": 0, \"y\": 1}]}",
      "{}",
  };
  for (const std::string& text : cases) {
    eng::JsonParseResult parsed = eng::Json::Parse(text);
    ASSERT_TRUE(parsed.ok) << text;
    ASSERT_TRUE(MapDataScanner::Scan(text).has_value()) << text;

    GameManager::modeGame = GameManager::ModGame::Beat_The_Clock;
    Outcome general;
    {
      eng::LogCapture log;
      general = Describe(ObjectMapBubbleShooter(parsed.value), log);
    }
    GameManager::modeGame = GameManager::ModGame::Beat_The_Clock;
    Outcome fast;
    {
      eng::LogCapture log;
      fast = Describe(ObjectMapBubbleShooter(*MapDataScanner::Scan(text)), log);
    }
    ExpectSame(fast, general, text);

    // Through the loader as well: loaded exactly when the record is.
    eng::Resources::Provide(MapData::LevelPath(FILE_NUMBER), text);
    EXPECT_EQ(MapData::GetMapBubbleShooter(FILE_NUMBER).has_value(), general.loaded) << text;
  }
}

// Anything outside the plain shape is declined; the loader then reads it with the general reader, so the
// lenient rules (numeric text, fractions, repeated keys) and the parse errors stay as they are.
TEST_F(MapDataScannerTest, OtherFilesAreDeclinedAndTheGeneralReaderDecides) {
  struct Case {
    std::string text;
    int codeAt01;  // the code the general reader puts at row 0, column 1; -1 when the file fails
  };
  const Case cases[] = {
      {Level("{\"id\": \"12\", \"x\": 1, \"y\": 1}"), 12},
      {Level("{\"id\": 5, \"x\": 1.9, \"y\": 1}"), 5},
      {Level("{\"id\": 5e0, \"x\": 1, \"y\": 1}"), 5},
      {Level("{\"id\": 1234567890, \"x\": 1, \"y\": 1}"), 1234567890},
      {Level("{\"id\": true, \"x\": 1, \"y\": 1}"), 1},
      {Level("{\"id\": 5, \"id\": 6, \"x\": 1, \"y\": 1}"), 6},
      {Level("{\"id\": 5, \"x\": 1, \"y\": 1}", "\"bubbles\": [], "), 5},
      {"{\"target_bubbles\": {\"type_2\": 1, \"type_1\": 3, \"type_2\": 2}, \"target_scores\": [1, 2, 3], "
       "\"bubbles\": [{\"id\": 5, \"x\": 1, \"y\": 1}]}",
       5},
      {Level("{\"\\u0069d\": 5, \"x\": 1, \"y\": 1}"), 5},
      {Level("{\"id\": 5, \"x\": 1, \"y\": 1, \"note\": \"caf\xc3\xa9\"}"), 5},
      {Level("{\"id\": 5, \"x\": 1, \"y\": 1, \"more\": {\"a\": 1}}"), 5},
      {Level("{\"id\": 5, \"x\": 1, \"y\": 1}", "\"list\": [1], "), 5},
      {Level("{\"id\": 5, \"x\": 1, \"y\": 1}, 3"), 5},
      {"[1, 2]", -1},
      {Level("{\"id\": 5, \"x\": 1, \"y\": 1}") + " x", -1},
      {Level("{\"id\": 05, \"x\": 1, \"y\": 1}"), -1},
      {Level("{\"id\": 5, \"x\": 1, \"y\": 1},"), -1},
      {Level("{\"id\": 5, \"x\": 1, \"y\": 1, \"z\": nul}"), -1},
      {"{\"id\": 1, \"bubbles\": [", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(MapDataScanner::Scan(c.text).has_value()) << c.text;
    eng::Resources::Provide(MapData::LevelPath(FILE_NUMBER), c.text);
    eng::LogCapture log;
    const std::optional<ObjectMapBubbleShooter> level = MapData::GetMapBubbleShooter(FILE_NUMBER);
    if (c.codeAt01 < 0) {
      EXPECT_FALSE(level.has_value()) << c.text;
      EXPECT_EQ(log.Count("failed to load", eng::LogLevel::Error), 1) << c.text;
    } else {
      ASSERT_TRUE(level.has_value()) << c.text;
      EXPECT_EQ(level->bubbles[0][1], c.codeAt01) << c.text;
    }
  }
}

// The packed levels are all of the plain shape, so a level start never pays for the general reader.
TEST_F(MapDataScannerTest, EveryPackedLevelTakesTheFastReader) {
  ASSERT_TRUE(MapData::LoadMap());
  ASSERT_FALSE(MapData::levelNums.empty());
  for (std::size_t i = 0; i < MapData::levelNums.size(); ++i) {
    const std::optional<std::string> text = eng::Resources::LoadText(MapData::LevelPath(static_cast<int>(i)));
    ASSERT_TRUE(text.has_value()) << i;
    EXPECT_TRUE(MapDataScanner::Scan(*text).has_value()) << MapData::LevelPath(static_cast<int>(i));
  }
}

}  // namespace
