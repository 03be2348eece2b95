/*
 * Feeds small JSON texts to the level reader and checks the resulting grid, game mode, failure
 * reason and log lines. Some tests build the record directly from parsed JSON; others register a
 * text under a resource path and load it by number through MapData, which adds the size check and
 * the error lines. Reading a level also writes the global GameManager::modeGame, so the fixture
 * resets that and the registered texts after each test. Further tests cover the level list, the
 * boss records and a folder of fuzzing seeds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/grid/GameManager.h"
#include "game/grid/MapData.h"
#include "game/grid/ObjectMapBubbleShooter.h"

using game::GameManager;
using game::MapData;
using game::ObjectMapBubbleShooter;
using Mode = GameManager::ModGame;

namespace {

// Goes straight to the general reader, without Resources or MapData, so a refusal shows in the
// record's loaded and failure members. The check is an EXPECT because gtest's ASSERT macros return
// without a value and cannot be used in a function that returns one. Building the record also sets
// GameManager::modeGame.
ObjectMapBubbleShooter Parse(const std::string& text) {
  eng::JsonParseResult parsed = eng::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text;
  return ObjectMapBubbleShooter(parsed.value);
}

// The arguments are pasted in as raw JSON, so a caller can pass a wrong type on purpose: scores of
// "7" gives a number where an array belongs. The cells come without their outer brackets,
// separated by commas.
std::string Level(const std::string& targets, const std::string& cells, const std::string& scores = "[1, 2, 3]") {
  return "{\"id\": 4, \"steps_num\": 30, \"target_bubbles\": " + targets + ", \"target_scores\": " + scores +
         ", \"bubbles\": [" + cells + "]}";
}

class LevelReaderTest : public ::testing::Test {
 protected:
  // Both the provided texts and the mode are global; left in place they would leak into the next
  // test.
  void TearDown() override {
    eng::Resources::ClearProvided();
    GameManager::modeGame = Mode::Pop_The_Top;
  }
};

// When the objective has several keys, the last one in file order wins and supplies mode, count
// and name together: type_3 then type_1 gives Drop_The_Pigs with 12, the reverse order
// Free_The_Nestlings with 5. An unknown key falls back to Pop_The_Top but keeps its count and
// name.
TEST_F(LevelReaderTest, ObjectiveKeySelectsTheMode) {
  struct Case {
    const char* targets;
    Mode mode;
    int count;
    const char* name;  // "" for no key
  };
  const Case cases[] = {
      {"{\"type_3\": 5, \"type_1\": 12}", Mode::Drop_The_Pigs, 12, "type_1"},
      {"{\"type_1\": 12, \"type_3\": 5}", Mode::Free_The_Nestlings, 5, "type_3"},
      {"{\"type_2\": 1}", Mode::Piggy_Middle, 1, "type_2"},
      {"{\"type_4\": 40}", Mode::Pop_The_Top, 40, "type_4"},
      {"{\"anything\": 7}", Mode::Pop_The_Top, 7, "anything"},
      {"{\"type_1\": \"9\"}", Mode::Drop_The_Pigs, 9, "type_1"},
      {"{}", Mode::Pop_The_Top, 0, ""},
  };
  for (const Case& c : cases) {
    // No case expects this mode, so a reader that forgot to set the mode would fail every case.
    GameManager::modeGame = Mode::Beat_The_Clock;
    ObjectMapBubbleShooter level = Parse(Level(c.targets, "{\"id\": 3, \"x\": 4, \"y\": 6}"));
    ASSERT_TRUE(level.loaded) << c.targets << ": " << level.failure;
    EXPECT_EQ(GameManager::modeGame, c.mode) << c.targets;
    EXPECT_EQ(level.countTarget, c.count) << c.targets;
    EXPECT_EQ(level.nameTarget.value_or(""), c.name) << c.targets;
  }
  // No "target_bubbles" at all reads as an empty objective.
  ObjectMapBubbleShooter level = Parse("{\"steps_num\": 3, \"target_scores\": [1, 2, 3], "
                                       "\"bubbles\": [{\"id\": 1, \"x\": 0, \"y\": 1}]}");
  EXPECT_TRUE(level.loaded);
  EXPECT_FALSE(level.nameTarget.has_value());
  EXPECT_EQ(GameManager::modeGame, Mode::Pop_The_Top);
}

// In the ordinary modes a cell lands at row y - 1, column x. With type_2 it lands at row y - 2,
// and an odd y also moves it one column left: x 4, y 5 goes to row 3, column 3, while x 4, y 6
// goes to row 4, column 4.
TEST_F(LevelReaderTest, CellsLandWhereTheModeSays) {
  struct Case {
    const char* targets;
    const char* cell;
    int row, col, code;
  };
  const Case cases[] = {
      {"{\"type_4\": 1}", "{\"id\": 3, \"x\": 0, \"y\": 1}", 0, 0, 3},
      {"{\"type_4\": 1}", "{\"id\": 0, \"x\": 3, \"y\": 2}", 1, 3, 7},     // 0 becomes 7
      {"{\"type_4\": 1}", "{\"id\": \"12\", \"x\": 3.9, \"y\": 2}", 1, 3, 12},  // numeric text, fraction cut
      {"{\"type_2\": 1}", "{\"id\": 3, \"x\": 4, \"y\": 5}", 3, 3, 3},     // odd y: one column left
      {"{\"type_2\": 1}", "{\"id\": 3, \"x\": 4, \"y\": 6}", 4, 4, 3},
  };
  for (const Case& c : cases) {
    // The added cell at y 6 fixes the row count at 6 whatever y the tested cell has, because rows
    // are counted from the largest y.
    ObjectMapBubbleShooter level =
        Parse(Level(c.targets, std::string(c.cell) + ", {\"id\": 1, \"x\": 10, \"y\": 6}"));
    ASSERT_TRUE(level.loaded) << c.cell << ": " << level.failure;
    EXPECT_EQ(level.row, 6);
    EXPECT_EQ(level.col, 11);
    EXPECT_EQ(level.bubbles[c.row][c.col], c.code) << c.cell;
  }
}

// Cells are applied in file order, so a later one at the same place wins. Code 7 in a file stores
// 0, the empty cell, whereas code 100 leaves the place as it was.
TEST_F(LevelReaderTest, SevenEmptiesAndHundredSkips) {
  ObjectMapBubbleShooter level = Parse(Level("{\"type_4\": 1}",
                                             "{\"id\": 5, \"x\": 3, \"y\": 2}, {\"id\": 7, \"x\": 3, \"y\": 2}, "
                                             "{\"id\": 5, \"x\": 4, \"y\": 2}, {\"id\": 100, \"x\": 4, \"y\": 2}, "
                                             "{\"id\": 2, \"x\": 0, \"y\": 1}"));
  ASSERT_TRUE(level.loaded);
  EXPECT_EQ(level.bubbles[1][3], 0);  // the later 7 overwrote with an empty cell
  EXPECT_EQ(level.bubbles[1][4], 5);  // 100 changed nothing
  EXPECT_EQ(level.id_level, 4);
  EXPECT_EQ(level.steps_num, 30);
  EXPECT_EQ(level.targetScores, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(LevelReaderTest, RowsAreTheLargestY) {
  // The last element has y 9: 9 rows. Unsorted cells still give the largest y.
  EXPECT_EQ(Parse(Level("{}", "{\"id\": 1, \"x\": 0, \"y\": 1}, {\"id\": 1, \"x\": 0, \"y\": 9}")).row, 9);
  ObjectMapBubbleShooter unsorted =
      Parse(Level("{}", "{\"id\": 1, \"x\": 0, \"y\": 12}, {\"id\": 2, \"x\": 5, \"y\": 3}"));
  ASSERT_TRUE(unsorted.loaded);
  EXPECT_EQ(unsorted.row, 12);
  // Rows are stored from index 0, so y 12 is the last of 12 rows and y 3 is index 2.
  EXPECT_EQ(unsorted.bubbles[11][0], 1);
  EXPECT_EQ(unsorted.bubbles[2][5], 2);
  // In the rotating mode the last row stays empty.
  ObjectMapBubbleShooter piggy = Parse(Level("{\"type_2\": 1}", "{\"id\": 9, \"x\": 5, \"y\": 4}"));
  ASSERT_TRUE(piggy.loaded);
  // The row count still comes from y alone, giving 4, but the cell moves to row 4 - 2 = 2, so
  // index 3 is never filled.
  EXPECT_EQ(piggy.row, 4);
  EXPECT_EQ(piggy.bubbles[2][5], 9);
  for (int v : piggy.bubbles[3]) EXPECT_EQ(v, 0);
}

// A stray cell costs a warning, not the level, as long as another cell lands inside. The bounds
// apply to the position after the mode's shift, which is why x 11 is accepted on an odd y and
// skipped on an even one.
TEST_F(LevelReaderTest, CellsOutsideTheGridAreSkippedWithALogLine) {
  eng::LogCapture log;
  ObjectMapBubbleShooter level = Parse(Level("{\"type_2\": 1}",
                                             "{\"id\": 1, \"x\": 0, \"y\": 1}, "    // row -1
                                             "{\"id\": 1, \"x\": 0, \"y\": 3}, "    // odd y: column -1
                                             "{\"id\": 1, \"x\": 11, \"y\": 4}, "   // column 11
                                             "{\"id\": 2, \"x\": 11, \"y\": 5}, "   // odd y: column 10, inside
                                             "{\"id\": 3, \"x\": 5, \"y\": 6}"));
  ASSERT_TRUE(level.loaded);
  EXPECT_EQ(log.Count("lies outside the grid; skipped", eng::LogLevel::Warning), 3);
  // x 11, y 5 becomes row 5 - 2 = 3, column 11 - 1 = 10, the last column.
  EXPECT_EQ(level.bubbles[3][10], 2);
  EXPECT_EQ(level.bubbles[4][5], 3);
}

// Each is refused by the general reader and by the fast one (which hands what it cannot read to the
// general one), with one error line.
TEST_F(LevelReaderTest, FilesThatCannotMakeALevelFail) {
  // A good cell placed beside a bad one proves that the bad one alone sinks the file. It also
  // keeps the largest y at 1 when the other y is hugely negative, so checking only the largest
  // would not be enough.
  const std::string inside = "{\"id\": 1, \"x\": 1, \"y\": 1}";
  // Coordinates are passed as text so that a case can hold exponents, quoted numbers and values no
  // int could carry.
  const auto cell = [](const std::string& x, const std::string& y) {
    return "{\"id\": 3, \"x\": " + x + ", \"y\": " + y + "}";
  };
  struct Case {
    const char* name;
    std::string text;
    // A fragment of the expected failure text, not the whole message.
    const char* reason;
  };
  // The first cases are readable but leave nothing to play; the later ones hold numbers out of
  // range. The limits differ from the skipping rule: x 11 is only skipped, since the rotating mode
  // can shift it inside, but x 12 refuses the file. Likewise y 200 loads and y 201 does not.
  const Case cases[] = {
      {"array root", "[1, 2, 3]", "not a JSON object"},
      {"two scores", Level("{}", "{\"id\": 1, \"x\": 0, \"y\": 1}", "[10, 20]"), "3 are needed"},
      {"no scores", Level("{}", "{\"id\": 1, \"x\": 0, \"y\": 1}", "7"), "3 are needed"},
      {"no cells", Level("{}", ""), "holds no cell"},
      {"y zero", Level("{}", "{\"id\": 1, \"x\": 0, \"y\": 0}"), "no cell lies inside"},
      {"all outside", Level("{}", "{\"id\": 1, \"x\": 11, \"y\": 3}"), "no cell of the level"},
      {"only empties", Level("{}", "{\"id\": 7, \"x\": 1, \"y\": 3}, {\"id\": 100, \"x\": 2, \"y\": 3}"),
       "no cell of the level"},
      {"piggy outside", Level("{\"type_2\": 1}", "{\"id\": 3, \"x\": 0, \"y\": 1}"), "no cell of the level"},
      // Beyond what any level can hold: refused before anything is sized from the numbers.
      {"y at the int maximum", Level("{}", cell("0", "2147483647")), "beyond what a level can hold"},
      {"y past the int range", Level("{}", cell("0", "21474836473")), "does not fit a 32-bit integer"},
      {"y at the int minimum", Level("{}", cell("0", "-2147483648") + ", " + inside), "beyond what a level"},
      {"y far below", Level("{}", cell("0", "-1e300") + ", " + inside), "does not fit a 32-bit integer"},
      {"y cut from 1e308", Level("{}", cell("0", "1e308")), "does not fit a 32-bit integer"},
      {"y as text past the range", Level("{}", cell("0", "\"9999999999\"")), "does not fit a 32-bit integer"},
      {"centre x at the minimum", Level("{\"type_2\": 1}", cell("-2147483648", "3") + ", " + inside),
       "beyond what a level can hold"},
      {"x past the columns", Level("{}", cell("12", "1")), "beyond what a level can hold"},
      {"x below zero", Level("{}", cell("-1", "1") + ", " + inside), "beyond what a level can hold"},
      {"one row too many", Level("{}", inside + ", " + cell("0", "201")), "beyond what a level can hold"},
      {"moves too many", "{\"steps_num\": 1000, \"target_scores\": [1, 2, 3], \"bubbles\": [" + inside + "]}",
       "0 to 999 moves"},
      {"moves below zero", "{\"steps_num\": -1, \"target_scores\": [1, 2, 3], \"bubbles\": [" + inside + "]}",
       "0 to 999 moves"},
      {"score past the range", Level("{}", inside, "[1, 2, 3000000000]"), "\"target_scores\" 3000000000"},
      {"objective past the range", Level("{\"type_4\": 1e10}", inside), "\"target_bubbles\""},
      {"cell code past the range", Level("{}", "{\"id\": -3000000000, \"x\": 0, \"y\": 1}"), "cell 0 \"id\""},
  };
  for (const Case& c : cases) {
    eng::LogCapture log;
    ObjectMapBubbleShooter level = Parse(c.text);
    EXPECT_FALSE(level.loaded) << c.name;
    EXPECT_NE(level.failure.find(c.reason), std::string::npos) << c.name << ": " << level.failure;
    // A refused record must not expose a half-filled grid.
    EXPECT_TRUE(level.bubbles.empty()) << c.name;

    // Drops whatever the direct read logged, so the exact counts below cover the loader alone.
    log.Clear();
    eng::Resources::Provide("leveldragon/level_900", c.text);
    EXPECT_FALSE(MapData::GetMapBubbleShooter(900).has_value()) << c.name;
    EXPECT_EQ(log.Count("level failed to load: leveldragon/level_900", eng::LogLevel::Error), 1) << c.name;
    EXPECT_EQ(log.Count("", eng::LogLevel::Error), 1) << c.name;
  }
}

// A missing file and a truncated one both return an empty optional; only the error line, which
// carries the path, tells them apart.
TEST_F(LevelReaderTest, MissingOrDamagedFilesFailToLoad) {
  eng::LogCapture log;
  EXPECT_FALSE(MapData::GetMapBubbleShooter(99999).has_value());
  EXPECT_TRUE(log.Contains("leveldragon/level_99999 is missing", eng::LogLevel::Error));
  eng::Resources::Provide("leveldragon/level_901", "{\"id\": 1, \"bubbles\": [");
  EXPECT_FALSE(MapData::GetMapBubbleShooter(901).has_value());
  EXPECT_TRUE(log.Contains("leveldragon/level_901 is not JSON", eng::LogLevel::Error));
}

// The number goes into the path unchanged and counts from zero, so the first level is number 0.
TEST_F(LevelReaderTest, LevelOneIsFileZero) {
  EXPECT_EQ(MapData::LevelPath(0), "leveldragon/level_0");
  EXPECT_EQ(MapData::LevelPath(249), "leveldragon/level_249");
  eng::Resources::Provide("leveldragon/level_0", Level("{\"type_1\": 2}", "{\"id\": 65, \"x\": 2, \"y\": 3}"));
  std::optional<ObjectMapBubbleShooter> level = MapData::GetMapBubbleShooter(0);
  ASSERT_TRUE(level.has_value());
  EXPECT_EQ(level->bubbles[2][2], 65);
  EXPECT_EQ(GameManager::modeGame, Mode::Drop_The_Pigs);
}

// LoadMap fills the static lists of MapData, while a boss record is returned by value in an
// optional. Both accept numbers written as text, such as "2" and "4".
TEST_F(LevelReaderTest, LevelInfoAndBossBehaviour) {
  eng::Resources::Provide("Levels/levelInfo", "{\"gameObjectives\": [0, \"2\", 4], \"levelNums\": [1, 2]}");
  ASSERT_TRUE(MapData::LoadMap());
  EXPECT_EQ(MapData::gameObjectives, (std::vector<std::int32_t>{0, 2, 4}));
  EXPECT_EQ(MapData::levelNums, (std::vector<std::int32_t>{1, 2}));

  eng::Resources::Provide("Levels/levelInfo", "not json");
  eng::LogCapture log;
  EXPECT_FALSE(MapData::LoadMap());
  // A failed load must empty the list filled by the successful one above, or stale objectives
  // would remain in use.
  EXPECT_TRUE(MapData::gameObjectives.empty());
  EXPECT_TRUE(log.Contains("level information failed to load", eng::LogLevel::Error));

  eng::Resources::Provide("boss_behaviours/grumbo",
                          "{\"randomise_player_shots\": true, \"player_shots_before_turn\": [3, 5], "
                          "\"possible_bubble_types\": [\"red\", \"honey_bomb\", \"hot_lava\", \"ghost\"], "
                          "\"number_shots_fired\": [\"4\"]}");
  std::optional<game::GameBossBehaviour> boss = MapData::GetGameBossBehaviour("grumbo");
  ASSERT_TRUE(boss.has_value());
  EXPECT_TRUE(boss->randomise_player_shots);
  EXPECT_EQ(boss->player_shots_before_turn, (std::vector<std::int32_t>{3, 5}));
  // The result keeps one entry per name in file order, so unknown names do not shorten the list.
  EXPECT_EQ(boss->possible_bubble_types, (std::vector<game::TypeItem>{game::TypeItem::red, game::TypeItem::Honey_bomb,
                                                                      game::TypeItem::Bomb, game::TypeItem::Bomb}))
      << "a name holding \"lava\" and an unknown name both read as Bomb";
  EXPECT_EQ(boss->number_shots_fired, (std::vector<std::int32_t>{4}));
  // The record has no such key, and an absent flag reads as false.
  EXPECT_FALSE(boss->randomise_shots_fired);
  EXPECT_FALSE(MapData::GetGameBossBehaviour("nobody").has_value());

  // An empty turn array would be taken modulo its length: the record is refused, with a line saying why.
  eng::Resources::Provide("boss_behaviours/empty",
                          "{\"player_shots_before_turn\": [], \"possible_bubble_types\": [\"red\"], "
                          "\"number_shots_fired\": [2]}");
  eng::LogCapture refused;
  EXPECT_FALSE(MapData::GetGameBossBehaviour("empty").has_value());
  EXPECT_TRUE(refused.Contains("boss behaviour empty refused", eng::LogLevel::Error));
}

}  // namespace

// The largest level a file may describe still loads, on both readers.
TEST_F(LevelReaderTest, TheTallestLevelLoads) {
  // y 200 is the highest accepted value and lands at row index 199; the two cells leave the rows
  // between them empty.
  const std::string tallest = "{\"id\": 1, \"x\": 1, \"y\": 1}, {\"id\": 3, \"x\": 0, \"y\": 200}";
  ObjectMapBubbleShooter level = Parse(Level("{}", tallest));
  ASSERT_TRUE(level.loaded) << level.failure;
  EXPECT_EQ(level.row, 200);
  eng::Resources::Provide("leveldragon/level_903", Level("{}", tallest));
  ASSERT_TRUE(MapData::GetMapBubbleShooter(903).has_value());
}

// The size limit has to be what refuses this file, so every cell in it is valid by itself.
TEST_F(LevelReaderTest, OversizedFilesAreRefusedUnread) {
  // A well-formed level of valid cells, only far too big.
  std::string cells;
  // Adds whole rows of 11 cells until the cells alone exceed the limit. y runs from 1 to 200 and
  // then returns to 1, because 200 % 200 + 1 is 1; a y of 201 would be refused for another reason.
  // Repeated positions are harmless, as a later cell overwrites an earlier one.
  for (int y = 1; cells.size() <= MapData::MAX_LEVEL_BYTES; y = y % 200 + 1)
    for (int x = 0; x < 11; ++x) cells += (cells.empty() ? "" : ", ") + std::string("{\"id\": 2, \"x\": ") +
                                          std::to_string(x) + ", \"y\": " + std::to_string(y) + "}";
  eng::LogCapture log;
  eng::Resources::Provide("leveldragon/level_904", Level("{}", cells));
  EXPECT_FALSE(MapData::GetMapBubbleShooter(904).has_value());
  // The number in the message ties this test to the present limit, so changing MAX_LEVEL_BYTES
  // means changing this text too.
  EXPECT_TRUE(log.Contains("more than the 1048576 a level file may", eng::LogLevel::Error));
  EXPECT_EQ(log.Count("", eng::LogLevel::Error), 1);
}

// The fuzzing seeds: inputs that once made the reader allocate without bound or overflow fail cleanly; the
// valid levels among them ("valid-*") load.
TEST_F(LevelReaderTest, FuzzSeedsFailCleanlyOrLoad) {
  namespace fs = std::filesystem;
  // Iterating over a folder that does not exist throws, which fails the test instead of skipping
  // the seeds.
  const fs::path dir = fs::path(BUBBLE_TEST_SOURCE_DIR) / "fuzz" / "corpus" / "level";
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    // Binary mode keeps newline translation from altering the seed bytes.
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Resources::Provide("leveldragon/level_905", text);
    eng::LogCapture log;
    if (entry.path().filename().string().starts_with("valid-")) {
      EXPECT_TRUE(MapData::GetMapBubbleShooter(905).has_value()) << entry.path();
      continue;
    }
    EXPECT_FALSE(MapData::GetMapBubbleShooter(905).has_value()) << entry.path();
    EXPECT_EQ(log.Count("level failed to load", eng::LogLevel::Error), 1) << entry.path();
    // Counts only the seeds that must fail; the valid ones leave the loop earlier.
    ++files;
  }
  // With a nearly empty folder the loop would check little and still pass, so a minimum is
  // required. It is a lower bound, so seeds can be added freely.
  EXPECT_GE(files, 7);
}
