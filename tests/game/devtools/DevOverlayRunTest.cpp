// The developer's overlay in the game as the executable builds it: placed by the boot scene, kept across scene
// loads, with the frame-time label and the level picker, whose "12" opens the gameplay scene at level 12.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/devtools/DebugScripts.h"
#include "game/devtools/DevOverlay.h"
#include "game/screens/Settings.h"
#include "tests/game/screens/GameRunFixture.h"

namespace {

class DevOverlayRunTest : public GameRunTest {
 protected:
  void SetUp() override {
    game::DevOverlay::SetEnabled(true);
    GameRunTest::SetUp();
  }
  void TearDown() override {
    game::DevOverlay::SetEnabled(false);
    GameRunTest::TearDown();
  }
};

TEST_F(DevOverlayRunTest, TheLevelPickerOpensTheTypedLevelAndTheOverlayStaysAcrossScenes) {
  eng::GameObject* overlay = eng::GameObject::Find(game::DevOverlay::OBJECT_NAME);
  ASSERT_NE(overlay, nullptr);
  EXPECT_NE(overlay->GetComponent<game::FPSDisplay>(), nullptr);
  auto* picker = overlay->GetComponentInChildren<game::UITestLevel>();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(eng::Wiring::CheckComponent(*picker).empty());
  ASSERT_TRUE(picker->levelTxt.Get());
  EXPECT_EQ(picker->levelTxt.Get()->text, std::to_string(game::Settings::GetLevel()));

  picker->levelInput.Get()->SetText("abc");
  EXPECT_FALSE(picker->LoadScene());
  Frames(5);
  EXPECT_TRUE(ActiveSceneIs("Home")) << "a text that is not a level number loads nothing";

  picker->levelInput.Get()->SetText("12");
  EXPECT_TRUE(picker->LoadScene());
  ASSERT_TRUE(RunUntil(
      [] {
        return ActiveSceneIs(game::MAIN_SCENE) && game::MainObjControl::main && game::MainObjControl::main->map &&
               game::MainObjControl::main->map.Get()->LevelLoaded();
      },
      600));
  EXPECT_EQ(game::Settings::GetLevel(), 12);
  EXPECT_EQ(game::MainObjControl::main->map.Get()->mapID, 12);
  EXPECT_EQ(eng::GameObject::Find(game::DevOverlay::OBJECT_NAME), overlay) << "kept across the scene load";
}

}  // namespace
