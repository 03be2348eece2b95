/*
 * Checks that a registered builder is run to create an object at the requested pose and parent,
 * and that an unknown name gives null and a logged error.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "support/WorldFixture.h"

using namespace eng;

namespace {

using TemplatesTest = WorldTest;

TEST_F(TemplatesTest, InstantiatesAtPoseUnderParentAndMissingIsNull) {
  Templates::Register("Characters/0", [](const TemplateArgs&) {
    GameObject* root = GameObject::Create("char");
    GameObject::Create("arm", root);
    return root;
  });
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetLocalPosition({1, 1, 0});
  // By default the position is in world space and survives parenting. With worldPositionStays off
  // it is an offset from the parent: (1,1,0) + (3,4,0) = (4,5,0).
  GameObject* o = Templates::Instantiate("Characters/0", {.position = {3, 4, 0}, .parent = parent});
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->transform().Parent(), parent);
  EXPECT_EQ(o->transform().Position(), (Vec3{3, 4, 0}));
  EXPECT_NE(o->FindChild("arm"), nullptr);
  GameObject* local = Templates::Instantiate("Characters/0", {.position = {3, 4, 0}, .parent = parent, .worldPositionStays = false});
  EXPECT_EQ(local->transform().Position(), (Vec3{4, 5, 0}));

  LogCapture cap;
  EXPECT_EQ(Templates::Instantiate("Characters/9"), nullptr);
  EXPECT_TRUE(cap.Contains("template not found: Characters/9", LogLevel::Error));
  // Empties the shared registry for later tests.
  Templates::Clear();
}

}  // namespace
