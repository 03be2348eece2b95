// The small shared views: the localisation door, the legacy level grid, the 30-minute countdown, the map's help
// bubble, the label sorting and the hold-to-speed-up button.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/grid/GameManager.h"
#include "game/screens/AddSelectItem.h"
#include "game/screens/CountTime.h"
#include "game/screens/ItemUnit.h"
#include "game/screens/LocalizationManager.h"
#include "game/screens/OnClickCanvasButton2.h"
#include "game/screens/SelectLevelScript.h"
#include "game/screens/Settings.h"
#include "game/screens/SortText.h"
#include "game/screens/TutorialMap.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

// Builds each view by hand in an otherwise bare world. The main scene is registered as a mere
// counter, so a test can see a level being opened without loading one.
class LegacyViewsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Runtime::InstallHooks();
    eng::Prefs::DeleteAll();
    eng::Time::SetTimeScale(1);
    // The loader only counts, so levelLoads tells how often the main scene was asked for. It
    // captures this fixture and must not run once the fixture is gone.
    eng::SceneManager::Register(std::string(GameManager::SCENE_MAINSCENE), [this](eng::Scene&) { ++levelLoads; });
    eng::Templates::Register("Test/LevelButton", [](const eng::TemplateArgs& args) {
      auto* rt = eng::RectTransform::Create("LevelButton", args.parent);
      auto* unit = rt->gameObject().AddComponent<ItemUnit>();
      auto* label = eng::RectTransform::Create("Number", &rt->gameObject());
      unit->numberText = label->gameObject().AddComponent<eng::Text>();
      return &rt->gameObject();
    });
  }
  // Clock override, time scale and preferences are process-wide, so they are put back here even
  // when a test stops half way at a failed ASSERT.
  void TearDown() override {
    eng::DateTime::SetNowOverride(std::nullopt);
    eng::Time::SetTimeScale(1);
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  // A 3 x 4 legacy grid, built as its screen starts.
  SelectLevelScript* Grid() {
    auto* rt = eng::RectTransform::Create("Grid", nullptr);
    // Starts off centre, so that the later check for {0, 0} proves the screen moved its rectangle.
    rt->anchoredPosition = {40, 50};
    // Inactive while the fields are filled, as the components could otherwise start without
    // template, size or rectangle. Activating at the end lets the screen build its buttons within
    // the two frames.
    rt->gameObject().SetActive(false);
    auto* grid = rt->gameObject().AddComponent<AddSelectItem>();
    grid->item = "Test/LevelButton";
    grid->row = 3;
    grid->col = 4;
    auto* screen = rt->gameObject().AddComponent<SelectLevelScript>();
    screen->rec = rt;
    screen->addScript = grid;
    rt->gameObject().SetActive(true);
    Frames(2);
    return screen;
  }
  int levelLoads = 0;
};

TEST_F(LegacyViewsTest, TheLocalisationDoorLivesOnceAndTranslates) {
  LocalizationManager* first = LocalizationManager::CreateIfMissing();
  ASSERT_NE(first, nullptr);
  auto* copy = eng::GameObject::Create("Copy")->AddComponent<LocalizationManager>();
  // The copy is gone after this frame, so its pointer must not be followed from here on; the test
  // looks it up by name instead.
  Frames(1);
  EXPECT_EQ(LocalizationManager::Instance, first);
  EXPECT_EQ(eng::GameObject::Find("Copy"), nullptr) << "a later copy removes itself";
  (void)copy;
  LocalizationManager::SetCurrentLanguage("English");
  EXPECT_EQ(LocalizationManager::GetLocalizeString("Level"), "Level");
  LocalizationManager::SetCurrentLanguage("Japanese");
  EXPECT_NE(LocalizationManager::GetLocalizeString("Level"), "Level");
  EXPECT_FALSE(LocalizationManager::GetLocalizeSprite("NoSuchSprite").has_value());
  // TearDown does not reset the language, so the test puts English back itself.
  LocalizationManager::SetCurrentLanguage("English");
}

TEST_F(LegacyViewsTest, AGridOfThreeByFourNumbersItsButtonsOneToTwelve) {
  SelectLevelScript* screen = Grid();
  ASSERT_EQ(screen->listUnit.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    ItemUnit* unit = screen->listUnit[i].Get();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->index, static_cast<std::int32_t>(i) + 1);
    EXPECT_EQ(unit->numberText.Get()->text, std::to_string(i + 1));
  }
  EXPECT_EQ(screen->rec.Get()->anchoredPosition, (eng::Vec2{0, 0}));
  screen->SetActive(false);
  EXPECT_FALSE(screen->rec.Get()->gameObject().ActiveSelf());
}

TEST_F(LegacyViewsTest, AGridButtonZoomsOnceThenOpensItsLevel) {
  // The list counts from 0 and the levels from 1, so slot 6 opens level 7.
  ItemUnit* unit = Grid()->listUnit[6].Get();
  unit->Press();
  // Three frames leave the zoom under way, so the second press lands in the middle of it. The
  // thirty that follow let the zoom end and the scene load.
  Frames(3);
  EXPECT_GT(unit->transform().LocalScale().x, 1.0f) << "it grows first";
  unit->Press();
  Frames(30);
  EXPECT_EQ(levelLoads, 1) << "a second press during the zoom does nothing";
  EXPECT_EQ(Settings::GetLevel(), 7);
}

TEST_F(LegacyViewsTest, TheCountdownRunsFromTwentyNineFiftyNineToZeroThenStops) {
  std::int64_t now = eng::DateTime::NowTicks();
  // The clock is pinned, so the countdown can only advance by frame time, not by the real time the
  // test takes.
  eng::DateTime::SetNowOverride(now);
  auto* rt = eng::RectTransform::Create("Countdown", nullptr);
  rt->gameObject().SetActive(false);
  auto* count = rt->gameObject().AddComponent<CountTime>();
  count->txtTime = rt->gameObject().AddComponent<eng::Text>();
  rt->gameObject().SetActive(true);
  // One second at sixty frames a second plus one frame, enough for the first second of the
  // countdown to show.
  Frames(61);
  EXPECT_EQ(count->txtTime.Get()->text, "29:59");
  EXPECT_FALSE(eng::Prefs::GetString("date_time").empty());
  // Whole seconds a frame from here on.
  Frames(1799, 1.0);
  // 29:59 is 29 * 60 + 59 = 1799 seconds, the number of one-second frames just run.
  EXPECT_EQ(count->txtTime.Get()->text, "00:00");
  // A marker text: a countdown still writing would replace it during the next five seconds.
  count->txtTime.Get()->text = "done";
  Frames(5, 1.0);
  EXPECT_EQ(count->txtTime.Get()->text, "done") << "it stops at zero";
  // 754 seconds are 12 * 60 + 34.
  EXPECT_EQ(CountTime::Text(754), "12:34");
}

TEST_F(LegacyViewsTest, HelpBubbleSortingAndHoldButton) {
  auto* bubble = eng::RectTransform::Create("Help", nullptr);
  auto* help = bubble->gameObject().AddComponent<TutorialMap>();
  help->txtDiscription = bubble->gameObject().AddComponent<eng::Text>();
  help->rtTutorial = bubble;
  help->SetText("Tap a level");
  help->SetTransform(120, -40);
  EXPECT_EQ(help->txtDiscription.Get()->text, "Tap a level");
  EXPECT_EQ(bubble->anchoredPosition, (eng::Vec2{120, -40}));
  help->ActiveObj(false);
  EXPECT_FALSE(bubble->gameObject().ActiveSelf());

  // A label keeps its sorting unless a layer is named.
  auto* kept = eng::GameObject::Create("Kept");
  auto* keptLabel = kept->AddComponent<eng::TextLabel>();
  // The layer is set before SortText is added with its layer name left at the default; a frame
  // later it must still be there.
  keptLabel->SetSortingLayer("Effect");
  kept->AddComponent<SortText>();
  auto* moved = eng::GameObject::Create("Moved");
  auto* movedLabel = moved->AddComponent<eng::TextLabel>();
  auto* sort = moved->AddComponent<SortText>();
  sort->sortingLayerName = "UI";
  sort->sortingOrder = 7;
  Frames(1);
  EXPECT_EQ(keptLabel->SortingLayerName(), "Effect");
  EXPECT_EQ(movedLabel->SortingLayerName(), "UI");
  EXPECT_EQ(movedLabel->SortingOrder(), 7);

  auto* hold = eng::GameObject::Create("Hold")->AddComponent<OnClickCanvasButton2>();
  hold->timeScale = 3;
  OnClickCanvasButton2* press = hold;
  press->OnPointerDown({});
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 3);
  press->OnPointerExit({});
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1) << "sliding off restores the speed";
  // Sliding off and releasing are separate ways out of a hold, so the button is pressed again to
  // check the second.
  press->OnPointerDown({});
  press->OnPointerUp({});
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1);
}

}  // namespace
}  // namespace game
