// The side menu: its column at every shape, its named buttons drawn on their plates, its rewards and values.
#include "tests/game/screens/SelectMapFixture.h"

#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/scene/Graphics.h"
#include "game/devtools/LayoutCheck.h"
#include "game/screens/LeftButton.h"
#include "game/screens/LocalizationManager.h"
#include "game/screens/MapCanvases.h"
#include "tests/game/foundation/HeadlessGraphics.h"

namespace game {
namespace {

// The side menu's column and the plates under its buttons, as a player sees them on the map (screen pixels).
std::vector<std::pair<std::string, eng::Rect>> SideMenuParts() {
  std::vector<std::pair<std::string, eng::Rect>> parts;
  for (const char* name : {"SideMenu", "FreeLives", "BtnSpin", "UnlockStage"}) {
    if (const eng::GameObject* button = eng::GameObject::Find(name)) parts.emplace_back(name, OnScreen(*button));
  }
  for (const MenuLabel& m : MENU_LABELS) {
    if (const eng::GameObject* plate = PlateOf(m.button)) parts.emplace_back(std::string(m.button) + "/Label", OnScreen(*plate));
  }
  return parts;
}

// The stored levels whose start scroll puts the path's locks of the next page along the column's height.
constexpr std::int32_t COLUMN_LEVELS[] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50};

// On every shape the side menu's column stands inside the safe area: its buttons clear of one another, and each
// name's plate under its own button, clear of the others, on the screen with room to its edge. Wherever the start
// scroll of stored levels 40 to 50 leaves the path, the column covers none of the padlocks it shows.
TEST_P(MapShapeTest, TheSideMenuColumnAndItsNamesFitTheScreen) {
  for (const std::int32_t stored : COLUMN_LEVELS) {
    SCOPED_TRACE("stored level " + std::to_string(stored));
    OpenAt(stored - 1, stored);
    const eng::Rect safeArea = eng::UISystem::SafeArea();
    const std::vector<std::pair<std::string, eng::Rect>> parts = SideMenuParts();
    ASSERT_EQ(parts.size(), 4 + std::size(MENU_LABELS));
    for (const MenuLabel& m : MENU_LABELS) {
      const eng::Rect r = OnScreen(*PlateOf(m.button));
      const eng::Rect button = OnScreen(*eng::GameObject::Find(m.button));
      EXPECT_LE(r.YMax(), button.y + button.height / 4) << m.button << ": the name stands under its button";
      EXPECT_NEAR(r.Center().x, button.Center().x, 0.5f) << m.button << ": centred under it";
      EXPECT_GE(safeArea.XMax() - r.XMax(), r.height / 4) << m.button << ": room to the screen's edge";
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(Inside(parts[i].second, safeArea)) << parts[i].first;
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        // A plate overlaps the bottom rim of its own button.
        if (parts[j].first == parts[i].first + "/Label") continue;
        EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second)) << parts[i].first << " and " << parts[j].first;
      }
    }
    // The padlocks seen: the picture of each locked level's button (a padlock drawn in the middle three fifths
    // of the button's width, its shackle and body over most of its height), as far as the map's view shows it.
    const eng::Rect view = map->ViewOnScreen();
    for (const eng::Ref<Chapter>& page : map->chapters) {
      for (const eng::Ref<Level>& button : page.Get()->levels) {
        const Level* level = button.Get();
        if (MapHandle::IsUnlocked(level->numberLevel) || !level->gameObject().ActiveInHierarchy()) continue;
        const eng::Rect box = OnScreen(level->gameObject());
        const eng::Rect padlock{box.x + box.width * 0.2f, box.y + box.height * 0.09f, box.width * 0.6f, box.height * 0.82f};
        const eng::Rect seen = eng::Rect::Intersect(padlock, view);
        if (seen.IsEmpty()) continue;
        for (const auto& [name, part] : parts)
          EXPECT_FALSE(part.Overlaps(seen)) << name << " covers the padlock of level " << level->numberLevel;
      }
    }
  }
}

// The map drawn as a player sees it: a headless device, its fonts and the art tool's pictures, at 540x1170 with a
// notch (safe area 0,44,0,34), where the side menu's unlock-stage button stands on the row of a locked level's
// padlock with stored level 46.
class DrawnMapTest : public SelectMapTest {
 protected:
  void SetUp() override {
    SelectMapTest::SetUp();
    ASSERT_TRUE(StartHeadlessGraphics(device, 540, 1170));
    device.SetSafeAreaInsets(0, 44, 0, 34);
    StartHeadlessUI(device);
    LocalizationManager::SetCurrentLanguage("English");
  }
  void TearDown() override {
    StopHeadlessUI(device);
    SelectMapTest::TearDown();
  }
  static const eng::Texture* PictureOf(const eng::GameObject& obj) {
    const eng::Image* image = obj.GetComponent<eng::Image>();
    return image && image->sprite ? image->sprite->texture.get() : nullptr;
  }
  static const eng::Texture* Picture(const std::string& sprite) {
    const eng::Sprite* s = eng::Graphics::GetSprite(sprite);
    return s ? s->texture.get() : nullptr;
  }

  eng::RenderDevice device;
};

// The side menu reads as buttons over the scrolling map, whatever level stands on their row: the unlock-stage
// button shows a picture of its own, not a locked level's padlock, and its name; each name under a side-menu
// button stands on a dark plate of its own, fits it, and reads on it; every text of the side menu has a firm
// outline and a picture under it; and the layout check finds nothing wrong with any of them, wherever the start
// scroll of stored levels 40 to 50 leaves the path.
TEST_F(DrawnMapTest, TheSideMenuNamesItsButtonsOnPlatesAndTheUnlockButtonIsNoLockedLevel) {
  eng::Prefs::SetInt("BestLevelFinish", 45);
  Settings::SetLevel(46);
  Open();
  Frames(2);
  const eng::GameObject* unlock = eng::GameObject::Find("UnlockStage");
  ASSERT_NE(unlock, nullptr);
  ASSERT_NE(Picture("ui_menu_unlock"), nullptr);
  EXPECT_EQ(PictureOf(*unlock), Picture("ui_menu_unlock"));
  EXPECT_NE(PictureOf(*unlock), Picture(map->sIconLevel.at(Level::LOCKED_ICON))) << "the padlock of a locked level";

  for (const MenuLabel& m : MENU_LABELS) {
    SCOPED_TRACE(m.button);
    const eng::GameObject* plate = PlateOf(m.button);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(PictureOf(*plate), Picture("ui_bar_bg")) << "the dark pill of the lives counter";
    EXPECT_GE(plate->GetComponent<eng::Image>()->color.a, 0.99f);
    const std::vector<eng::Text*> texts = plate->GetComponentsInChildren<eng::Text>();
    ASSERT_EQ(texts.size(), 1u);
    const eng::Text& name = *texts[0];
    EXPECT_EQ(name.text, LocalizationManager::GetLocalizeString(m.key));
    EXPECT_NE(name.text, m.key) << "a translated name";
    EXPECT_FALSE(name.wrap) << "one line";
    const float room = MENU_LABEL_WIDTH - 2 * LayoutCheck::MARGIN_ACROSS * static_cast<float>(name.fontSize);
    EXPECT_GT(name.PreferredSize().x, 0) << "drawn with a font";
    EXPECT_LE(name.PreferredSize().x, room);
  }
  EXPECT_EQ(PlateOf("UnlockStage")->GetComponentInChildren<eng::Text>()->text, "New stage");

  for (const char* root : {"SideMenu", "BtnSpin"}) {
    for (const eng::Text* t : eng::GameObject::Find(root)->GetComponentsInChildren<eng::Text>()) {
      SCOPED_TRACE(root + std::string(": \"") + t->text + "\"");
      ASSERT_TRUE(t->outline.has_value());
      EXPECT_GE(t->outline->a, LayoutCheck::MIN_OUTLINE_ALPHA);
      EXPECT_GE(t->outlineWidth, LayoutCheck::MIN_OUTLINE_WIDTH);
      EXPECT_GE(LayoutCheck::Contrast(*t->outline, t->color), LayoutCheck::MIN_CONTRAST);
      // Drawn on a picture: its button's, or its own plate.
      EXPECT_NE(PictureOf(*t->gameObject().transform().Parent()), nullptr);
    }
  }

  for (const std::int32_t stored : COLUMN_LEVELS) {
    SCOPED_TRACE("stored level " + std::to_string(stored));
    OpenAt(stored - 1, stored);
    Frames(2);
    for (const LayoutFault& f : LayoutCheck::Inspect()) {
      const bool menu = f.object.find("SideMenu") != std::string::npos || f.object.find("BtnSpin") != std::string::npos ||
                        f.problem.find("SideMenu") != std::string::npos || f.problem.find("BtnSpin") != std::string::npos;
      EXPECT_FALSE(menu) << f.object << ": " << f.problem;
    }
  }
}

// A name longer than its plate holds (another language's) takes a smaller font and keeps its one line inside
// the plate, which keeps its width.
TEST_F(DrawnMapTest, ALongNameShrinksToItsPlate) {
  Open();
  eng::GameObject* unlock = eng::GameObject::Find("UnlockStage");
  ASSERT_NE(unlock, nullptr);
  struct Case {
    const char* text;
    bool shrinks;
  };
  for (const Case c : {Case{"Spin", false}, Case{"A much longer name than any plate holds", true}}) {
    SCOPED_TRACE(c.text);
    auto* button = eng::RectTransform::Create("Button", unlock->transform().Parent());
    button->sizeDelta = {120, 120};
    const eng::Text* name = AddMenuLabel(button, c.text);
    const int plain = AddMenuLabel(button, "Spin")->fontSize;
    EXPECT_EQ(name->fontSize < plain, c.shrinks);
    const eng::RectTransform* plate = name->gameObject().transform().Parent()->GetComponent<eng::RectTransform>();
    EXPECT_FLOAT_EQ(plate->sizeDelta.x, MENU_LABEL_WIDTH);
    EXPECT_LE(name->PreferredSize().x, MENU_LABEL_WIDTH - 2 * LayoutCheck::MARGIN_ACROSS * static_cast<float>(name->fontSize));
  }
}

TEST(LeftButtonValues, RewardsGoToTheirKeys) {
  eng::World::Reset();
  eng::Prefs::DeleteAll();
  auto* menu = eng::GameObject::Create("SideMenu")->AddComponent<LeftButton>();
  struct Case {
    TypeReward type;
    const char* key;
  };
  for (const Case c : {Case{TypeReward::coin, "Coins"}, Case{TypeReward::Rainbow, "Rainbow"},
                       Case{TypeReward::Fireball, "Fireball"}, Case{TypeReward::Crusher, "Crusher"},
                       Case{TypeReward::Hawk_Eye, "Hawk_Eye"}}) {
    eng::Prefs::SetInt(c.key, 2);
    menu->Reward(c.type, 3);
    EXPECT_EQ(eng::Prefs::GetInt(c.key), 5) << c.key;
  }
  const auto before = eng::Prefs::Snapshot();
  menu->Reward(TypeReward::Gift, 3);
  menu->Reward(TypeReward::none, 3);
  EXPECT_EQ(eng::Prefs::Snapshot(), before) << "other rewards store nothing";
  EXPECT_FALSE(menu->isGetReward);
  for (int i = 0; i < 61; ++i) eng::World::Frame(1.0 / 60);
  EXPECT_TRUE(menu->isGetReward);

  eng::Prefs::SetInt("BestLevelFinish", 20);
  for (std::int32_t k = 1; k <= 20; ++k) eng::Prefs::SetInt("NumberStar" + std::to_string(k), k == 1 ? 3 : 1);
  EXPECT_EQ(LeftButton::GetValueProgressBar(TypeAchievement::reach_level, 0), 21);
  EXPECT_EQ(LeftButton::GetValueProgressBar(TypeAchievement::complete_3_star, 1), 3);
  // Levels 1..15 for level 14: fourteen single stars and three on level 1.
  EXPECT_EQ(LeftButton::GetValueProgressBar(TypeAchievement::total_star, 14), 17);
  EXPECT_EQ(LeftButton::GetValueProgressBar(TypeAchievement::facebook, 14), 0);
  eng::Prefs::DeleteAll();
  eng::World::Reset();
}

}  // namespace
}  // namespace game
