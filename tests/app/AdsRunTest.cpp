// A lost level continued through a rewarded video, played by the executable: the only move misses, the
// out-of-moves popup offers ten more bubbles for a video, the player takes it, the stand-in's test ad comes up
// and the player closes it; the level goes on with the ten bubbles. The snapshot and the local event file show
// the reward and the ad's reporting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

// Script pixels of the 540 x 960 screen, origin bottom-left: the shot straight up, then the popup's
// "+10 bubbles" and the test ad's Close.
constexpr const char* SCRIPT =
    "5.0 down 268 400\n5.1 move 268 390\n5.3 up 268 390\n"
    "10.5 tap 270 387\n"
    "12.0 tap 270 288\n";

// Reds far apart in the top row and one move: the shot lands next to the middle one and pops nothing.
std::string OneMissLevel() {
  std::ostringstream out;
  out << R"({"id": 1, "steps_num": 1, "target_bubbles": {"type_4": 3}, "target_scores": [10, 20, 30], "bubbles": [)";
  for (int x = 0; x < 11; ++x)
    out << (x ? ", " : "") << R"({"id": )" << (x % 5 == 0 ? 3 : 7) << R"(, "x": )" << x << R"(, "y": 1})";
  out << "]}\n";
  return out.str();
}

std::vector<std::string> AnalyticsEvents(const fs::path& file) {
  std::vector<std::string> names;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const eng::JsonParseResult parsed = eng::Json::Parse(line);
    if (!parsed.ok || parsed.value["service"].AsString() != "analytics" || parsed.value["call"].AsString() != "event")
      continue;
    names.push_back(parsed.value["name"].AsString());
  }
  return names;
}

TEST(AdsRun, ALostLevelGoesOnAfterTheRewardedTestAdIsWatchedAndClosed) {
  const fs::path dir = fs::temp_directory_path() / ("bubble-adsrun-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "levels");
  std::ofstream(dir / "levels" / "level_0.json") << OneMissLevel();
  std::ofstream(dir / "input.txt") << SCRIPT;
  const eng::JsonValue dump =
      RunBubbleForDump("--level 1 --seed 3 --frames 900 --levels " + (dir / "levels").string() + " --input " +
                           (dir / "input.txt").string() + " --data-dir " + (dir / "data").string(),
                       dir / "dump.json");

  EXPECT_EQ(dump["GameState"]["state"].AsInt(), 1) << "back in play";
  EXPECT_EQ(dump["GameDefine"]["NUMBER_SHOTS"].AsInt(), 10) << "the reward's ten bubbles";
  const eng::JsonValue& store = dump["store"];
  EXPECT_EQ(store["level"].AsInt(), 1);
  EXPECT_GT(std::stod(store["sn_ltv_iaa"].AsString()), 0) << "the video's revenue is kept";

  // The video's reporting, in order: shown, paid, reward earned and granted, closed, and the next one asked for.
  const std::vector<std::string> events = AnalyticsEvents(dir / "data" / "events.jsonl");
  std::vector<std::string> flow;
  bool shown = false;
  for (const std::string& e : events) {
    shown = shown || e == "show_video";
    if (shown && (e.rfind("admob_", 0) == 0 || e == "video_rewarded" || e == "paid_ad_impression" || e == "show_video"))
      flow.push_back(e);
  }
  const std::vector<std::string> expected{"show_video",   "admob_ad_open_success", "paid_ad_impression",
                                          "admob_reward_earn", "video_rewarded", "admob_ad_close",
                                          "admob_ad_request"};
  ASSERT_GE(flow.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(flow.begin(), flow.begin() + static_cast<long>(expected.size())), expected);
  fs::remove_all(dir);
}

}  // namespace
