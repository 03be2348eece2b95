#pragma once
// The real gameplay scene at level 1, built and run for two frames.
#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"
#include "game/foundation/EffectTemplates.h"
#include "game/foundation/PoolTemplates.h"
#include "game/play/CharacterTemplates.h"
#include "game/screens/MainScene.h"
#include "support/WorldFixture.h"

namespace game {

class GameplaySceneTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Runtime::InstallHooks();
    eng::Random::Global().Seed(5);
    PoolTemplates::Register();
    EffectTemplates::Register();
    CharacterTemplates::Register();
    eng::Prefs::SetInt("level", 1);
    BuildMainScene();
    Frames(2);
  }
};

}  // namespace game
