// The launcher's smaller displays on the gameplay scene: the aim dots drawn from their kind's sprite list, the
// top-row marker's ballistic flight to the counter, and the streak character panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/foundation/PoolObj.h"
#include "game/play/CharacterCtr.h"
#include "game/play/Gun.h"
#include "game/play/HandleTop.h"
#include "game/play/SwingTop.h"
#include "tests/game/play/LauncherFixture.h"

namespace {

using game::Bunllet;
using game::Gun;

class LauncherExtrasTest : public LauncherTest {
 protected:
  std::int32_t Level() const override { return 2; }
  // The sprites listed for a dot kind, as sprite pointers.
  std::vector<const eng::Sprite*> Listed(Gun::DotType kind) const {
    std::vector<const eng::Sprite*> out;
    for (const Gun::DotData& d : gun->dotData)
      if (d.type == kind)
        for (const std::string& name : d.listSprite) out.push_back(eng::Graphics::GetSprite(name));
    return out;
  }
};

// A plain bubble's dots show the first sprite of their list; a special bullet's dots show sprites of its own
// list, and aiming a plain bubble after it gives the dots their round look back.
TEST_F(LauncherExtrasTest, DotsTakeTheirSpritesFromTheKindsList) {
  const eng::Vec2 up{launcher.x + 40.0f, launcher.y + 400.0f};
  bullet->SetSpecialBunllet(Bunllet::Type::Crusher, true, false);
  Aim(up);
  Frames(60);
  ASSERT_FALSE(gun->listDotActive.empty());
  const std::vector<const eng::Sprite*> shards = Listed(Gun::DotType::destroy);
  ASSERT_FALSE(shards.empty());
  for (const Gun::Dot& d : gun->listDotActive)
    EXPECT_NE(std::find(shards.begin(), shards.end(), d.render.Get()->GetSprite()), shards.end());
  Release({launcher.x, launcher.y - 200.0f});
  gun->ResetDirector(false, true, false);

  bullet->SetSpriteData(gun->preloadBubble->myData);
  Aim(up);
  Frames(60);
  ASSERT_FALSE(gun->listDotActive.empty());
  const Gun::DotType plain = Gun::DotTypeFor(Bunllet::Type::Normal, bullet->myData.type, false);
  const std::vector<const eng::Sprite*> round = Listed(plain);
  ASSERT_FALSE(round.empty());
  for (const Gun::Dot& d : gun->listDotActive) EXPECT_EQ(d.render.Get()->GetSprite(), round.front());
}

// The marker's flight lasts max(distance / speed, durationMin), lands on the target, counts one on the HUD and
// returns to its pool.
TEST_F(LauncherExtrasTest, AMarkerFliesOnItsArcToTheCounterAndCountsOne) {
  game::SwingTop* swing = map->swingTop;
  ASSERT_NE(swing, nullptr);
  game::HandleTop* hud = game::HandleTop::handleTop;
  const std::int32_t before = hud->count;
  eng::GameObject* marker = game::PoolObj::main->GetObj(game::PoolItem::wing);
  ASSERT_NE(marker, nullptr);
  const eng::Vec3 start{2, 2, 0}, target{8, 12, 0};
  const float T = swing->FlightTime(start, target);
  EXPECT_FLOAT_EQ(T, std::max(std::hypot(6.0f, 10.0f) / swing->speed, swing->durationMin));
  EXPECT_FLOAT_EQ(swing->FlightTime(start, {2.1f, 2, 0}), swing->durationMin) << "a short hop takes the least time";
  swing->StartRoutine(swing->FlyTo(marker, start, target));
  Frames(static_cast<int>(T * 30));
  const eng::Vec3 mid = marker->transform().Position();
  EXPECT_NEAR(mid.x, 5.0f, 0.3f) << "x moves evenly";
  EXPECT_NE(mid.y, 7.0f) << "y follows the arc, not the line";
  EXPECT_EQ(hud->count, before);
  Frames(static_cast<int>(T * 30) + 3);
  EXPECT_EQ(hud->count, before + 1);
  EXPECT_FALSE(marker->ActiveSelf()) << "back in its pool";
}

// The streak panel: the counter shows from three successes, at six the bullet becomes the character's power
// kind, and a miss empties the streak and hides the counter again.
TEST_F(LauncherExtrasTest, TheStreakPanelPowersUpAtSixInARow) {
  eng::GameObject* obj = eng::GameObject::Find("CharacterCtr");
  ASSERT_NE(obj, nullptr) << "the scene holds the panel";
  auto* streak = obj->GetComponent<game::CharacterCtr>();
  ASSERT_NE(streak, nullptr);
  EXPECT_FALSE(streak->counter.Get()->ActiveSelf());
  streak->UpdateProcess(true);
  streak->UpdateProcess(true);
  EXPECT_FALSE(streak->counter.Get()->ActiveSelf());
  streak->UpdateProcess(false);
  EXPECT_EQ(streak->count, 0);
  for (int i = 0; i < 3; ++i) streak->UpdateProcess(true);
  EXPECT_TRUE(streak->counter.Get()->ActiveSelf());
  Frames(30);
  EXPECT_NEAR(streak->processImg.Get()->fillAmount, streak->listTarget[3], 1e-4f);
  for (int i = 0; i < 3; ++i) streak->UpdateProcess(true);
  EXPECT_EQ(bullet->type, Bunllet::Type::PowerPop) << "the first character's power";
  streak->UpdateProcess(true);
  EXPECT_EQ(streak->count, game::CharacterCtr::STREAK_FULL) << "nothing past six";
  Frames(30);
  EXPECT_TRUE(streak->effectProcess.Get()->ActiveSelf());
  streak->TurnOffProcess();
  EXPECT_EQ(streak->count, 0);
  EXPECT_FALSE(streak->effectProcess.Get()->ActiveSelf());
  EXPECT_EQ(game::CharacterCtr::GetType(2), 1);
  EXPECT_EQ(game::CharacterCtr::GetType(9), 1);
}

}  // namespace
