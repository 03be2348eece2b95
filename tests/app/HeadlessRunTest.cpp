#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Binary() {
  return std::string(BUBBLE_TEST_BIN_DIR) + "/bubble";
}

struct RunResult {
  int code;
  std::string output;
};

RunResult Execute(const std::string& args) {
  std::string cmd = Binary() + " " + args + " 2>&1";
  RunResult r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bubble-run-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(HeadlessRun, BootsToHomeAndWritesAScreenshotOfTheRequestedFrame) {
  fs::path shot = dir / "home.png";
  RunResult r = Execute("--headless --frames 130 --seed 1 --data-dir " + (dir / "data").string() + " --screenshot " +
                  shot.string() + "@125");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("loaded 'Home'"), std::string::npos) << r.output;
  ASSERT_TRUE(fs::exists(shot));
  std::ifstream f(shot, std::ios::binary);
  char sig[8] = {};
  f.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_TRUE(fs::exists(dir / "data" / "progress.db")) << "the first run stores its progress";
}

TEST_F(HeadlessRun, RejectsBadFlagsWithExitCode2) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {{"--frames x", "--frames takes a whole number"},
               {"--size 12", "--size takes WxH"},
               {"--safe-area 1,2", "--safe-area takes"},
               {"--bogus", "unknown option --bogus"}};
  for (const Case& c : cases) {
    RunResult r = Execute(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

TEST_F(HeadlessRun, OtherScreenSizesAndASafeAreaRun) {
  for (const char* size : {"1080x1920", "1080x2340", "1536x2048"}) {
    fs::path shot = dir / (std::string(size) + ".png");
    RunResult r = Execute(std::string("--headless --frames 5 --size ") + size + " --safe-area 0,80,0,40 --data-dir " +
                    (dir / "data").string() + " --screenshot " + shot.string());
    EXPECT_EQ(r.code, 0) << size << r.output;
    EXPECT_TRUE(fs::exists(shot)) << size;
  }
}

TEST_F(HeadlessRun, LevelFlagOpensTheGameplaySceneAndDumpShowsTheGrid) {
  fs::path dump = dir / "dump.json";
  RunResult r = Execute("--headless --level 1 --frames 150 --seed 3 --data-dir " + (dir / "data").string() +
                        " --dump " + dump.string());
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream f(dump);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto grid = text.find("\"grid\": [");
  ASSERT_NE(grid, std::string::npos) << text.substr(0, 200);
  // Level 1 starts with a full top row: no empty cell among its first 11 codes.
  auto row = text.find('[', grid + 9);
  auto end = text.find(']', row);
  std::string first = text.substr(row + 1, end - row - 1);
  EXPECT_EQ(std::count(first.begin(), first.end(), ','), 10) << first;
  EXPECT_EQ(first.find(" 0,"), std::string::npos) << first;
  EXPECT_NE(text.find("\"level\": \"1\""), std::string::npos) << "the store holds the level";
  EXPECT_NE(text.find("\"current_live\": \"4\""), std::string::npos) << "quitting in the level cost its life";
}

}  // namespace
