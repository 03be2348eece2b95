// Leaving a level through the executable's own buttons: the top bar's gear opens the settings, Home leads to
// the quit confirmation, and Quit (pressed three times) costs one life and opens the home screen once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Json.h"
#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

// Script pixels of the 540 x 960 screen, origin bottom-left; the canvases map 1080 x 1920 units at half a pixel.
// The gear in the top bar, the settings' Home, then the quit popup's Quit once its hearts have played.
constexpr const char* SCRIPT =
    "8.0 tap 100 917\n"
    "9.0 tap 365 430\n"
    "11.5 tap 175 340\n"
    "11.6 tap 175 340\n"
    "11.7 tap 175 340\n";

TEST(QuitRun, SettingsHomeThenQuitCostsOneLifeAndOpensHomeOnce) {
  const fs::path dir = fs::temp_directory_path() / ("bubble-quitrun-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "input.txt") << SCRIPT;
  const eng::JsonValue dump =
      RunBubbleForDump("--seed 3 --level 1 --frames 900 --input " + (dir / "input.txt").string() + " --data-dir " +
                           (dir / "data").string(),
                       dir / "dump.json");
  EXPECT_EQ(dump["store"]["current_live"].AsInt(), 4);
  EXPECT_EQ(dump["store"]["level"].AsInt(), 1) << "quitting does not move the level on";

  std::ifstream in(dir / "data" / "events.jsonl");
  const std::string events((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t homes = 0;
  for (std::size_t at = events.find("\"screen_name\":\"HomeScene\""); at != std::string::npos;
       at = events.find("\"screen_name\":\"HomeScene\"", at + 1))
    ++homes;
  EXPECT_EQ(homes, 1u) << "one load of the home screen";
  fs::remove_all(dir);
}

}  // namespace
