// The adapters' base: unit-id tails, the banner-kind switch, and the two idle network adapters.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "game/ads/AdsInstanceAdmob.h"
#include "game/ads/AdsInstanceStubs.h"
#include "support/WorldFixture.h"

namespace game {
namespace {

TEST(AdsInstanceGetLast, GivesTheTailOnlyOfLongEnoughTexts) {
  struct Case {
    const char* source;
    int tail;
    const char* expected;
  };
  // A text shorter than the tail gives nothing rather than itself: "12345" with 6 is empty, while
  // "123456" comes back whole. A tail of zero or less also gives an empty text, so callers need no
  // check of their own.
  for (const Case& c : {Case{"", 6, ""}, Case{"12345", 6, ""}, Case{"123456", 6, "123456"},
                        Case{"ca-app-pub-1/2345678", 6, "345678"}, Case{"abc", 0, ""}, Case{"abc", -1, ""}})
    EXPECT_EQ(AdsInstance::GetLast(c.source, c.tail), c.expected) << c.source << " " << c.tail;
}

// Records the banner calls of the switch.
class Recording : public AdsInstanceMaxLovin {
 public:
  bool nativeReady = false;
  // One string for all four calls keeps their order, so a test can see that the old kind is hidden
  // before the new one is shown.
  std::string calls;
  void HideBanner() override { calls += "hide "; }
  void ShowBanner() override { calls += "show "; }
  void HideNativeBanner() override { calls += "hideNative "; }
  void ShowNativeBanner() override { calls += "showNative "; }
  bool IsNativeReady() override { return nativeReady; }
};

using AdsInstanceTest = WorldTest;

TEST_F(AdsInstanceTest, TheBannerSwitchHidesTheVisibleKindFirstAndRefusesWhatItCannotShow) {
  auto* a = eng::GameObject::Create("Ads")->AddComponent<Recording>();
  EXPECT_FALSE(a->SwitchNativeBanner(false));  // already the adaptive kind
  EXPECT_FALSE(a->SwitchNativeBanner(true));   // no medium rectangle loaded
  EXPECT_EQ(a->calls, "");
  // The medium rectangle must be ready before the switch will hide the adaptive banner; the
  // refusal above left the call record empty, so the visible banner was not touched. Asking again
  // for the kind already in place is refused even when it is ready.
  a->nativeReady = true;
  EXPECT_TRUE(a->SwitchNativeBanner(true));
  EXPECT_EQ(a->calls, "hide showNative ");
  EXPECT_TRUE(a->isNative);
  EXPECT_FALSE(a->SwitchNativeBanner(true));
  a->calls.clear();
  EXPECT_TRUE(a->SwitchNativeBanner(false));
  EXPECT_EQ(a->calls, "hideNative show ");
  EXPECT_FALSE(a->isNative);
}

TEST_F(AdsInstanceTest, IdleAdaptersNeverReportStartedAndAreNeverReady) {
  eng::GameObject* object = eng::GameObject::Create("Ads");
  std::vector<AdsInstance*> idle{object->AddComponent<AdsInstanceIronSource>(),
                                 object->AddComponent<AdsInstanceMaxLovin>()};
  for (AdsInstance* a : idle) {
    auto initialized = std::make_shared<IntAction>();
    int fired = 0;
    initialized->Action += [&](std::int32_t) { ++fired; };
    // The adapter gets a live event for the start report and null for the others. The report must
    // stay silent, though IsInitialized answers true below, so a manager has to wait for the event
    // and not rely on that answer.
    a->SetupAction(1, initialized, nullptr, nullptr, nullptr, false);
    Frames(10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(a->_index, 1);
    EXPECT_FALSE(a->showBanner);
    EXPECT_TRUE(a->IsInitialized());
    EXPECT_FALSE(a->IsVideoAdsReady());
    EXPECT_FALSE(a->IsInterstitialReady(true));
    EXPECT_FALSE(a->ShowVideoAds());
    EXPECT_FALSE(a->ShowInterstitial(true));
    EXPECT_NE(a->VideoLoaded, nullptr);  // a missing event keeps the adapter's own
  }
  EXPECT_FALSE(idle[1]->IsRemoteActive());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(AdsInstanceTest, TheAdmobAdapterNeedsItsFiveSceneUnitIds) {
  auto* bare = eng::GameObject::Create("Bare")->AddComponent<AdsInstanceAdmob>();
  // A bare component reports one wiring problem per unit id, five in all. Place fills them in,
  // which is why the second check comes back empty.
  EXPECT_EQ(eng::Wiring::CheckComponent(*bare).size(), 5u);
  auto* placed = AdsInstanceAdmob::Place(eng::GameObject::Create("Placed"));
  EXPECT_TRUE(eng::Wiring::CheckComponent(*placed).empty());
}

}  // namespace
}  // namespace game
