// The way around a level through the executable, after a first run: Home's Play opens the map, the first
// level's button opens its popup, Play opens the level, one aimed shot wins it, Continue goes back to the map,
// and the marker walks to the next level, whose popup opens. A press on a locked level does nothing; the side
// menu's padlock opens the unlock-stage popup, whose close opens the popup of the stored level. Progress and the
// map's state are read back from the run's snapshot.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/core/Json.h"
#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

// Script pixels of the 540 x 960 screen, origin bottom-left; the canvases map 1080 x 1920 units at half a pixel.
// Home's Play; the first level's button with the map at its bottom; the level popup's Play; the shot straight
// up from the launcher, once the OK of level 1's tutorial popup has closed it; the win popup's Continue
// (pressed twice: the second press must change nothing).
constexpr const char* SCRIPT =
    "4.0 tap 270 262\n"
    "7.0 tap 270 75\n"
    "8.0 tap 270 345\n"
    "14.5 tap 270 277\n"
    "16.5 down 268 400\n16.6 move 268 390\n16.8 up 268 390\n"
    "24.0 tap 270 355\n"
    "25.0 tap 270 355\n";

// Three reds in the middle of the top row, three moves: the one shot makes four and clears the row.
std::string OneShotLevel() {
  std::ostringstream out;
  out << "{\"id\": 1, \"steps_num\": 3, \"target_bubbles\": {\"type_4\": 3}, \"target_scores\": [10, 20, 30], "
         "\"bubbles\": [";
  for (int x = 0; x < 11; ++x) out << (x ? ", " : "") << "{\"id\": " << (x >= 4 && x <= 6 ? 3 : 7) << ", \"x\": " << x << ", \"y\": 1}";
  out << "]}\n";
  return out.str();
}

class MapRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bubble-maprun-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
  }
  void TearDown() override { fs::remove_all(dir); }

  eng::JsonValue Run(int frames, const std::string& script) {
    std::ofstream(dir / "levels" / "level_0.json") << OneShotLevel();
    std::ofstream(dir / "input.txt") << script;
    // No ad fills: no banner over the map's first level and no interstitial before the map.
    return RunBubbleForDump("--ads none --seed 3 --frames " + std::to_string(frames) + " --levels " + (dir / "levels").string() +
                                " --input " + (dir / "input.txt").string() + " --data-dir " + (dir / "data").string(),
                            dir / "dump.json");
  }

  fs::path dir;
};

constexpr int POPUP_LEVEL = 1;

TEST_F(MapRun, HomeMapLevelWinAndBackWalksTheMarkerToTheNextLevel) {
  // The very first run only opens Home: the title's intro gives the starter boosters (and would send Play
  // straight into level 1).
  const eng::JsonValue first = Run(300, "");
  EXPECT_EQ(first["store"]["is_firt_open_app"].AsInt(), 1);
  EXPECT_EQ(first["store"]["Rainbow"].AsInt(), 1);

  const eng::JsonValue dump = Run(1920, SCRIPT);
  const eng::JsonValue& store = dump["store"];
  EXPECT_EQ(store["Rainbow"].AsInt(), 1) << "the boosters are given once";
  EXPECT_EQ(dump["levelEnd"]["result"].AsString(), "won");
  EXPECT_EQ(dump["levelEnd"]["level"].AsInt(), 1);
  EXPECT_EQ(store["BestLevelFinish"].AsInt(), 1);
  EXPECT_EQ(store["level"].AsInt(), 2);
  EXPECT_FALSE(store.Has("current_live")) << "playing and winning costs no life";
  const eng::JsonValue& map = dump["map"];
  ASSERT_TRUE(map.IsObject()) << "the run ends on the map";
  EXPECT_EQ(map["makerLevel"].AsInt(), 2) << "the marker walked on from the level won";
  EXPECT_EQ(map["makerClip"].AsString(), "idle");
  EXPECT_FALSE(map["nextLevel"].AsBool());
  EXPECT_EQ(map["showPopup"].AsInt(), POPUP_LEVEL) << "the next level's popup opened after the walk";
}

// Script pixels of the map of a player on level 53 (best level 52) at 540 x 960: Home's Play, the locked
// level 55, the stored level 53, the side menu's padlock, the unlock-stage popup's close.
constexpr const char* TO_THE_MAP = "2.0 tap 270 262\n";
constexpr const char* TAP_LOCKED_55 = "4.0 tap 157 445\n";
constexpr const char* TAP_STORED_53 = "4.0 tap 297 270\n";
constexpr const char* TAP_PADLOCK = "4.0 tap 475 645\n";
constexpr const char* CLOSE_UNLOCK_STAGE = "6.0 tap 445 630\n";
constexpr int POPUP_NONE = 0;
constexpr int POPUP_UNLOCK_STAGE = 9;

TEST_F(MapRun, ALockedLevelDoesNothingAndThePadlockOpensTheUnlockStagePopupWhoseCloseOpensTheStoredLevel) {
  const auto run = [this](const std::string& script) {
    fs::remove_all(dir / "data");
    WriteProgressStore(dir / "data", 53, 52);
    std::ofstream(dir / "input.txt") << script;
    return RunBubbleForDump("--ads none --seed 3 --frames 480 --input " + (dir / "input.txt").string() +
                                " --data-dir " + (dir / "data").string(),
                            dir / "dump.json");
  };
  struct Case {
    const char* what;
    std::string script;
    int showPopup;
    const char* levelPopup;  // the level popup's title, or null when it is not open
  };
  const Case cases[] = {
      {"a locked level", std::string(TO_THE_MAP) + TAP_LOCKED_55, POPUP_NONE, nullptr},
      {"the stored level", std::string(TO_THE_MAP) + TAP_STORED_53, POPUP_LEVEL, "Level 53"},
      {"the padlock", std::string(TO_THE_MAP) + TAP_PADLOCK, POPUP_UNLOCK_STAGE, nullptr},
      {"the padlock, then the close", std::string(TO_THE_MAP) + TAP_PADLOCK + CLOSE_UNLOCK_STAGE, POPUP_LEVEL,
       "Level 53"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const eng::JsonValue dump = run(c.script);
    ASSERT_TRUE(dump["map"].IsObject()) << "the run ends on the map";
    EXPECT_EQ(dump["map"]["showPopup"].AsInt(), c.showPopup);
    if (c.levelPopup) {
      EXPECT_EQ(dump["map"]["levelPopup"].AsString(), c.levelPopup);
    } else {
      EXPECT_TRUE(dump["map"]["levelPopup"].IsNull());
    }
    EXPECT_EQ(dump["store"]["level"].AsInt(), 53) << "only the stored level is the level to play";
  }
}

}  // namespace
