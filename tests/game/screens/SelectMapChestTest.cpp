// The level popup's booster chest: when it is offered, what it gives, its ad and its art on the card.
#include "tests/game/screens/SelectMapFixture.h"

#include <map>
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/SkeletonGraphic.h"
#include "game/screens/MapBoosterType.h"

namespace game {
namespace {

// The tests open a level's popup on the real map and follow its chest from offer to gift. Loaded
// ads and the remote switch are set before the popup opens, since they decide whether the chest is
// there. OpenChest then starts the opening or first asks for an ad, and the booster lands in
// Settings::currentMapBoosters, with its picture among the map's chestGifts. Other tests measure
// the drawn chest against the card while it waits and opens.
struct ChestCase {
  const char* name;
  std::int32_t level;
  bool interstitial, video, rewardedChest;
  bool offered;
};

class ChestOfferTest : public SelectMapTest, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(ChestOfferTest, TheLevelPopupOffersTheChestByLevelAndLoadedAds) {
  const ChestCase c = GetParam();
  ads->interstitialReady = c.interstitial;
  ads->videoReady = c.video;
  RemoteConfigController::SetValue("rewarded_ad_booster_openchest", c.rewardedChest ? "true" : "false");
  OpenPopupOf(c.level);
  ASSERT_TRUE(LevelPopupShown());
  EXPECT_EQ(Shown(map->chestObj), c.offered);
  EXPECT_EQ(Shown(map->chestButton), c.offered);
  // The ad badge goes with the chest, at the first chest level too.
  EXPECT_EQ(Shown(map->adsIcon), c.offered);
  // The cat fills the chest's place: exactly one of the two is shown.
  EXPECT_EQ(Shown(map->catObj), !c.offered);
  // Only the first chest level points the finger at the chest.
  const bool fingerAtChest = c.offered && c.level == MapHandle::CHEST_FIRST_LEVEL;
  EXPECT_EQ(Shown(map->tutFinger), fingerAtChest);
  if (fingerAtChest) {
    EXPECT_EQ(map->tutFinger.Get()->anchoredPosition, map->fingerPos[0]);
  }
}

// Level 7 gets no chest even with every ad loaded, and level 8 gets one without any. From level 9
// on it takes a loaded interstitial, or a loaded video with the switch on.
INSTANTIATE_TEST_SUITE_P(
    Map, ChestOfferTest,
    ::testing::Values(ChestCase{"Level7WithEveryAd", 7, true, true, true, false},
                      ChestCase{"Level8WithoutAds", 8, false, false, false, true},
                      ChestCase{"Level9WithoutAds", 9, false, false, false, false},
                      ChestCase{"Level9WithAnInterstitial", 9, true, false, false, true},
                      ChestCase{"Level9WithAVideoButTheSwitchOff", 9, false, true, false, false},
                      ChestCase{"Level9WithAVideoAndTheSwitchOn", 9, false, true, true, true}),
    [](const ::testing::TestParamInfo<ChestCase>& info) { return std::string(info.param.name); });

TEST_F(SelectMapTest, TheChestGivesOneBoosterPerPopupOpening) {
  OpenPopupOf(MapHandle::CHEST_FIRST_LEVEL);
  map->OpenChest();
  EXPECT_TRUE(map->isChestOpenning);
  EXPECT_TRUE(ads->interstitials.empty() && ads->videos.empty()) << "the first chest opens without an ad";
  EXPECT_FALSE(Shown(map->tutFinger));
  EXPECT_TRUE(Shown(map->adsIcon)) << "opening the first chest leaves its badge";
  // While the chest is opening, closing and playing must both be ignored, or the popup would go
  // before the gift is given.
  map->HidePopupSelectLevel();
  map->ButtonPlay();
  Seconds(1);
  EXPECT_TRUE(LevelPopupShown()) << "the popup stays while the chest opens";
  EXPECT_EQ(GiftsShown(), 1);
  map->OpenChest();
  Seconds(1);
  EXPECT_FALSE(map->isChestOpenning);
  ASSERT_EQ(Settings::currentMapBoosters.size(), 1u) << "a second press on an open chest gives nothing";
  // Either booster may come, so the expected picture follows from the one received: the first for
  // BonusSwap, else the second. With just one gift shown, picture and booster must agree.
  const std::size_t gift = Settings::currentMapBoosters[0] == MapBoosterType::BonusSwap ? 0 : 1;
  EXPECT_TRUE(Shown(map->chestGifts[gift]));
  // Closing the popup and opening it again starts with a closed chest and no booster.
  map->HidePopupSelectLevel();
  Seconds(1);
  EXPECT_EQ(GiftsShown(), 0);
  // Presses the level button on the same map rather than building a new one, so it is the popup
  // itself that has to reset the chest.
  Button(MapHandle::CHEST_FIRST_LEVEL)->OnClick();
  Seconds(1);
  EXPECT_TRUE(Settings::currentMapBoosters.empty());
}

// The screen box of each part of the chest as drawn now, by slot name.
std::map<std::string, eng::Rect> ChestParts(const MapHandle& map) {
  std::map<std::string, eng::Rect> parts;
  const eng::SkeletonAnimation* chest = map.chestAnim.Get();
  const auto* graphic = chest ? chest->gameObject().GetComponent<eng::SkeletonGraphic>() : nullptr;
  if (!graphic) return parts;
  std::vector<eng::SkeletonDrawItem> items;
  chest->CollectDrawItems(items, graphic->SkeletonToScreen());
  for (const eng::SkeletonDrawItem& item : items) {
    const eng::Vec2 half = item.attachment->size * 0.5f;
    // The limits start inside out, so the first corner replaces all four of them.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // All four corners are needed, since a turned or mirrored part can have any of them outermost.
    // A part of 100 by 60 has its corners at 50 and 30 either side of its centre.
    for (const eng::Vec2 corner : {eng::Vec2{-half.x, -half.y}, eng::Vec2{half.x, -half.y}, eng::Vec2{half.x, half.y},
                                   eng::Vec2{-half.x, half.y}}) {
      const eng::Vec3 p = item.world.Apply({corner.x, corner.y, 0});
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    parts[*item.slotName] = {x0, y0, x1 - x0, y1 - y0};
  }
  return parts;
}

// Waiting, opening and opened, the chest stays inside the card's border, and its lid sits on its body.
TEST_F(SelectMapTest, TheChestStaysOnTheCardAndItsLidOnItsBody) {
  OpenPopupOf(MapHandle::CHEST_FIRST_LEVEL);
  const auto corners = map->popupSelectLevel.Get()->WorldCorners();
  // The card's light inside, within its frame (a tenth of its width keeps clear of the rounded border).
  const float margin = (corners[2].x - corners[0].x) * 0.04f;
  // Corners 0 and 2 are opposite ones, lowest and highest. On a card 400 pixels wide the margin is
  // 16 on each side, leaving 368.
  const eng::Rect inside{corners[0].x + margin, corners[0].y + margin, corners[2].x - corners[0].x - 2 * margin,
                         corners[2].y - corners[0].y - 2 * margin};
  // A fatal check inside the lambda leaves only the lambda, so later samples still run. It also
  // guards parts.at("body") below, which would throw without that part.
  const auto check = [&](const char* when) {
    const std::map<std::string, eng::Rect> parts = ChestParts(*map);
    ASSERT_TRUE(parts.count("body")) << when;
    for (const auto& [slot, box] : parts) {
      EXPECT_TRUE(box.x >= inside.x && box.XMax() <= inside.XMax() && box.y >= inside.y && box.YMax() <= inside.YMax())
          << when << ": " << slot << " reaches outside the card";
    }
    const eng::Rect body = parts.at("body");
    for (const char* lid : {"lid", "lidopen"}) {
      // A lid slot that is not drawn at this moment has no box, so it is skipped.
      if (!parts.count(lid)) continue;
      // Y grows upward. With the body's top at 300, the lid's lower edge may be at most 301 and
      // its upper edge no lower than 300, so the two touch or overlap.
      EXPECT_LE(parts.at(lid).y, body.YMax() + 1) << when << ": the " << lid << " floats above the body";
      EXPECT_GE(parts.at(lid).YMax(), body.YMax()) << when << ": the " << lid << " sinks into the body";
    }
  };
  // Samples the moving chest every 6 frames, for 1.6 s waiting and then 2.5 s opening, so a part
  // that strays only midway is likely to be caught.
  for (int i = 0; i < 16; ++i) {
    Seconds(0.1);
    check("waiting");
  }
  map->OpenChest();
  for (int i = 0; i < 25; ++i) {
    Seconds(0.1);
    check("opening");
  }
  // Confirms that the opening has ended, so the last check really measures the opened chest.
  EXPECT_FALSE(map->isChestOpenning);
  check("opened");
}

TEST_F(SelectMapTest, ALaterChestWaitsForItsRewardedAd) {
  ads->videoReady = true;
  RemoteConfigController::SetValue("rewarded_ad_booster_openchest", "true");
  OpenPopupOf(12);
  // This only asks for the ad: the adapter holds the reward until the test calls Reward().
  map->OpenChest();
  ASSERT_EQ(ads->videos, std::vector<std::string>{"get_booster_pre"});
  EXPECT_TRUE(GameManager::showRewardBoosterInGame);
  // Twice the 1 s that is enough once the reward comes, so an empty list here means the chest is
  // waiting, not just slow.
  Seconds(2);
  EXPECT_TRUE(Settings::currentMapBoosters.empty()) << "an ad not watched to the end opens nothing";
  EXPECT_TRUE(Shown(map->adsIcon)) << "the badge stays until the ad is watched";
  ads->Reward();
  Seconds(1);
  EXPECT_EQ(Settings::currentMapBoosters.size(), 1u);
  EXPECT_EQ(GiftsShown(), 1);
  EXPECT_TRUE(Shown(map->adsIcon)) << "opening the chest leaves its badge";
}

}  // namespace
}  // namespace game
