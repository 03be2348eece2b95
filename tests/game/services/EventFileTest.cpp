// The local event file as the booted services write it: a rewarded ad shown, paid and clicked through the
// game's own ad adapter, the attribution conversion, a social login and a messaging token. No value that
// identifies the player or the device reaches the file in the clear, and every line names its run.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/KeyValueStore.h"
#include "game/ads/AdsManager.h"
#include "game/services/FacebookController.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/ServicesFixture.h"
#include "game/services/VeltoLogs.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Installations.h"
#include "sdk/analytics/Messaging.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/core/EventLog.h"
#include "sdk/social/Social.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class EventFileTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    dir = fs::temp_directory_path() / ("event-file-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    path = (dir / ServicesBoot::EVENT_FILE).string();
    ASSERT_TRUE(sdk::EventLog::Open(path));
  }
  void TearDown() override {
    sdk::ads::AdsScript::Reset();
    ServicesTest::TearDown();
    sdk::EventLog::Open("");
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string path;
};

TEST_F(EventFileTest, NoIdentifyingValueReachesTheFileInTheClear) {
  const std::string INSTALLATION_ID = "fidSECRET0123456789abc";
  const std::string CUSTOMER_ID = "1760000000000-SECRETcustomerSECRETabcd";
  const std::string TOKEN = "SECRET-access-token";
  const std::string MESSAGING = "SECRET-messaging-token";
  const std::string ADVERTISING = "SECRET-advertising-id";
  sdk::Installations::Script install;
  install.id = INSTALLATION_ID;
  sdk::Installations::SetScript(install);
  eng::Prefs::SetString("CustomerUserId", CUSTOMER_ID);
  sdk::Attribution::Script conversion;
  conversion.conversionSucceeds = true;
  conversion.conversionData = nlohmann::json{{"af_status", "Non-organic"}, {"advertising_id", ADVERTISING}}.dump();
  sdk::Attribution::SetScript(conversion);
  sdk::Social::Script social;
  social.loginSucceeds = true;
  social.token = TOKEN;
  sdk::Social::SetScript(social);
  sdk::ads::AdsScript::SetAutoClose(true, 0.1, true);

  ServicesBoot::Create();
  Seconds(1.5);
  FireBaseController* fb = Kernel::Resolve<FireBaseController>();
  ASSERT_NE(fb, nullptr);
  ASSERT_EQ(fb->FirebaseInstanceId, INSTALLATION_ID);
  sdk::Messaging::DeliverToken(MESSAGING);
  Kernel::Resolve<FacebookController>()->LoginWithFacebook();
  AdsManager* ads = Kernel::Resolve<AdsManager>();
  ASSERT_NE(ads, nullptr);
  for (int i = 0; i < 600 && !ads->IsVideoAdsReady(); ++i) Frames(1);
  ASSERT_TRUE(ads->IsVideoAdsReady());
  bool rewarded = false;
  ads->ShowVideoAds([&rewarded] { rewarded = true; }, std::make_shared<Velto::VeltoLogVideoRewarded>());
  Seconds(6);
  ASSERT_TRUE(rewarded);

  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string file = text.str();
  for (const std::string& secret : {INSTALLATION_ID, CUSTOMER_ID, TOKEN, MESSAGING, ADVERTISING})
    EXPECT_EQ(file.find(secret), std::string::npos) << secret << " is in the event file";

  // The paths that carry the installation id were taken, and their lines say that a value was there.
  int impressions = 0, clicks = 0;
  std::stringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << line;
    EXPECT_EQ(parsed["run"], sdk::EventLog::RunId());
    const std::string name = parsed.value("name", "");
    if (name != "paid_ad_impression" && name != "paid_ad_click") continue;
    (name == "paid_ad_click" ? clicks : impressions) += 1;
    EXPECT_EQ(parsed["params"]["fb_instance_id"], sdk::EventLog::REDACTED) << line;
  }
  EXPECT_GE(impressions, 1);
  EXPECT_GE(clicks, 1);
}

}  // namespace
}  // namespace game
