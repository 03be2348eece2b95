/*
 * Checks the player settings from both sides: values go in through Settings and are read raw from
 * eng::Prefs, or are planted raw in the store and read through the getters. This pins the key
 * names, the defaults and the side of each clamp, on write or on read. The store is shared by all
 * the tests, so the fixture wipes it around each one. Within a test the order of calls matters,
 * because some getters write their default on first read and later rows can see what earlier ones
 * stored.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <string>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/screens/Settings.h"

namespace {

using game::Settings;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Prefs::DeleteAll(); }
  void TearDown() override { eng::Prefs::DeleteAll(); }
};

TEST_F(SettingsTest, AFreshInstallReadsTheDefaultsAndWritesOnlyThePropertyKeys) {
  EXPECT_EQ(Settings::GetLevel(), 1);
  EXPECT_EQ(Settings::GetSound(), 1);
  EXPECT_EQ(Settings::GetMusic(), 1);
  EXPECT_EQ(Settings::GetTimePlayForDuration(), 0);
  EXPECT_EQ(Settings::GetDuration_Avg(), 0);
  // These keys exist only because the getters above ran first; moving this loop up would make it
  // fail on the wiped store.
  for (const char* key : {"level", "sound", "music", "timeplayduration", "durationavg"})
    EXPECT_TRUE(eng::Prefs::HasKey(key)) << key << " exists from the first read on";
  EXPECT_EQ(eng::Prefs::GetInt("level"), 1);

  EXPECT_EQ(Settings::GetMaxLive(), 5);
  EXPECT_EQ(Settings::GetLives(), 5);
  EXPECT_FALSE(Settings::GetUnLimitLive());
  EXPECT_EQ(Settings::GetTimeUnLimitLive(), 0);
  EXPECT_EQ(Settings::GetStarChest(), 0);
  EXPECT_EQ(Settings::GetStarChestTotal(), 20);
  EXPECT_EQ(Settings::GetValueSpin(), 0);
  EXPECT_EQ(Settings::GetValueRate(), 0);
  EXPECT_EQ(Settings::GetCountLevelRate(), 0);
  // These getters return their default without storing it, so the keys must still be missing after
  // the reads.
  for (const char* key : {"max_live", "current_live", "un_limit_live", "time_un_limit_live", "StarChest",
                          "StarChestTotal", "Spin", "RateGame", "CountLevelRate"})
    EXPECT_FALSE(eng::Prefs::HasKey(key)) << key << " is read without being written";
}

TEST_F(SettingsTest, WritesLandUnderTheirExactKeys) {
  Settings::SetLevel(3001);  // callers clamp; the store keeps what it is given
  Settings::SetSound(0);
  Settings::SetMusic(0);
  Settings::SetUnLimitLive(1);
  // 36,000,000,000 does not fit in 32 bits, whose signed limit is 2,147,483,647, so the value is
  // kept as decimal text and checked with GetString.
  Settings::SetTimeUnLimitLive(36'000'000'000);
  Settings::SetValueRate();
  Settings::SetTimePlayForDuration(7);
  Settings::SetDuration_Avg(42);
  EXPECT_EQ(eng::Prefs::GetInt("level"), 3001);
  // The fallback of 1 differs from the expected 0, so a write that missed this key could not pass
  // as a stored 0.
  EXPECT_EQ(eng::Prefs::GetInt("sound", 1), 0);
  EXPECT_EQ(eng::Prefs::GetInt("music", 1), 0);
  EXPECT_EQ(eng::Prefs::GetInt("un_limit_live"), 1);
  EXPECT_EQ(eng::Prefs::GetString("time_un_limit_live"), "36000000000");
  EXPECT_EQ(eng::Prefs::GetInt("RateGame"), 1);
  EXPECT_EQ(eng::Prefs::GetInt("timeplayduration"), 7);
  EXPECT_EQ(eng::Prefs::GetInt("durationavg"), 42);
  EXPECT_TRUE(Settings::GetUnLimitLive());
  EXPECT_EQ(Settings::GetTimeUnLimitLive(), 36'000'000'000);

  // Planted directly in the store to get a value other than 0 or 1 in front of the getter.
  eng::Prefs::SetInt("un_limit_live", 2);
  EXPECT_FALSE(Settings::GetUnLimitLive()) << "on only when exactly 1";
}

TEST_F(SettingsTest, LivesAreStoredClampedToTheMaximum) {
  struct Case {
    std::int32_t given, stored;
  } cases[] = {{-3, 0}, {0, 0}, {3, 3}, {5, 5}, {9, 5}};
  for (const Case& c : cases) {
    Settings::SetLives(c.given);
    EXPECT_EQ(eng::Prefs::GetInt("current_live", -100), c.stored) << c.given;
  }
}

TEST_F(SettingsTest, TheStoredMaximumIsCappedAtFive) {
  struct Case {
    std::int32_t maxLive, maximum, livesAfterSetNine;
  } cases[] = {{7, 5, 5}, {5, 5, 5}, {3, 3, 3}};
  for (const Case& c : cases) {
    // Each row needs the lives missing. Without this, the lives set by the previous row would be
    // read and the fallback to the maximum would go untested.
    eng::Prefs::DeleteKey("current_live");
    eng::Prefs::SetInt("max_live", c.maxLive);
    EXPECT_EQ(Settings::GetMaxLive(), c.maximum) << c.maxLive;
    EXPECT_EQ(Settings::GetLives(), c.maximum) << "missing lives read as the maximum";
    // The cap in force is the smaller of the stored maximum and five: with max_live at 3, setting
    // 9 reads back as 3, while with 7 it reads back as 5.
    Settings::SetLives(9);
    EXPECT_EQ(Settings::GetLives(), c.livesAfterSetNine) << c.maxLive;
  }
}

TEST_F(SettingsTest, StarChestClampsOnReadAndSpinsOnWrite) {
  struct Chest {
    std::int32_t stored, read;
  } chests[] = {{22, 20}, {20, 20}, {7, 7}, {-4, 0}};
  // The raw number survives in the store and only the getter limits it, here to 0..20 since
  // StarChestTotal is unset and reads as 20: 22 is stored as 22 but read as 20.
  for (const Chest& c : chests) {
    Settings::SetStarChest(c.stored);
    EXPECT_EQ(eng::Prefs::GetInt("StarChest"), c.stored) << "stored unclamped";
    EXPECT_EQ(Settings::GetStarChest(), c.read) << c.stored;
  }
  struct Spin {
    std::int32_t given, stored;
  } spins[] = {{1500, 1000}, {1000, 1000}, {3, 3}, {-2, 0}};
  // Spins are the reverse, limited to 0..1000 before they are stored, so the raw value is already
  // 1000 after setting 1500.
  for (const Spin& s : spins) {
    Settings::SetValueSpin(s.given);
    EXPECT_EQ(eng::Prefs::GetInt("Spin", -100), s.stored) << s.given;
  }
}

TEST_F(SettingsTest, RateCounterCountsOnOneAndResetsOnAnythingElse) {
  Settings::SetCountLevelRate(1);
  Settings::SetCountLevelRate(1);
  EXPECT_EQ(eng::Prefs::GetInt("CountLevelRate"), 2);
  Settings::SetCountLevelRate(0);
  // The fallback of -1 shows that a reset stores a 0 and does not merely remove the key.
  EXPECT_EQ(eng::Prefs::GetInt("CountLevelRate", -1), 0);
  Settings::SetCountLevelRate(1);
  // The argument is a signal, not an amount: 5 is not added to the count of 1 but clears it.
  Settings::SetCountLevelRate(5);
  EXPECT_EQ(Settings::GetCountLevelRate(), 0);
}

TEST_F(SettingsTest, ATickTextThatIsNotANumberReadsAsUnset) {
  // Must exist before the reads below, since it collects the warnings they log.
  eng::LogCapture log;
  for (const char* text : {"abc", "", "12x", "99999999999999999999"}) {
    eng::Prefs::SetString("time_un_limit_live", text);
    EXPECT_EQ(Settings::GetTimeUnLimitLive(), 0) << '"' << text << '"';
  }
  // One warning for each of the four texts. The last has 20 digits and is numeric, but exceeds the
  // 64-bit signed limit of about 9.2e18, so it counts as unreadable too.
  EXPECT_EQ(log.Count("time_un_limit_live", eng::LogLevel::Warning), 4);
  eng::Prefs::SetString("time_un_limit_live", "-600000000");
  EXPECT_EQ(Settings::GetTimeUnLimitLive(), -600'000'000);
}

}  // namespace

namespace {

// A store written by another build or edited by hand holds any int under any key: each getter reads it
// back inside its field's range.
TEST_F(SettingsTest, StoredNumbersAreReadWithinTheirFieldsRange) {
  constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* key;
    // A plain function pointer, so one table can drive every static getter that takes no argument
    // and returns a 32-bit integer.
    std::int32_t (*read)();
    std::int32_t stored, expected;
  };
  const Case cases[] = {
      {"level", Settings::GetLevel, MIN, 1},
      {"level", Settings::GetLevel, 0, 1},
      {"level", Settings::GetLevel, 3001, 3000},
      {"level", Settings::GetLevel, 250, 250},
      {"sound", Settings::GetSound, -4, 0},
      {"music", Settings::GetMusic, 9, 1},
      {"max_live", Settings::GetMaxLive, -2, 0},
      {"current_live", Settings::GetLives, MIN, 0},
      {"current_live", Settings::GetLives, MAX, 5},
      {"StarChestTotal", Settings::GetStarChestTotal, 0, 1},
      {"Spin", Settings::GetValueSpin, -1, 0},
      {"Spin", Settings::GetValueSpin, MAX, 1000},
      {"RateGame", Settings::GetValueRate, 7, 1},
      {"CountLevelRate", Settings::GetCountLevelRate, -5, 0},
      {"timeplayduration", Settings::GetTimePlayForDuration, MAX, 1'000'000'000},
      {"durationavg", Settings::GetDuration_Avg, MIN, 0},
      {"BestLevelFinish", Settings::GetBestLevel, MAX, 3000},
      {"BestLevelFinish", Settings::GetBestLevel, -1, 0},
  };
  for (const Case& c : cases) {
    // Rows must not affect each other: a max_live of -2 left in the store would lower the maximum
    // to 0, and the current_live row expecting 5 would fail.
    eng::Prefs::DeleteAll();
    eng::Prefs::SetInt(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected) << c.key << " stored as " << c.stored;
  }
  // The star count has its own loop because StoredStars takes a level, which also forms the end of
  // the key: level 12 is read from NumberStar12.
  for (const auto& [stored, expected] : {std::pair{MIN, 0}, std::pair{-1, 0}, std::pair{2, 2}, std::pair{MAX, 3}}) {
    eng::Prefs::SetInt("NumberStar12", stored);
    EXPECT_EQ(Settings::StoredStars(12), expected) << stored;
  }
  // Counting on from the largest count read stays in range.
  eng::Prefs::SetInt("CountLevelRate", MAX);
  // The stored maximum integer would overflow if one were added to it directly; the result must
  // instead stay at the top of the range, 1,000,000,000.
  Settings::SetCountLevelRate(1);
  EXPECT_EQ(Settings::GetCountLevelRate(), 1'000'000'000);
}

}  // namespace
