// Hostile remote-configuration files through the real boot: the --remote-config handler reads the file, the
// service layer boots and fetches, and the game's readers (raw, typed, mirrored, by level) answer. A value the
// game cannot use leaves the key's default standing, with one line naming the key however often it is read.
#include <unistd.h>

#include <cmath>
#include <optional>
#include <string_view>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/ads/LoadingTransition.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/NumberLevelPassedToRate.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/RemoteConfigHelper.h"
#include "game/services/RemoteValueRules.h"
#include "game/services/ServicesFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// One key of a file: the JSON written for it, and what its readers must answer (the designer default when
// the value is refused; numbers as doubles, switches as 1 or 0).
struct Row {
  std::string key;
  std::string json;
  double reads;
  bool refused;
};

bool IsSwitch(const std::string& key) { return RemoteValueRules::KindOf(key) == RemoteValueKind::Boolean; }

class RemoteValuesTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    dir = fs::temp_directory_path() / ("remote-values-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    ServicesTest::TearDown();
    fs::remove_all(dir);
  }

  // Writes the rows as one file, hands it to the option's handler and boots past the first fetch.
  void BootWith(const std::vector<Row>& rows) {
    const fs::path file = dir / "remote.json";
    {
      std::ofstream out(file);
      out << "{";
      for (std::size_t i = 0; i < rows.size(); ++i) out << (i ? ",\n" : "\n") << '"' << rows[i].key << "\": " << rows[i].json;
      out << "\n}\n";
    }
    ASSERT_EQ(ServicesBoot::SetRemoteOverrides(file.string()), "");
    ServicesBoot::Create();
    Seconds(1.3);
    ASSERT_EQ(SharedRemoteConfigController::FetchStatus, ConfigFetchStatus::Fetched);
  }

  // What every reader of the key answers now, each with whether it reads whole numbers.
  static std::vector<std::pair<double, bool>> Reads(const std::string& key) {
    const RemoteConfigController::Value raw = RemoteConfigController::GetValue(key);
    if (IsSwitch(key))
      return {{raw.BooleanValue() ? 1.0 : 0.0, true}, {RemoteConfigHelper::GetValueBoolean(key) ? 1.0 : 0.0, true}};
    // The typed reader of the key's own type: delays are read as numbers, the rest as whole numbers.
    const std::pair<double, bool> typed =
        RemoteValueRules::KindOf(key) == RemoteValueKind::Delay
            ? std::pair<double, bool>{RemoteConfigHelper::GetValueDouble(key), false}
            : std::pair<double, bool>{static_cast<double>(RemoteConfigHelper::GetValueInt(key)), true};
    return {{raw.DoubleValue(), false}, {static_cast<double>(raw.LongValue()), true}, typed};
  }

  void ExpectEachRowRead(const std::vector<Row>& rows) {
    for (int pass = 0; pass < 3; ++pass)
      for (const Row& row : rows)
        for (const auto& [value, whole] : Reads(row.key)) {
          // Integer readers take the whole part, as they always did.
          const double expected = whole ? std::trunc(row.reads) : row.reads;
          EXPECT_EQ(value, expected) << row.key << " = " << row.json;
        }
    for (const Row& row : rows) {
      // The fetch's own reads (the saved copies) come first; every later read of the same value is quiet.
      EXPECT_EQ(log.Count("remote value " + row.key + " not used"), row.refused ? 1 : 0) << row.key << " = " << row.json;
      if (row.refused) {
        EXPECT_FALSE(eng::Prefs::HasKey("remote_value_" + row.key)) << "a refused value is not saved: " << row.key;
      }
    }
  }

  fs::path dir;
  eng::LogCapture log;
};

TEST_F(RemoteValuesTest, ValuesOfTheWrongTypeLeaveTheDefaultsStanding) {
  const std::vector<Row> rows = {
      {"interstitial_time_gap", "\"abc\"", 30, true},
      {"seconds_to_dispose_ads", "true", 3600, true},
      {"start_level_show_interstitial", "[5]", 0, true},
      {"number_win_after_inters", "{\"n\": 1}", 2, true},
      {"number_win_before_inters", "\"1,5\"", 1, true},
      {"game_play_level_pass_to_rate", "\"five\"", 5, true},
      {"game_play_level_display_home_ads", "\"12x\"", 5, true},
      {"count_bubble_exclamation_1", "\"0x10\"", 16, true},
      {"count_bubble_exclamation_2", "\"8 bubbles\"", 8, true},
      {"delay_after_in_load_before_ads", "\"soon\"", 1, true},
      {"delay_after_ads_to_action", "false", 0.5, true},
      {"game_play_poup_rate", "\"maybe\"", 1, true},
      {"enable_recommend_booster", "2", 0, true},
      {"display_home_ads", "\"abc\"", 0, true},
      {"rewarded_ad_booster_click", "[true]", 1, true},
      {"rewarded_ad_booster_openchest", "\"nope\"", 1, true},
      {"load_native_ads", "\"yes please\"", 0, true},
      {"use_open_ads_as_interstitial", "3.5", 0, true},
      {"force_disable_test_ads", "{}", 0, true},
  };
  BootWith(rows);
  ExpectEachRowRead(rows);
}

TEST_F(RemoteValuesTest, ValuesOutOfRangeInfinitiesAndHugeNumbersLeaveTheDefaultsStanding) {
  const std::vector<Row> rows = {
      {"interstitial_time_gap", "1e300", 30, true},
      {"seconds_to_dispose_ads", "-1", 3600, true},
      {"start_level_show_interstitial", "\"9223372036854775807\"", 0, true},
      {"number_win_after_inters", "\"-5\"", 2, true},
      {"number_win_before_inters", "2.5", 1, true},
      {"game_play_level_pass_to_rate", "2147483648", 5, true},
      {"game_play_level_display_home_ads", "2147483648", 5, true},
      {"count_bubble_exclamation_1", "\"inf\"", 16, true},
      {"count_bubble_exclamation_2", "\"nan\"", 8, true},
      {"delay_after_in_load_before_ads", "\"-inf\"", 1, true},
      {"delay_after_ads_to_action", "1e39", 0.5, true},
  };
  BootWith(rows);
  ExpectEachRowRead(rows);
  // The waits the interstitial overlay really uses.
  LoadingTransition* overlay = LoadingTransition::Instance.Get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->delay_after_in_load_before_ads.Value(), 1.0f);
  EXPECT_EQ(overlay->delay_after_ads_to_action.Value(), 0.5f);
}

TEST_F(RemoteValuesTest, ValuesInRangeAreUsedAsBefore) {
  const std::vector<Row> rows = {
      {"interstitial_time_gap", "45.7", 45.7, false},
      {"seconds_to_dispose_ads", "\"0\"", 0, false},
      {"start_level_show_interstitial", "5000", 5000, false},
      {"number_win_after_inters", "0", 0, false},
      {"number_win_before_inters", "\"2147483647\"", 2147483647, false},
      {"game_play_level_pass_to_rate", "1e1", 10, false},
      {"game_play_level_display_home_ads", "\"2147483647\"", 2147483647, false},
      {"count_bubble_exclamation_1", "4.0", 4, false},
      {"delay_after_in_load_before_ads", "0.25", 0.25, false},
      {"delay_after_ads_to_action", "\"0\"", 0, false},
      {"game_play_poup_rate", "\"OFF\"", 0, false},
      {"enable_recommend_booster", "1", 1, false},
      {"display_home_ads", "\"yes\"", 1, false},
      {"load_native_ads", "true", 1, false},
  };
  BootWith(rows);
  ExpectEachRowRead(rows);
  LoadingTransition* overlay = LoadingTransition::Instance.Get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->delay_after_in_load_before_ads.Value(), 0.25f);
  EXPECT_EQ(eng::Prefs::GetInt("remote_value_number_win_before_inters", 0), 2147483647);
}

TEST_F(RemoteValuesTest, AByLevelGapTableWithABadRowIsNotUsed) {
  BootWith({{"interstitial_time_gap", "40", 40, false},
            {"by_level_condition_interstitial_time_gap",
             "\"{\\\"data\\\":[{\\\"key\\\":1,\\\"value\\\":60},{\\\"key\\\":10,\\\"value\\\":-5}]}\"", 0, true}});
  const RemoteConfigController* rc = Kernel::Resolve<FireBaseController>()->remoteConfigController.Get();
  ASSERT_NE(rc, nullptr);
  for (int level : {0, 5, 20})
    EXPECT_EQ(rc->GetValueByLevel(RemoteConfigKey::by_level_condition_interstitial_time_gap, level, 40), 40) << level;
  EXPECT_EQ(log.Count("remote value by_level_condition_interstitial_time_gap not used"), 1);
}

TEST_F(RemoteValuesTest, SavedCopiesThatTheGameCannotUseAreNotAnswered) {
  // Copies an earlier run may have saved before values were checked.
  eng::Prefs::SetString("remote_value_start_level_show_interstitial", "9223372036854775807");
  eng::Prefs::SetInt("remote_value_number_win_after_inters", -5);
  eng::Prefs::SetFloat("remote_value_delay_after_ads_to_action", -2.0f);
  eng::Prefs::SetFloat("delay_after_ads_to_action", -2.0f);  // the overlay's mirror
  ServicesBoot::Create();
  Frames(1);
  EXPECT_EQ(RemoteConfigHelper::GetValueInt(RemoteConfigKey::start_level_show_interstitial), 0);
  EXPECT_EQ(RemoteConfigHelper::GetValueInt("number_win_after_inters"), 2);
  EXPECT_EQ(RemoteConfigHelper::GetValueDouble("delay_after_ads_to_action"), 0.5);
  ASSERT_NE(LoadingTransition::Instance.Get(), nullptr);
  EXPECT_EQ(LoadingTransition::Instance.Get()->delay_after_ads_to_action.Value(), 0.5f);
}

TEST_F(RemoteValuesTest, DeepNestingIsRefusedAndManyKeysAreRead) {
  const fs::path deep = dir / "deep.json";
  std::ofstream(deep) << "{\"interstitial_time_gap\": " << std::string(100000, '[') << std::string(100000, ']') << "}";
  const std::string error = ServicesBoot::SetRemoteOverrides(deep.string());
  EXPECT_EQ(error.rfind(deep.string() + " is not a JSON object of key -> value (nesting deeper than 512 levels", 0), 0u)
      << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);

  const fs::path many = dir / "many.json";
  {
    std::ofstream out(many);
    out << "{";
    for (int i = 0; i < 50000; ++i) out << (i ? "," : "") << "\"key_" << i << "\": \"value " << i << "\"";
    out << ", \"interstitial_time_gap\": 44}";
  }
  ASSERT_EQ(ServicesBoot::SetRemoteOverrides(many.string()), "");
  ServicesBoot::Create();
  Seconds(1.3);
  EXPECT_EQ(RemoteConfigHelper::GetValueInt(RemoteConfigKey::interstitial_time_gap), 44);
  EXPECT_EQ(RemoteConfigController::GetValue("key_49999").StringValue(), "value 49999");
}

// Every key that has a rule, however many the rules list: its designer default is a value of its kind, or for a
// by-level table the empty text of no table.
TEST_F(RemoteValuesTest, EveryDesignerDefaultIsAValueTheGameCanUse) {
  ServicesBoot::Create();
  Frames(1);
  const std::vector<std::string_view> keys = RemoteValueRules::Keys();
  ASSERT_FALSE(keys.empty());
  for (const std::string_view key : keys) {
    const std::optional<RemoteValueKind> kind = RemoteValueRules::KindOf(key);
    ASSERT_TRUE(kind.has_value()) << key;
    const bool table = *kind == RemoteValueKind::SecondsByLevel || *kind == RemoteValueKind::TextsByLevel;
    ASSERT_NE(SharedRemoteConfigController::Defaults().GetDefault(std::string(key), false), nullptr)
        << key << " has a designer default";
    const std::string text = RemoteConfigController::RawValue(key).StringValue();
    if (table && text.empty()) continue;
    EXPECT_EQ(RemoteValueRules::Problem(key, text), "") << key << " = " << text;
  }
  Seconds(1.3);
  EXPECT_EQ(log.Count(" not used: "), 0);
}

// A null is a value the game cannot use, whatever the key's kind: the default stands, nothing is saved, and one
// line names the key.
TEST_F(RemoteValuesTest, ANullIsRefusedWithItsLineLikeAnyOtherValue) {
  const std::vector<Row> rows = {
      {"use_open_ads_as_interstitial", "null", 0, true},
      {"game_play_poup_rate", "null", 1, true},
      {"interstitial_time_gap", "null", 30, true},
      {"number_win_after_inters", "null", 2, true},
      {"start_level_show_interstitial", "null", 0, true},
      {"delay_after_ads_to_action", "null", 0.5, true},
  };
  BootWith(rows);
  ExpectEachRowRead(rows);
  EXPECT_TRUE(log.Contains("remote value use_open_ads_as_interstitial not used: 'null' is not a boolean; the default stands"));
}

// A by-level table that is no table at all is refused like a bad row: one line, no saved copy, no table; and a
// later boot (whose fetch brings no value for the key) says nothing more about it.
TEST_F(RemoteValuesTest, AByLevelTableThatIsNoTableReachesNoSavedCopy) {
  struct Case {
    std::string key;
    std::string json;
  };
  for (const Case& c : {Case{"by_level_condition_interstitial_time_gap", "\"abc\""},
                        Case{"by_level_condition_admob_banner_id", "\"abc\""},
                        Case{"by_level_condition_admob_open_id", "[1, 2]"}}) {
    SCOPED_TRACE(c.key + " = " + c.json);
    TearDown();
    SetUp();
    log.Clear();
    BootWith({{c.key, c.json, 0, true}, {"interstitial_time_gap", "40", 40, false}});
    EXPECT_EQ(log.Count("remote value " + c.key + " not used"), 1);
    EXPECT_EQ(log.Count(c.key), 1) << "the refusal is the only line about it";
    EXPECT_FALSE(eng::Prefs::HasKey("remote_value_" + c.key));
    const RemoteConfigController* rc = Kernel::Resolve<FireBaseController>()->remoteConfigController.Get();
    ASSERT_NE(rc, nullptr);
    if (c.key == "by_level_condition_interstitial_time_gap") {
      EXPECT_EQ(rc->GetValueByLevel(RemoteConfigKey::by_level_condition_interstitial_time_gap, 20, 40), 40);
    }

    // The next boot keeps the store and fetches a file without the key.
    eng::World::Reset();
    ServicesBoot::ResetAll();
    log.Clear();
    BootWith({{"interstitial_time_gap", "40", 40, false}});
    EXPECT_EQ(log.Count(c.key), 0) << "nothing left to report at the next boot";
  }
}

// A level from which something starts is any whole number of 0 or more that 32 bits hold: a level past the last
// one shipped means not in this build. Everything else is refused.
TEST(RemoteValueRulesTest, ALevelIsAnyWholeNumberFromZeroTo2147483647) {
  const struct {
    const char* text;
    bool usable;
  } cases[] = {{"0", true},           {"1", true},      {"3000", true},  {"3001", true},  {"5000", true},
               {"99999", true},       {"2147483647", true}, {"1e4", true}, {"2147483648", false}, {"-1", false},
               {"2.5", false},        {"abc", false},   {"nan", false},  {"inf", false},  {"null", false},
               {"", false}};
  for (const char* key : {"start_level_show_interstitial", "game_play_level_display_home_ads"}) {
    ASSERT_EQ(RemoteValueRules::KindOf(key), RemoteValueKind::Level) << key;
    for (const auto& c : cases)
      EXPECT_EQ(RemoteValueRules::Problem(key, c.text).empty(), c.usable) << key << " = '" << c.text << "'";
  }
}

TEST(NumberLevelPassedToRate, KeepsItsTextConditionThroughJson) {
  EXPECT_EQ(NumberLevelPassedToRate{}.rate_condition, "10");
  struct Case {
    std::string json;
    std::string reads;
  } cases[] = {{"{\"rate_condition\": \"7\"}", "7"}, {"{}", "10"}, {"{\"rate_condition\": 7}", "10"}, {"[]", "10"}};
  for (const Case& c : cases) {
    const eng::JsonParseResult parsed = eng::Json::Parse(c.json);
    ASSERT_TRUE(parsed.ok) << c.json;
    const NumberLevelPassedToRate record = NumberLevelPassedToRate::FromJson(parsed.value);
    EXPECT_EQ(record.rate_condition, c.reads) << c.json;
    EXPECT_EQ(NumberLevelPassedToRate::FromJson(eng::JsonValue(record.ToJson())).rate_condition, c.reads);
  }
}

}  // namespace
}  // namespace game
