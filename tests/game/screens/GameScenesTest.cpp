// The executable's game options: --level, --levels and --dump, their refusals, and the snapshot's content.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CommandLine.h"
#include "engine/core/Json.h"
#include "engine/core/KeyValueStore.h"
#include "game/grid/GameDefine.h"
#include "game/screens/GameScenes.h"

namespace game {
namespace {

// Feeds the game's options through a real eng::CommandLine, then reads what was kept through
// RequestedLevel and DumpFile, and parses the text of DumpSnapshot back as JSON. The kept options
// outlive a parse, so they are cleared before and after each test. A refusal's text lands in
// error, which Parse does not reset, so it is worth checking only straight after a parse that was
// refused.
class GameScenesTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearRunOptions(); }
  void TearDown() override { ClearRunOptions(); }

  // Parses `args` with the game's options only; the message of a refusal lands in `error`.
  eng::CommandLine::Outcome Parse(std::vector<std::string> args) {
    eng::CommandLine cli("bubble", "[options]");
    AddOptions(cli);
    cli.SetReport([this](const std::string& message) { error = message; });
    // The program name goes in before the pointers are taken: inserting moves the strings, which
    // would leave earlier c_str() pointers dangling.
    args.insert(args.begin(), "bubble");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return cli.Parse(static_cast<int>(argv.size()), argv.data());
  }
  std::string error;
};

TEST_F(GameScenesTest, LevelOptionTakesAWholeLevelNumber) {
  EXPECT_EQ(Parse({"--level", "12"}), eng::CommandLine::Outcome::Run);
  EXPECT_EQ(RequestedLevel(), 12);
  // 0 and 3001 lie just outside the range, 1x starts as a number, and the empty string is a value
  // that is present but unusable.
  for (const char* bad : {"0", "-3", "x", "1x", "3001", ""}) {
    // Without this the 12 accepted above could still be there, and the nullopt check would not
    // show that the bad value was dropped.
    ClearRunOptions();
    EXPECT_EQ(Parse({"--level", bad}), eng::CommandLine::Outcome::Error) << bad;
    EXPECT_EQ(RequestedLevel(), std::nullopt) << bad;
    EXPECT_NE(error.find("--level takes a whole number from 1 to 3000"), std::string::npos) << error;
  }
  // A missing value gets its own message, unlike the empty one in the loop.
  EXPECT_EQ(Parse({"--level"}), eng::CommandLine::Outcome::Error);
  EXPECT_EQ(error, "bubble: --level needs a value: N");
}

TEST_F(GameScenesTest, DumpAndLevelsOptionsCheckTheirPaths) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("game-options-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  EXPECT_EQ(Parse({"--dump", (dir / "x.json").string()}), eng::CommandLine::Outcome::Run);
  EXPECT_EQ(DumpFile(), (dir / "x.json").string());
  EXPECT_FALSE(std::filesystem::exists(dir / "x.json")) << "the check leaves no file behind";

  EXPECT_EQ(Parse({"--dump", (dir / "missing" / "x.json").string()}), eng::CommandLine::Outcome::Error);
  EXPECT_NE(error.find("--dump cannot write"), std::string::npos) << error;
  EXPECT_EQ(Parse({"--levels", (dir / "missing").string()}), eng::CommandLine::Outcome::Error);
  EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
  // The folder exists but is still empty, since the accepted --dump left nothing in it, so this
  // reaches a different refusal from the missing folder.
  EXPECT_EQ(Parse({"--levels", dir.string()}), eng::CommandLine::Outcome::Error) << "a folder without levels";
  EXPECT_NE(error.find("holds none"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST_F(GameScenesTest, SnapshotIsJsonWithCountersAndStore) {
  eng::Prefs::SetInt("level", 7);
  // The quotes in the key and the backslash in the value must be escaped in the snapshot, or the
  // parse fails or returns other text.
  eng::Prefs::SetString("name \"quoted\"", "a\\b");
  GameDefine::NUMBER_SHOTS = 23;
  const eng::JsonParseResult parsed = eng::Json::Parse(DumpSnapshot());
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.value["GameDefine"]["NUMBER_SHOTS"].AsInt(), 23);
  // Stored as the integer 7, but the snapshot writes store values as strings.
  EXPECT_EQ(parsed.value["store"]["level"].AsString(), "7");
  EXPECT_EQ(parsed.value["store"]["name \"quoted\""].AsString(), "a\\b");
  EXPECT_TRUE(parsed.value["GameState"]["state"].IsNumber());
  EXPECT_TRUE(parsed.value["GameManager"]["mode"].IsNumber());
  eng::Prefs::DeleteKey("name \"quoted\"");
}

}  // namespace
}  // namespace game
