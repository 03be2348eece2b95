// The executable's game options: --level and --dump, their refusals, and the snapshot's content.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/KeyValueStore.h"
#include "game/grid/GameDefine.h"
#include "game/screens/GameScenes.h"

namespace game {
namespace {

// Hands out `values` one by one, then nothing.
std::function<std::optional<std::string>()> Values(std::vector<std::string> values) {
  auto index = std::make_shared<std::size_t>(0);
  return [values, index]() -> std::optional<std::string> {
    if (*index >= values.size()) return std::nullopt;
    return values[(*index)++];
  };
}

class GameScenesTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearRunOptions(); }
  void TearDown() override { ClearRunOptions(); }
};

TEST_F(GameScenesTest, LevelFlagTakesALevelNumber) {
  EXPECT_TRUE(HandleFlag("--level", Values({"12"})));
  EXPECT_EQ(RequestedLevel(), 12);
  for (const char* bad : {"0", "-3", "x", "3001", ""}) {
    ClearRunOptions();
    EXPECT_TRUE(HandleFlag("--level", Values({bad}))) << bad;
    EXPECT_EQ(RequestedLevel(), std::nullopt) << bad;
  }
  ClearRunOptions();
  EXPECT_TRUE(HandleFlag("--level", Values({})));
  EXPECT_EQ(RequestedLevel(), std::nullopt);
}

TEST_F(GameScenesTest, DumpFlagAndOtherFlags) {
  EXPECT_TRUE(HandleFlag("--dump", Values({"/tmp/x.json"})));
  EXPECT_EQ(DumpFile(), "/tmp/x.json");
  EXPECT_FALSE(HandleFlag("--frames", Values({"3"})));
}

TEST_F(GameScenesTest, SnapshotIsJsonWithCountersAndStore) {
  eng::Prefs::SetInt("level", 7);
  eng::Prefs::SetString("name \"quoted\"", "a\\b");
  GameDefine::NUMBER_SHOTS = 23;
  const eng::JsonParseResult parsed = eng::Json::Parse(DumpSnapshot());
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.value["GameDefine"]["NUMBER_SHOTS"].AsInt(), 23);
  EXPECT_EQ(parsed.value["store"]["level"].AsString(), "7");
  EXPECT_EQ(parsed.value["store"]["name \"quoted\""].AsString(), "a\\b");
  EXPECT_TRUE(parsed.value["GameState"]["state"].IsNumber());
  EXPECT_TRUE(parsed.value["GameManager"]["mode"].IsNumber());
  eng::Prefs::DeleteKey("name \"quoted\"");
}

}  // namespace
}  // namespace game
