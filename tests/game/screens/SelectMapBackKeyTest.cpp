// The back key on the map: it closes the open popup, else shows the exit hint; a second press quits.
#include "tests/game/screens/SelectMapFixture.h"

#include <functional>
#include "game/screens/LeftButton.h"

namespace game {
namespace {

// The tests open the real map, press back through ButtonBack and read which popup is showing,
// whether the exit hint is on and whether a quit was requested. With a popup that back can close,
// the press only closes it. Otherwise the first press sets exitGame and a second one quits while
// that flag lasts. The waits between presses let popups finish moving, or let the hint run out.
TEST_F(SelectMapTest, BackClosesTheOpenPopupElseHintsThenQuits) {
  Open();
  Button(1)->OnClick();
  Seconds(1);
  map->ButtonBack();
  Seconds(1);
  EXPECT_FALSE(LevelPopupShown());
  EXPECT_FALSE(eng::Device::QuitRequested());

  map->ButtonBack();
  EXPECT_TRUE(map->imgBackGame.Get()->gameObject().ActiveSelf());
  EXPECT_FALSE(eng::Device::QuitRequested());
  Seconds(2);
  EXPECT_FALSE(map->imgBackGame.Get()->gameObject().ActiveSelf()) << "the hint fades after 1.5 s";
  EXPECT_FALSE(map->exitGame);
  // The earlier hint has ended, so this counts as a first press again. The next one comes 1 s
  // later, inside the hint's 1.5 s, and quits.
  map->ButtonBack();
  Seconds(1);
  map->ButtonBack();
  EXPECT_TRUE(eng::Device::QuitRequested()) << "a second press during the hint quits";
}

// The opening step takes the map as an argument because the cases are listed before any map
// exists.
struct BackCase {
  const char* name;
  std::function<void(MapHandle&)> open;
  MapHandle::PopupShow opened;
  // Where the map stands after the back key and a second.
  MapHandle::PopupShow after;
};

class MapBackKeyTest : public SelectMapTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(MapBackKeyTest, BackClosesTheOpenPopup) {
  const BackCase& c = GetParam();
  Open();
  Settings::SetLives(1);
  c.open(*map);
  Seconds(1);
  // Without this check a popup that never opened would pass the cases that expect none afterwards.
  ASSERT_EQ(map->showPopup, c.opened);
  map->ButtonBack();
  Seconds(1.5);
  EXPECT_EQ(map->showPopup, c.after);
  EXPECT_FALSE(map->exitGame) << "a popup closed: no exit hint";
  EXPECT_FALSE(eng::Device::QuitRequested());
}

using P = MapHandle::PopupShow;
// The last case differs: closing the unlock-stage popup leads to the level popup, not to the bare
// map.
INSTANTIATE_TEST_SUITE_P(
    Map, MapBackKeyTest,
    ::testing::Values(BackCase{"Level", [](MapHandle& m) { m.ShowPopupSelectLevel(1); }, P::popupLevel, P::none},
                      BackCase{"Coins", [](MapHandle& m) { m.AddCoin(); }, P::popupGold, P::none},
                      BackCase{"MoreLives", [](MapHandle& m) { m.AddLive(); }, P::popupLive, P::none},
                      BackCase{"FreeLives", [](MapHandle& m) { m.FreeLive(); }, P::popupFreeLive, P::none},
                      BackCase{"SideMenuSettings", [](MapHandle&) { LeftButton::leftButton->ButtonSetting(); },
                               P::popupSetting, P::none},
                      BackCase{"UnlockStageReturnsToTheLevel", [](MapHandle& m) { m.ShowUnlockStage(); },
                               P::unlockStage, P::popupLevel}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

// Back does not close the policy popup: the first press starts the hint over it and the second,
// with no wait between, quits.
TEST_F(SelectMapTest, BackWithThePolicyOpenStartsTheExitHint) {
  Open();
  LeftButton::leftButton->ButtonSetting();
  Seconds(1);
  map->OpenPolicyPopup();
  Seconds(1.5);
  ASSERT_EQ(map->showPopup, MapHandle::PopupShow::policy);
  EXPECT_TRUE(Shown(map->popupPolicy));
  EXPECT_FALSE(Shown(map->popupSettings));
  map->ButtonBack();
  EXPECT_TRUE(map->exitGame);
  EXPECT_TRUE(Shown(map->popupPolicy));
  map->ButtonBack();
  EXPECT_TRUE(eng::Device::QuitRequested());
}

}  // namespace
}  // namespace game
