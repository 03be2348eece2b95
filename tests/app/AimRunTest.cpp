// A played shot end to end: level 1 from the first touch to a popped cluster and the reload, through the
// executable with a scripted touch (the aim bounces off the left wall into the red group on the right).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;

int RunBubble(const std::string& args) {
  const std::string cmd = std::string(BUBBLE_TEST_BIN_DIR) + "/bubble " + args + " > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AimRun, ABankShotPopsTheRedGroupScoresAndReloads) {
  const fs::path dir = fs::temp_directory_path() / ("bubble-aim-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream script(dir / "shot.txt");
    // The camera rests at (5.5, 5.6) showing 21.6 world units on 960 pixels: (79.4, 299.4) is world
    // (1.21, 1.54), the same bank shot off the left wall as ever.
    // Level 1 opens with its tutorial popup: its OK sits at (270, 277).
    script << "5.0 tap 270 277\n";
    script << "7.5 down 79.44 299.44\n7.6 move 61.3 299.44\n7.8 move 52.22 290.37\n8.0 up 52.22 290.37\n";
  }
  const fs::path dump = dir / "dump.json";
  ASSERT_EQ(RunBubble("--headless --level 1 --frames 650 --seed 3 --input " + (dir / "shot.txt").string() +
                " --data-dir " + (dir / "data").string() + " --dump " + dump.string()),
            0);
  std::ifstream in(dump);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const eng::JsonParseResult parsed = eng::Json::Parse(text);
  ASSERT_TRUE(parsed.ok) << text.substr(0, 200);
  EXPECT_GT(parsed.value["score"].AsInt(), 0) << "the cluster popped";
  EXPECT_EQ(parsed.value["GameDefine"]["NUMBER_SHOTS"].AsInt(), 19) << "one move spent";
  EXPECT_TRUE(parsed.value["GameDefine"]["PLAYED"].AsBool());
  EXPECT_EQ(parsed.value["GameState"]["stateIngame"].AsInt(), 0) << "the shot closed";
  fs::remove_all(dir);
}

}  // namespace
