/*
 * Checks that the spawner's live count follows objects destroyed without its help, and that an
 * unregistered template name yields null.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/scene/Spawner.h"
#include "support/WorldFixture.h"

using namespace eng;

namespace {

using SpawnerTest = WorldTest;

TEST_F(SpawnerTest, DespawnAllReturnsOnlyWhatIsStillAlive) {
  Templates::Register("Map/Chapter", [](const TemplateArgs&) { return GameObject::Create("chapter"); });
  GameObject* a = Spawner::Spawn("Map/Chapter", {.position = {0, 5, 0}});
  Spawner::Spawn("Map/Chapter");
  Spawner::Spawn("Map/Chapter");
  EXPECT_EQ(a->transform().Position().y, 5);
  GameObject::Destroy(a);
  Frames(1);
  // Three were spawned and one was destroyed directly, which leaves two to return.
  EXPECT_EQ(Spawner::LiveCount(), 2);
  EXPECT_EQ(Spawner::DespawnAll(), 2);
  Frames(1);
  EXPECT_EQ(World::ObjectCount(), 0);
  EXPECT_EQ(Spawner::Spawn("Map/Missing"), nullptr);
  Templates::Clear();
}

}  // namespace
