// The map as the executable opens it from Home, for players standing on levels at every place of a page, on
// every portrait shape: the snapshot names the levels whose buttons lie inside the map's view and whether the
// marker does, and the player's own level and the marker are among them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
  const char* name;
  int width, height;
  int left, top, right, bottom;  // safe-area insets in pixels
};

constexpr Shape SHAPES[] = {
    {"540x960", 540, 960, 0, 0, 0, 0},          {"540x1170 notch", 540, 1170, 0, 44, 0, 34},
    {"540x1200", 540, 1200, 0, 0, 0, 0},        {"768x1024", 768, 1024, 0, 0, 0, 0},
    {"1080x1920", 1080, 1920, 0, 0, 0, 0},
};
// The last place of a page, its first, its second, and their like further on.
constexpr int LEVELS[] = {11, 12, 52, 53};
// Home's Play sits 525 canvas units above the safe area's bottom, centred; the canvases scale 1080 x 1920 units
// to the screen by the geometric mean of the two ratios. Play is pressed once Home has faded in, and the map
// has opened and faded in well before the last frame.
constexpr double PLAY_AT_SECONDS = 2.0;
constexpr int FRAMES = 270;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class MapViewRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bubble-mapview-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The folder of one run: a store past its first run whose best level is the one before `level`, the press of
  // Play for the shape, and the command that writes the snapshot.
  std::string Prepare(const Shape& shape, int level) {
    const fs::path run = dir / (std::to_string(shape.width) + "x" + std::to_string(shape.height) + "-" +
                                std::to_string(shape.top) + "-" + std::to_string(level));
    fs::create_directories(run / "data");
    eng::KeyValueStore store;
    EXPECT_EQ(store.Open((run / "data" / "progress.db").string()).status, eng::OpenStatus::Ok);
    store.SetInt("is_firt_open_app", 1);
    store.SetInt("level", level);
    store.SetInt("BestLevelFinish", level - 1);
    store.Close();
    const double scale = std::sqrt(shape.width / 1080.0 * shape.height / 1920.0);
    std::ofstream(run / "input.txt") << PLAY_AT_SECONDS << " tap " << shape.width / 2 << " "
                                     << static_cast<int>(shape.bottom + 525 * scale) << "\n";
    return std::string(BUBBLE_TEST_BIN_DIR) + "/bubble --headless --ads none --seed 5 --frames " +
           std::to_string(FRAMES) + " --size " + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
           " --safe-area " + std::to_string(shape.left) + "," + std::to_string(shape.top) + "," +
           std::to_string(shape.right) + "," + std::to_string(shape.bottom) + " --input " + (run / "input.txt").string() +
           " --data-dir " + (run / "data").string() + " --dump " + (run / "dump.json").string() + " > " +
           (run / "log.txt").string() + " 2>&1; echo $? > " + (run / "status").string();
  }

  fs::path dir;
};

TEST_F(MapViewRun, ThePlayersLevelAndTheMarkerAreInViewOnEveryShape) {
  for (const Shape& shape : SHAPES) {
    // The four levels of a shape run side by side.
    std::string batch;
    for (const int level : LEVELS) batch += "(" + Prepare(shape, level) + ") & ";
    batch += "wait";
    ASSERT_EQ(std::system(batch.c_str()), 0);
    for (const int level : LEVELS) {
      SCOPED_TRACE(std::string(shape.name) + ", stored level " + std::to_string(level));
      const fs::path run = dir / (std::to_string(shape.width) + "x" + std::to_string(shape.height) + "-" +
                                  std::to_string(shape.top) + "-" + std::to_string(level));
      ASSERT_EQ(ReadFile(run / "status"), "0\n") << ReadFile(run / "log.txt");
      const eng::JsonParseResult dump = eng::Json::Parse(ReadFile(run / "dump.json"));
      ASSERT_TRUE(dump.ok);
      const eng::JsonValue& map = dump.value["map"];
      ASSERT_TRUE(map.IsObject()) << "the run ends on the map\n" << ReadFile(run / "log.txt");
      EXPECT_EQ(map["makerLevel"].AsInt(), level);
      const std::vector<int> seen = map["levelsInView"].IntArray();
      std::string text;
      for (const int n : seen) text += " " + std::to_string(n);
      EXPECT_NE(std::find(seen.begin(), seen.end(), level), seen.end()) << "levels in view:" << text;
      EXPECT_TRUE(map["markerInView"].AsBool());
    }
  }
}

}  // namespace
