// Remote configuration on the boot scene's service object, driven by the scripted remote-config stand-in.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/PlayerPrefRemote.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/RemoteConfigHelper.h"
#include "game/services/VeltoAnalyticTracker.h"
#include "game/services/ServicesFixture.h"
#include "sdk/core/EventLog.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace game {
namespace {

// Tests script the server first and boot afterwards, because the fetch reads the script during the
// boot. Those that need the state before the fetch call ServicesBoot::Create themselves and run
// one frame.
class RemoteConfigTest : public ServicesTest {
 protected:
  // Boots the services and runs past the first fetch (Register at 1 s, answers a few frames later).
  void Boot(double seconds = 1.3) {
    ServicesBoot::Create();
    Seconds(seconds);
  }
  // Answers null when the Firebase service cannot be resolved, so callers check before use.
  RemoteConfigController* Controller() {
    FireBaseController* fb = Kernel::Resolve<FireBaseController>();
    return fb ? fb->remoteConfigController.Get() : nullptr;
  }
};

// Follows one key through its three sources: the installed default 30, a saved copy 40 that beats
// it, and the fetched 45 that beats both.
TEST_F(RemoteConfigTest, DefaultsAnswerBeforeAnyFetchAndSavedCopiesWinOverThem) {
  // The server holds 45 from the start, so reading 30 before the fetch shows that server values
  // are not visible early.
  sdk::RemoteConfig::SetServerValues({{"interstitial_time_gap", "45"}});
  ServicesBoot::Create();
  Frames(1);
  EXPECT_EQ(RemoteConfigController::GetValue("interstitial_time_gap").LongValue(), 30);
  EXPECT_EQ(RemoteConfigController::GetValue("count_bubble_exclamation_1").LongValue(), 16);
  EXPECT_FALSE(RemoteConfigController::RemoteHasValue("interstitial_time_gap"));
  EXPECT_EQ(RemoteConfigHelper::GetValueInt(RemoteConfigKey::interstitial_time_gap), 30);
  // Saved copies live under the key with the prefix remote_value_, and the helper looks there
  // before it falls back to the default.
  eng::Prefs::SetInt("remote_value_interstitial_time_gap", 40);
  EXPECT_EQ(RemoteConfigHelper::GetValueInt(RemoteConfigKey::interstitial_time_gap), 40);
  {
    eng::LogCapture log;
    RemoteConfigController::GetValue(RemoteConfigKey::interstitial_time_gap);
    EXPECT_TRUE(log.Contains("don't call if not initialized'", eng::LogLevel::Error));
  }
  Seconds(1.3);
  EXPECT_EQ(SharedRemoteConfigController::FetchStatus, ConfigFetchStatus::Fetched);
  EXPECT_EQ(RemoteConfigHelper::GetValueInt(RemoteConfigKey::interstitial_time_gap), 45);
  // The fetch also replaces the saved 40 with 45, so the next launch starts from the newest value.
  EXPECT_EQ(eng::Prefs::GetInt("remote_value_interstitial_time_gap", 0), 45);
  // A key without a server value answers its installed default through the service once fetched.
  EXPECT_TRUE(RemoteConfigController::RemoteHasValue("mediation_platform"));
  EXPECT_EQ(RemoteConfigHelper::GetValueString(RemoteConfigKey::mediation_platform), "admob");
}

TEST_F(RemoteConfigTest, ValuesCountAsFetchedOnlyOnceActivated) {
  sdk::RemoteConfig::SetServerValues({{"game_play_level_pass_to_rate", "9"}});
  int announced = 0;
  // The subscription precedes the boot so that the one announcement is not missed. Counting it
  // matters: if the handler never ran, the checks inside it would pass unnoticed.
  SharedRemoteConfigController::OnInitialized().Action += [&](bool ok) {
    ++announced;
    // Announced after activation: the value reads as the server's, and the status is fetched.
    EXPECT_TRUE(ok);
    EXPECT_EQ(RemoteConfigController::GetValue("game_play_level_pass_to_rate").LongValue(), 9);
    EXPECT_EQ(SharedRemoteConfigController::FetchStatus, ConfigFetchStatus::Fetched);
  };
  eng::LogCapture log;
  Boot();
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
  EXPECT_TRUE(log.Contains("Remote data loaded and ready"));
  EXPECT_EQ(eng::Prefs::GetInt("remote_value_game_play_level_pass_to_rate", 0), 9);
}

// The three failures do not end in the same status: a faulted or throttled fetch ends as
// FetchedFail, a cancelled one stays at Fetching. In none of them does the remote side count as
// ready.
TEST_F(RemoteConfigTest, FailedThrottledAndCancelledFetchesKeepTheDefaults) {
  struct Case {
    const char* name;
    sdk::RemoteConfig::Script script;
    ConfigFetchStatus status;
    const char* line;
  };
  sdk::RemoteConfig::Script throttled;
  throttled.throttled = true;
  const Case cases[] = {
      {"faulted", {sdk::Outcome::Faulted(2, "offline")}, ConfigFetchStatus::FetchedFail, "Fetch failed for unknown reason"},
      {"throttled", throttled, ConfigFetchStatus::FetchedFail, "Fetch throttled until "},
      {"cancelled", {sdk::Outcome::Cancelled()}, ConfigFetchStatus::Fetching, "Fetch canceled."},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty world, fresh service state and an empty store, or a value
    // saved by one case could answer in the next.
    eng::World::Reset();
    ServicesBoot::ResetAll();
    eng::Prefs::DeleteAll();
    eng::Prefs::SetString("use_open_ads_as_interstitial", "");
    eng::Prefs::DeleteKey("use_open_ads_as_interstitial");
    eng::Prefs::SetInt("use_open_ads_as_interstitial", 1);  // stored by an earlier run
    // The server does hold 45, so the 30 read further down proves that a failed fetch lets nothing
    // through.
    sdk::RemoteConfig::SetServerValues({{"interstitial_time_gap", "45"}});
    sdk::RemoteConfig::SetScript(c.script);
    eng::LogCapture log;
    int ready = 0;
    Boot();
    if (RemoteConfigController* rc = Controller()) rc->Ready.Action += [&](bool) { ++ready; };
    EXPECT_EQ(SharedRemoteConfigController::FetchStatus, c.status) << c.name;
    EXPECT_TRUE(log.Contains(c.line)) << c.name;
    EXPECT_FALSE(FireBaseController::FireBaseRemoteReady()) << c.name;
    EXPECT_FALSE(Velto::VeltoAnalyticTracker::FirebaseReady()) << c.name;
    EXPECT_EQ(RemoteConfigHelper::GetValueInt(RemoteConfigKey::interstitial_time_gap), 30) << c.name;
    // A failed fetch never overwrites a stored remote value.
    PlayerPrefRemoteBool openAds(RemoteConfigKey::use_open_ads_as_interstitial, false);
    EXPECT_TRUE(openAds.Value()) << c.name;
  }
}

TEST_F(RemoteConfigTest, MirrorsKeepTheLastRemoteValueAcrossARestart) {
  sdk::RemoteConfig::SetServerValues(
      {{"delay_after_ads_to_action", "0.5004"}, {"admob_inter_ad_id", "unit-1"}, {"ctr_time_logs", "1,2,3"}});
  Boot();
  PlayerPrefRemoteFloat delay("delay_after_ads_to_action", 0.5f);
  PlayerPrefRemoteString unit(RemoteConfigKey::admob_inter_ad_id, "editor-unit");
  PlayerPrefRemoteArrayInt ctr("ctr_time_logs", {20, 45, 45, 90});
  // The server's 0.5004 differs from this by 0.0004, less than the 0.001 tolerance, so the mirror
  // keeps 0.5. EXPECT_FLOAT_EQ is tight enough to fail on 0.5004.
  eng::Prefs::SetFloat("delay_after_ads_to_action", 0.5f);
  EXPECT_FLOAT_EQ(delay.Value(), 0.5f);  // within 0.001 of the stored value
  EXPECT_EQ(unit.Value(), "unit-1");
  EXPECT_EQ(ctr.Value(), (std::vector<std::int32_t>{1, 2, 3}));

  // The next run is offline: the fetch fails, the mirrors answer what the last run stored.
  eng::World::Reset();
  // The resets clear the services but not the store, which is what makes this a restart and not a
  // fresh install.
  ServicesBoot::ResetAll();
  sdk::RemoteConfig::SetScript({sdk::Outcome::Faulted(1, "offline")});
  Boot();
  EXPECT_EQ(unit.Value(), "unit-1");
  EXPECT_EQ(ctr.Value(), (std::vector<std::int32_t>{1, 2, 3}));
  // No run has received a value for this key, so the default given here is what remains.
  PlayerPrefRemoteString unset(RemoteConfigKey::admob_banner_ad_id, "editor-banner");
  EXPECT_EQ(unset.DefaultValueWhenEmpty(), "editor-banner");
}

TEST_F(RemoteConfigTest, A64BitIntegerIsSavedWhole) {
  // A key that no reader bounds (a time gap, for one, must fit the gate's 32 bits).
  sdk::RemoteConfig::SetServerValues({{"game_play_level_log", "8589934593"}});
  Boot();
  EXPECT_EQ(RemoteConfigHelper::GetValueInt("game_play_level_log"), 8589934593LL);
  eng::World::Reset();
  ServicesBoot::ResetAll();
  EXPECT_EQ(RemoteConfigHelper::GetValueInt("game_play_level_log"), 8589934593LL);  // the saved copy
}

TEST_F(RemoteConfigTest, ByLevelTablesAnswerPerLevelAfterTheFetch) {
  // The three tables are one in ascending order, one out of order and one that does not parse.
  sdk::RemoteConfig::SetServerValues(
      {{"by_level_condition_interstitial_time_gap",
        R"({"data":[{"key":1,"value":30},{"key":10,"value":20},{"key":20,"value":15}]})"},
       {"by_level_condition_admob_banner_id", R"({"data":[{"key":10,"value":"b"},{"key":1,"value":"a"}]})"},
       {"by_level_condition_admob_open_id", "not json"}});
  ServicesBoot::Create();
  Frames(1);
  RemoteConfigController* rc = Controller();
  ASSERT_NE(rc, nullptr);
  // Before the fetch there is no table to search, so the caller's 99 comes back.
  EXPECT_EQ(rc->GetValueByLevel(RemoteConfigKey::by_level_condition_interstitial_time_gap, 5, 99), 99);
  Seconds(1.3);
  struct Case {
    int level, expected;
  };
  // The answer is the value of the last entry whose key is not above the level: 9 still takes the
  // entry for 1, 19 the one for 10, and 500 the one for 20. Level 0 lies below the first key and
  // gets the caller's default.
  for (const Case& c : {Case{0, 99}, Case{1, 30}, Case{9, 30}, Case{10, 20}, Case{19, 20}, Case{20, 15}, Case{500, 15}})
    EXPECT_EQ(rc->GetValueByLevel(RemoteConfigKey::by_level_condition_interstitial_time_gap, c.level, 99), c.expected)
        << c.level;
  // Out of order: the walk stops at the first entry.
  EXPECT_EQ(rc->GetValueByLevel(RemoteConfigKey::by_level_condition_admob_banner_id, 5, std::string("d")), "d");
  // Broken JSON: a crash report, and the callers' default.
  EXPECT_EQ(rc->GetValueByLevel(RemoteConfigKey::by_level_condition_admob_open_id, 5, std::string("d")), "d");
  // Not in the asset's key lists: no table at all.
  EXPECT_EQ(rc->GetIntCollectionByKey(RemoteConfigKey::by_level_condition_max_banner_id), nullptr);
  // Without a level argument the stored player level is used: 12 falls in the entry for 10, whose
  // value is 20.
  eng::Prefs::SetInt("user_property_level", 12);
  EXPECT_EQ(rc->GetValueByLevel(RemoteConfigKey::by_level_condition_interstitial_time_gap, 99), 20);
}

TEST_F(RemoteConfigTest, PausedAppFetchesAtMostOncePer300Seconds) {
  Boot();
  RemoteConfigController* rc = Controller();
  ASSERT_NE(rc, nullptr);
  // Counts fetches from the event log, where each one leaves a line whose call is "fetch".
  const auto fetches = [] {
    int n = 0;
    for (const auto& line : sdk::EventLog::Lines()) n += line["call"] == "fetch";
    return n;
  };
  const int first = fetches();
  struct Case {
    double at;
    int added;
  };
  // Times are seconds since startup, and each case builds on the one before. The fetch at 301
  // restarts the wait: 450 is just 149 s later and adds nothing, while 601 is 300 s later and
  // fetches again.
  for (const Case& c : {Case{299, 0}, Case{301, 1}, Case{450, 0}, Case{601, 1}}) {
    // Moves the realtime clock by the difference to the wanted time, without running frames, so
    // nothing but the pause below can cause a fetch.
    eng::Time::AdvanceRealtimeOnly(c.at - eng::Time::RealtimeSinceStartup());
    const int before = fetches();
    eng::World::SendPause(true);
    // The fetch is carried out in the background, so counting before that work is idle could miss
    // it.
    sdk::Background::WaitIdle();
    EXPECT_EQ(fetches() - before, c.added) << c.at;
    // The app resumes so that the next round is a new pause.
    eng::World::SendPause(false);
  }
  EXPECT_EQ(fetches(), first + 2);
}

}  // namespace
}  // namespace game
