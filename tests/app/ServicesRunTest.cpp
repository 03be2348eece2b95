// The service layer in the real executable: a boot to the home screen with a remote-overrides file writes
// the screen view to the local event file and keeps the fetched value as the saved copy.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;

// The run gets its own folder under the temporary directory, named after the process id, so
// parallel test processes do not share a store or an event file. A failed ASSERT returns before
// the last remove_all and leaves the files behind.
TEST(ServicesRun, HomeBootSendsTheScreenViewAndKeepsTheRemoteValue) {
  const fs::path dir = fs::temp_directory_path() / ("bubble-services-" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left; an old store or event file
  // could satisfy the checks below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "remote.json") << R"({"interstitial_time_gap": 77, "game_play_poup_rate": false})";
  const std::string cmd = std::string(BUBBLE_TEST_BIN_DIR) + "/bubble --headless --frames 240 --seed 1 --data-dir " +
                          (dir / "data").string() + " --remote-config " + (dir / "remote.json").string() + " --dump " +
                          (dir / "dump.json").string() + " > /dev/null 2>&1";
  // std::system returns a wait status, not the exit code, so it is unpacked with WIFEXITED and
  // WEXITSTATUS.
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;

  std::ifstream dumpFile(dir / "dump.json");
  const std::string text((std::istreambuf_iterator<char>(dumpFile)), std::istreambuf_iterator<char>());
  const eng::JsonParseResult dump = eng::Json::Parse(text);
  ASSERT_TRUE(dump.ok);
  EXPECT_EQ(dump.value["store"]["remote_value_interstitial_time_gap"].AsInt(), 77);
  // The boolean false of the overrides file is read back from the store as the integer 0.
  EXPECT_EQ(dump.value["store"]["remote_value_game_play_poup_rate"].AsInt(), 0);
  EXPECT_EQ(dump.value["store"]["my_first_open"].AsInt(), 1);

  std::ifstream events(dir / "data" / "events.jsonl");
  std::string line;
  bool screenView = false, appLoading = false;
  // Each line is a JSON document of its own. A missing file gives no lines, and the two flags then
  // fail the test.
  while (std::getline(events, line)) {
    const eng::JsonParseResult parsed = eng::Json::Parse(line);
    ASSERT_TRUE(parsed.ok) << line;
    const eng::JsonValue& v = parsed.value;
    if (v["service"].AsString() != "analytics" || v["call"].AsString() != "event") continue;
    appLoading |= v["name"].AsString() == "app_loading";
    if (v["name"].AsString() == "screen_view") {
      screenView = true;
      EXPECT_EQ(v["params"]["screen_name"].AsString(), "HomeScene");
    }
  }
  EXPECT_TRUE(appLoading);
  EXPECT_TRUE(screenView);
  fs::remove_all(dir);
}

}  // namespace
