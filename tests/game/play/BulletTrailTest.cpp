// The bullet's flight trail: the trail of the loaded colour plays while a shot flies to its landing and
// stops emitting at the landing; the bullet makes one trail per colour family and one for special kinds.
#include "engine/scene/ParticleSystem.h"
#include "game/foundation/SpriteManager.h"
#include "tests/game/play/LauncherFixture.h"

using game::Bunllet;

namespace {

eng::ParticleSystem* TrailOf(Bunllet& bullet, std::size_t index) {
  eng::GameObject* trail = bullet.effectFireBubble.at(index).Get();
  return trail != nullptr ? trail->GetComponent<eng::ParticleSystem>() : nullptr;
}

TEST_F(LauncherTest, TheLoadedColoursTrailPlaysDuringTheFlightAndStopsAtTheLanding) {
  ASSERT_EQ(bullet->effectFireBubble.size(), Bunllet::TRAIL_COUNT);
  for (std::size_t i = 0; i < Bunllet::TRAIL_COUNT; ++i) {
    ASSERT_NE(TrailOf(*bullet, i), nullptr) << i;
    EXPECT_FALSE(TrailOf(*bullet, i)->IsPlaying()) << "no trail before a shot: " << i;
  }
  bullet->SetSpriteData(hub->spriteManager.Get()->GetData(game::TypeItem::red));
  Shoot(launcher + eng::Vec2(0.0f, 400.0f));
  bool flew = false;
  for (int i = 0; i < 120 && !flew; ++i) {
    Frames(1);
    flew = bullet->state == Bunllet::State::Move;
  }
  ASSERT_TRUE(flew);
  eng::ParticleSystem* red = TrailOf(*bullet, 3);
  EXPECT_TRUE(red->IsPlaying());
  EXPECT_FALSE(TrailOf(*bullet, 0)->IsPlaying()) << "only the loaded colour's trail";
  Frames(2);
  EXPECT_GT(red->Sim().Count(), 0) << "the trail leaves particles behind the bubble";
  ASSERT_TRUE(UntilReloaded());
  EXPECT_FALSE(red->Sim().IsEmitting()) << "the landing stops the trail";
}

}  // namespace
