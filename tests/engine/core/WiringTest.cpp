// The wiring check names each reference left empty and each looked-up name or tag that the scene lacks.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "tests/support/WorldFixture.h"

namespace {

class Needy : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;
  const eng::GameObject* raw = nullptr;
  void DeclareWiring(eng::Wiring& w) const override {
    w.Ref("target", target);
    w.Ref("raw", raw);
    w.Tag("Floor");
    w.Name("Anchor");
  }
};

using WiringTest = WorldTest;

TEST_F(WiringTest, NamesTheComponentFieldAndSceneOfEveryGap) {
  auto* obj = eng::GameObject::Create("Holder");
  auto* needy = obj->AddComponent<Needy>();
  std::vector<eng::WiringGap> gaps = eng::Wiring::CheckScene("Test");
  ASSERT_EQ(gaps.size(), 4u);
  EXPECT_EQ(gaps[0].Text(), "Test: Needy on 'Holder': target is not set");
  EXPECT_EQ(gaps[1].field, "raw");
  EXPECT_EQ(gaps[2].field, "Floor");
  EXPECT_EQ(gaps[3].field, "Anchor");

  auto* floor = eng::GameObject::Create("Floor");
  floor->SetTag("Floor");
  eng::GameObject::Create("Anchor");
  needy->target = floor;
  needy->raw = floor;
  EXPECT_TRUE(eng::Wiring::CheckScene("Test").empty());

  // A destroyed target reads as empty again; an inactive object's name is not found.
  eng::GameObject::Destroy(floor);
  Frames(1);
  EXPECT_EQ(eng::Wiring::CheckComponent(*needy).size(), 2u);
}

}  // namespace
