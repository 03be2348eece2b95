// Hostile remote-configuration files through the real boot: the --remote-config handler reads the file, the
// service layer boots and fetches, and the game's readers (raw, typed, mirrored, by level) answer. A value the
// game cannot use leaves the key's default standing, with one line naming the key however often it is read.
#include <unistd.h>

#include <cmath>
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
      {"game_play_level_display_home_ads", "3001", 5, true},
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
      {"start_level_show_interstitial", "3000", 3000, false},
      {"number_win_after_inters", "0", 0, false},
      {"number_win_before_inters", "\"2147483647\"", 2147483647, false},
      {"game_play_level_pass_to_rate", "1e1", 10, false},
      {"game_play_level_display_home_ads", "1", 1, false},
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

TEST_F(RemoteValuesTest, EveryDesignerDefaultIsAValueTheGameCanUse) {
  ServicesBoot::Create();
  Frames(1);
  const char* keys[] = {"start_level_show_interstitial", "interstitial_time_gap", "seconds_to_dispose_ads",
                        "number_win_after_inters", "number_win_before_inters", "game_play_level_pass_to_rate",
                        "game_play_level_display_home_ads", "count_bubble_exclamation_1",
                        "count_bubble_exclamation_2", "delay_after_in_load_before_ads", "delay_after_ads_to_action",
                        "game_play_poup_rate", "enable_recommend_booster", "display_home_ads",
                        "rewarded_ad_booster_click", "rewarded_ad_booster_openchest", "load_native_ads",
                        "use_open_ads_as_interstitial", "force_disable_test_ads"};
  for (const char* key : keys) {
    ASSERT_TRUE(RemoteValueRules::KindOf(key).has_value()) << key;
    const std::string text = RemoteConfigController::RawValue(key).StringValue();
    EXPECT_EQ(RemoteValueRules::Problem(key, text), "") << key << " = " << text;
  }
  Seconds(1.3);
  EXPECT_EQ(log.Count(" not used: "), 0);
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
