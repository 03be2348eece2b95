// The lucky spin on tablets with insets, played by the executable with the test banner along the bottom: Home's
// Play opens the map, the side menu's wheel opens the spin panel, a tap on "30 gold" spins, and once the wheel
// has stopped a tap on Claim takes the reward. The panel stands its buttons clear of the banner, so both taps
// land on them; the store in the run's snapshot shows the price paid and the reward taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/KeyValueStore.h"
#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int COINS = 100;
constexpr int PRICE = 30;

int StoredInt(const eng::JsonValue& store, const char* key) {
  return store.Has(key) ? std::stoi(store[key].AsString()) : 0;
}

struct Shape {
  const char* name;
  const char* args;
  // Script pixels, origin bottom-left: Home's Play, the side menu's wheel, the spin button (where Claim stands
  // too, once the reward shows).
  const char* script;
};

// Both spin buttons once lay partly (1536x2048) or wholly (768x1024) under the banner: a tap on the second
// shape's button, as it stands now, then fell beside it.
const Shape SHAPES[] = {
    {"Tablet1536x2048TopInset", "--size 1536x2048 --safe-area 0,40,0,0",
     "3.0 tap 768 647\n5.0 tap 1376 1491\n6.5 tap 768 351\n13.5 tap 768 351\n"},
    {"Tablet768x1024Insets", "--size 768x1024 --safe-area 0,40,0,40",
     "3.0 tap 384 363\n5.0 tap 688 725\n6.5 tap 384 212\n13.5 tap 384 212\n"},
};

class SpinRun : public ::testing::TestWithParam<Shape> {};

TEST_P(SpinRun, ATapOnThePriceSpinsTheWheelAndATapOnClaimTakesTheReward) {
  const fs::path dir = fs::temp_directory_path() / ("bubble-spinrun-" + std::to_string(::getpid()) + "-" + GetParam().name);
  fs::remove_all(dir);
  // A player on level 12 with coins enough for a spin and no free spin left.
  WriteProgressStore(dir / "data", 12, 11);
  {
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open((dir / "data" / "progress.db").string()).status, eng::OpenStatus::Ok);
    store.SetInt("Coins", COINS);
    store.Close();
  }
  std::ofstream(dir / "input.txt") << GetParam().script;
  const eng::JsonValue dump = RunBubbleForDump(std::string(GetParam().args) + " --seed 3 --frames 840 --input " +
                                                   (dir / "input.txt").string() + " --data-dir " + (dir / "data").string(),
                                               dir / "dump.json");
  const eng::JsonValue& store = dump["store"];
  fs::remove_all(dir);
  ASSERT_TRUE(dump["map"].IsObject()) << "the run ends on the map";
  EXPECT_EQ(StoredInt(store, "Spin"), 0);
  const int coins = StoredInt(store, "Coins");
  EXPECT_TRUE(coins == COINS - PRICE || coins == COINS - PRICE + 50) << "the spin cost its price; coins " << coins;
  // The reward claimed: 50 coins, three of one booster or of each, or an hour of unlimited lives.
  int boosters = 0;
  for (const char* booster : {"Rainbow", "Hawk_Eye", "Fireball", "Crusher"}) boosters += StoredInt(store, booster);
  EXPECT_TRUE(coins == COINS - PRICE + 50 || boosters >= 3 || StoredInt(store, "un_limit_live") == 1)
      << "the reward was taken: coins " << coins << ", boosters " << boosters;
}

INSTANTIATE_TEST_SUITE_P(Shapes, SpinRun, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
