// The level-select map as the game builds it: pages built for the progress, the start scroll, the marker and
// its walk after a win, the level popup and its Play, the more-lives popup's refill and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SkeletonGraphic.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Button.h"
#include "game/ads/QB_AdManager.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/MapData.h"
#include "game/devtools/LayoutCheck.h"
#include "game/screens/LeftButton.h"
#include "game/screens/LiveDisplay.h"
#include "game/screens/LiveHandler.h"
#include "game/screens/MapBoosterType.h"
#include "game/services/RemoteConfigController.h"
#include "game/screens/Chapter.h"
#include "game/screens/Level.h"
#include "game/screens/LocalizationManager.h"
#include "game/screens/MapCanvases.h"
#include "game/screens/MapHandle.h"
#include "game/screens/SelectMapScene.h"
#include "game/screens/Settings.h"
#include "game/services/Kernel.h"
#include "tests/game/ads/AdsTestKit.h"
#include "tests/game/foundation/HeadlessGraphics.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

TEST(MapPages, CountFollowsTheBestLevel) {
  struct Case {
    std::int32_t best, e, f, B;
  };
  for (const Case c : {Case{0, 1, 3, 2}, Case{1, 1, 3, 2}, Case{9, 1, 3, 2}, Case{10, 2, 4, 3}, Case{2979, 298, 300, 299},
                       Case{2989, 299, 300, 300}, Case{2999, 300, 300, 300}, Case{3000, 300, 300, 300}}) {
    const MapHandle::PageCount n = MapHandle::PagesFor(c.best);
    EXPECT_EQ(n.e, c.e) << c.best;
    EXPECT_EQ(n.f, c.f) << c.best;
    EXPECT_EQ(n.B, c.B) << c.best;
  }
}

TEST(MapPages, ScrollAimsAtTheButtonAfterTheLevel) {
  EXPECT_EQ(MapHandle::ScrollChild(95), 6);
  EXPECT_EQ(MapHandle::ScrollChild(90), 10);
  EXPECT_EQ(MapHandle::ScrollChild(11), 2);
}

// The screen pixels a rect covers.
eng::Rect OnScreen(const eng::GameObject& obj) {
  const std::array<eng::Vec2, 4> corners = obj.GetComponent<eng::RectTransform>()->WorldCorners();
  eng::Vec2 lo = corners[0], hi = corners[0];
  for (const eng::Vec2 c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Inside(const eng::Rect& r, const eng::Rect& area) {
  constexpr float SLACK = 0.5f;
  return r.x >= area.x - SLACK && r.y >= area.y - SLACK && r.XMax() <= area.XMax() + SLACK && r.YMax() <= area.YMax() + SLACK;
}

// The side menu's buttons that carry a name on a plate under them, with the name's key.
struct MenuLabel {
  const char* button;
  const char* key;
};
constexpr MenuLabel MENU_LABELS[] = {{"BtnSpin", "LuckySpin"}, {"UnlockStage", "UnlockStageButton"}};

// The plate ("Label") under a side-menu button.
eng::GameObject* PlateOf(const char* button) {
  eng::GameObject* obj = eng::GameObject::Find(button);
  if (!obj) return nullptr;
  for (eng::GameObject* child : obj->transform().Children()) {
    if (child->Name() == "Label") return child;
  }
  return nullptr;
}

class SelectMapTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Runtime::InstallHooks();
    eng::Prefs::DeleteAll();
    eng::Device::ClearQuit();
    GameManager::NEXT_LEVEL = false;
    Settings::retryOnLose = false;
    MapHandle::ResetLastLevel();
    RemoteConfigController::ClearValues();
    GameManager::ResetVideoFlag();
    Settings::currentMapBoosters.clear();
    ads = testing::BuildAdsRig().adapter;
    Frames(testing::SETUP_FRAMES);
    QB_AdManager::Create();
    RegisterMapTemplates();
    eng::SceneManager::Register(std::string(GameManager::SCENE_MAINSCENE), [this](eng::Scene&) { ++levelLoads; });
  }
  void TearDown() override {
    Kernel::ResetStatics();
    AdsManager::ResetStatics();
    RemoteConfigController::ClearValues();
    Settings::currentMapBoosters.clear();
    MapHandle::ResetLastLevel();
    GameManager::NEXT_LEVEL = false;
    eng::Device::ClearQuit();
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  void Open() {
    BuildSelectMapScene();
    Frames(2);
    map = MapHandle::mapHandle;
    ASSERT_NE(map, nullptr);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  Level* Button(std::int32_t level) {
    Chapter* page = map->chapters.at(static_cast<std::size_t>(MapHandle::PageOf(level))).Get();
    return page->levels.at(static_cast<std::size_t>(MapHandle::ButtonOf(level))).Get();
  }
  eng::Vec2 MarkerSpot(std::int32_t level) {
    return Button(level)->gameObject().GetComponent<eng::RectTransform>()->anchoredPosition + map->makerOffset;
  }
  eng::GameObject* MarkerPage() { return map->maker.Get()->transform().Parent(); }
  eng::GameObject* Page(std::int32_t index) { return &map->rtChildContent.at(static_cast<std::size_t>(index)).Get()->gameObject(); }
  bool LevelPopupShown() { return map->popupSelectLevel.Get()->gameObject().ActiveSelf(); }

  bool Shown(const eng::Ref<eng::GameObject>& obj) { return obj.Get()->ActiveSelf(); }
  bool Shown(const eng::Ref<eng::RectTransform>& rt) { return rt.Get()->gameObject().ActiveSelf(); }
  int GiftsShown() {
    int n = 0;
    for (const auto& gift : map->chestGifts) n += Shown(gift);
    return n;
  }
  // Opens the popup of `level` through its button (the level made playable first).
  void OpenPopupOf(std::int32_t level) {
    eng::Prefs::SetInt("BestLevelFinish", level - 1);
    Settings::SetLevel(level);
    Open();
    Button(level)->OnClick();
    Seconds(1);
  }

  testing::ScriptedAdapter* ads = nullptr;
  MapHandle* map = nullptr;
  int levelLoads = 0;
};

TEST_F(SelectMapTest, FreshInstallBuildsThreePagesWithOnlyTheFirstLevelOpen) {
  Open();
  ASSERT_EQ(map->chapters.size(), 3u);
  const float h = map->rtChildContent[0].Get()->sizeDelta.y;
  EXPECT_FLOAT_EQ(map->tfContent.Get()->sizeDelta.y, h / 3 + 2 * h);
  EXPECT_EQ(Button(1)->numberLevel, 1);
  EXPECT_EQ(Button(30)->numberLevel, 30);
  EXPECT_EQ(MarkerPage(), Page(0));
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(1));
  // The start page and its neighbour are on; the stored level is level 1.
  EXPECT_TRUE(Page(0)->ActiveSelf());
  EXPECT_TRUE(Page(1)->ActiveSelf());
  Button(2)->OnClick();
  Seconds(1);
  EXPECT_FALSE(LevelPopupShown()) << "a locked level opens nothing";
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none);
  EXPECT_EQ(Settings::GetLevel(), 1) << "nor becomes the current level";
  Button(1)->OnClick();
  Seconds(1);
  EXPECT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 1");
}

// The portrait shapes the map must fit, in screen pixels (safe area: bottom-left origin).
struct ScreenShape {
  const char* name;
  eng::Vec2 size;
  eng::Rect safe;
};
constexpr ScreenShape SHAPES[] = {
    {"540x960", {540, 960}, {0, 0, 540, 960}},
    {"540x1170 notch", {540, 1170}, {0, 34, 540, 1170 - 44 - 34}},
    {"540x1200", {540, 1200}, {0, 0, 540, 1200}},
    {"768x1024", {768, 1024}, {0, 0, 768, 1024}},
    {"1080x1920", {1080, 1920}, {0, 0, 1080, 1920}},
};

class MapShapeTest : public SelectMapTest, public ::testing::WithParamInterface<ScreenShape> {
 protected:
  void SetUp() override {
    SelectMapTest::SetUp();
    screen = eng::UISystem::ScreenSize();
    safe = eng::UISystem::SafeArea();
    eng::UISystem::SetScreen(GetParam().size, GetParam().safe);
    // Level files far enough for the levels asked for.
    for (std::int32_t n = 0; n < 700; ++n) eng::Resources::Provide(MapData::LevelPath(n), "{}");
    MapHandle::ResetLastLevel();
  }
  void TearDown() override {
    eng::Resources::ClearProvided();
    eng::UISystem::SetScreen(screen, safe);
    SelectMapTest::TearDown();
  }
  // The map of a player whose best level is `best` and whose stored level is `level`, alone in the scene.
  void OpenAt(std::int32_t best, std::int32_t level) {
    for (const char* root : {"MapCanvas", "Main Camera", "LiveHandler"}) {
      if (eng::GameObject* old = eng::GameObject::Find(root)) eng::GameObject::Destroy(old);
    }
    Frames(1);
    eng::Prefs::SetInt("BestLevelFinish", best);
    Settings::SetLevel(level);
    Open();
  }
  bool LevelInView(std::int32_t level) {
    const std::vector<std::int32_t> seen = map->LevelsInView();
    return std::find(seen.begin(), seen.end(), level) != seen.end();
  }
  std::string Seen() {
    std::string text;
    for (std::int32_t level : map->LevelsInView()) text += " " + std::to_string(level);
    return text;
  }

  eng::Vec2 screen;
  eng::Rect safe;
};

// After the start scroll the player sees the stored level's button and the marker on it, whatever the level's
// place on its page and whatever the screen's shape.
TEST_P(MapShapeTest, TheStartScrollShowsTheStoredLevelAndTheMarker) {
  struct Case {
    std::int32_t best, level;
  };
  for (const Case c : {Case{0, 1}, Case{8, 9}, Case{9, 10}, Case{10, 11}, Case{11, 12}, Case{12, 13}, Case{19, 20},
                       Case{51, 52}, Case{52, 53}, Case{94, 95}, Case{588, 589}, Case{589, 590}, Case{599, 600},
                       Case{60, 12}}) {
    SCOPED_TRACE("stored level " + std::to_string(c.level) + ", best " + std::to_string(c.best));
    OpenAt(c.best, c.level);
    EXPECT_TRUE(LevelInView(c.level)) << "levels in view:" << Seen();
    EXPECT_TRUE(map->MarkerInView());
  }
}

// A win walks the marker to the next level; both ends of the walk are in view, from its start to its end.
TEST_P(MapShapeTest, TheMarkerWalksInsideTheView) {
  for (const std::int32_t won : {9, 10, 11, 12, 19, 20, 51, 52, 589}) {
    SCOPED_TRACE("won level " + std::to_string(won));
    GameManager::NEXT_LEVEL = true;
    OpenAt(won, won + 1);
    ASSERT_EQ(map->makerLevel, won);
    EXPECT_TRUE(map->MarkerInView());
    EXPECT_TRUE(LevelInView(won + 1)) << "levels in view:" << Seen();
    Seconds(3);
    ASSERT_EQ(map->makerLevel, won + 1);
    ASSERT_EQ(map->makerClip, "idle");
    EXPECT_TRUE(map->MarkerInView());
    EXPECT_TRUE(LevelInView(won + 1)) << "levels in view:" << Seen();
    map->HidePopupSelectLevel();
    Seconds(1);
  }
}

// On every shape the side menu's column stands inside the safe area: its buttons clear of one another, and each
// name's plate under its own button, clear of the others, on the screen with room to its edge.
TEST_P(MapShapeTest, TheSideMenuColumnAndItsNamesFitTheScreen) {
  OpenAt(45, 46);
  const eng::Rect safeArea = eng::UISystem::SafeArea();
  std::vector<std::pair<std::string, eng::Rect>> parts;
  for (const char* name : {"SideMenu", "FreeLives", "BtnSpin", "UnlockStage"}) {
    const eng::GameObject* button = eng::GameObject::Find(name);
    ASSERT_NE(button, nullptr) << name;
    parts.emplace_back(name, OnScreen(*button));
  }
  for (const MenuLabel& m : MENU_LABELS) {
    const eng::GameObject* plate = PlateOf(m.button);
    ASSERT_NE(plate, nullptr) << m.button;
    const eng::Rect r = OnScreen(*plate);
    const eng::Rect button = OnScreen(*eng::GameObject::Find(m.button));
    EXPECT_LE(r.YMax(), button.y + button.height / 4) << m.button << ": the name stands under its button";
    EXPECT_NEAR(r.Center().x, button.Center().x, 0.5f) << m.button << ": centred under it";
    EXPECT_GE(safeArea.XMax() - r.XMax(), r.height / 4) << m.button << ": room to the screen's edge";
    parts.emplace_back(std::string(m.button) + "/Label", r);
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(Inside(parts[i].second, safeArea)) << parts[i].first;
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      // A plate overlaps the bottom rim of its own button.
      if (parts[j].first == parts[i].first + "/Label") continue;
      EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second)) << parts[i].first << " and " << parts[j].first;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Map, MapShapeTest, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                           std::string name;
                           for (const char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST_F(SelectMapTest, AWinWalksTheMarkerToTheNextLevelAcrossPagesAndOpensItsPopup) {
  eng::Prefs::SetInt("BestLevelFinish", 10);
  Settings::SetLevel(11);
  eng::Prefs::SetInt("NumberStar11", 2);
  GameManager::NEXT_LEVEL = true;
  Open();
  ASSERT_EQ(map->chapters.size(), 4u);
  // The marker starts on the level just won and is moved onto the next page before it jumps.
  EXPECT_EQ(MarkerPage(), Page(1));
  EXPECT_FALSE(LevelPopupShown());
  Button(5)->OnClick();
  Seconds(0.3);
  EXPECT_FALSE(LevelPopupShown()) << "buttons wait while the marker walks";
  Seconds(0.6);
  EXPECT_EQ(map->makerClip, "jump-up");
  Seconds(2);
  EXPECT_EQ(map->makerClip, "idle");
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(11));
  EXPECT_FALSE(GameManager::NEXT_LEVEL);
  EXPECT_EQ(Settings::GetLevel(), 11);
  ASSERT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 11");
  EXPECT_TRUE(map->star_1.Get()->ActiveSelf());
  EXPECT_TRUE(map->star_2.Get()->ActiveSelf());
  EXPECT_FALSE(map->star_3.Get()->ActiveSelf());
}

TEST_F(SelectMapTest, AnEarlierLevelStaysTheStoredLevelAndTheMarkerStartsThere) {
  eng::Prefs::SetInt("BestLevelFinish", 14);
  Settings::SetLevel(15);
  Open();
  Button(3)->OnClick();
  Seconds(1);
  map->HidePopupSelectLevel();
  Seconds(1);
  EXPECT_FALSE(LevelPopupShown());
  EXPECT_EQ(Settings::GetLevel(), 3);
  Open();
  EXPECT_EQ(MarkerPage(), Page(0));
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(3));
}

TEST_F(SelectMapTest, OnlyLevelsWithAFileCanBeReachedAndTheStoreKeepsItsLevel) {
  const std::int32_t last = MapHandle::LastLevel();
  ASSERT_GE(last, 1);
  // The last level won: the store names the next one, which has no file yet.
  eng::Prefs::SetInt("BestLevelFinish", last);
  Settings::SetLevel(last + 1);
  GameManager::NEXT_LEVEL = true;
  Open();
  EXPECT_EQ(Settings::GetLevel(), last + 1) << "the store keeps the level after the last";
  EXPECT_FALSE(MapHandle::IsUnlocked(last + 1));
  EXPECT_TRUE(MapHandle::IsUnlocked(last));
  Seconds(3);
  EXPECT_FALSE(LevelPopupShown()) << "no walk toward a level that has no file";
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(last));
  EXPECT_EQ(Settings::GetLevel(), last + 1);
  EXPECT_EQ(Settings::GetBestLevel(), last);
}

// A store from a build with more levels: the map shows the player at the last level there is, and neither
// the stored level nor the best level goes down.
TEST_F(SelectMapTest, AStoreFromABuildWithMoreLevelsKeepsItsProgress) {
  const std::int32_t last = MapHandle::LastLevel();
  ASSERT_LT(last, 959);
  eng::Prefs::SetInt("BestLevelFinish", 959);
  Settings::SetLevel(960);
  Open();
  Seconds(2);
  EXPECT_EQ(map->makerLevel, last);
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(last));
  EXPECT_FALSE(MapHandle::IsUnlocked(last + 1));
  EXPECT_EQ(eng::Prefs::GetInt("level"), 960);
  EXPECT_EQ(eng::Prefs::GetInt("BestLevelFinish"), 959);
}

// Levels are found by their own files: one far past the shipped ones, with none between, is the last level.
TEST_F(SelectMapTest, ALevelFileFarPastTheOthersIsTheLastLevel) {
  const std::int32_t shipped = MapHandle::LastLevel();
  const std::int32_t far = shipped + 7;
  eng::Resources::Provide(MapData::LevelPath(far - 1), "{}");
  MapHandle::ResetLastLevel();
  EXPECT_EQ(MapHandle::LastLevel(), far);
  eng::Prefs::SetInt("BestLevelFinish", far - 1);
  Settings::SetLevel(far);
  Open();
  EXPECT_TRUE(MapHandle::IsUnlocked(far));
  EXPECT_EQ(map->makerLevel, far);
  Button(far)->OnClick();
  Seconds(1);
  EXPECT_TRUE(LevelPopupShown());
  EXPECT_EQ(Settings::GetLevel(), far);
  eng::Resources::ClearProvided();
}

// A press on a locked level does nothing, whatever else is up. The side menu's padlock opens the unlock-stage
// popup (its card, the dark panel); its close goes to the popup of the stored level.
TEST_F(SelectMapTest, ALockedLevelDoesNothingAndThePadlockOpensTheUnlockStagePopup) {
  eng::Prefs::SetInt("BestLevelFinish", 4);
  Settings::SetLevel(3);
  Open();
  for (const std::int32_t locked : {6, 9, 12}) {
    Button(locked)->OnClick();
    Seconds(1);
    EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none) << "level " << locked;
    EXPECT_FALSE(LevelPopupShown());
    EXPECT_FALSE(Shown(map->panel));
    EXPECT_EQ(Settings::GetLevel(), 3) << "a locked level does not become the current level";
  }
  EXPECT_EQ(eng::GameObject::Find("PopupUnlockStage"), nullptr) << "the card is not up before the padlock";

  eng::GameObject* padlock = eng::GameObject::Find("UnlockStage");
  ASSERT_NE(padlock, nullptr);
  ASSERT_NE(padlock->GetComponent<eng::Button>(), nullptr);
  padlock->GetComponent<eng::Button>()->onClick.Invoke();
  Seconds(1);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::unlockStage);
  const eng::Ref<eng::GameObject> card(eng::GameObject::Find("PopupUnlockStage"));
  ASSERT_TRUE(card);
  EXPECT_TRUE(Shown(card));
  EXPECT_TRUE(Shown(map->panel));
  Button(9)->OnClick();
  Seconds(1);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::unlockStage);

  map->ButtonCloseUnlockStage();
  map->ButtonCloseUnlockStage();
  Seconds(1);
  EXPECT_FALSE(Shown(card));
  ASSERT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupLevel);
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 3");
  Button(9)->OnClick();
  Seconds(1);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupLevel);
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 3");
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
// outline and a picture under it; and the layout check finds nothing wrong with any of them.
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

  for (const LayoutFault& f : LayoutCheck::Inspect()) {
    const bool menu = f.object.find("SideMenu") != std::string::npos || f.object.find("BtnSpin") != std::string::npos ||
                      f.problem.find("SideMenu") != std::string::npos || f.problem.find("BtnSpin") != std::string::npos;
    EXPECT_FALSE(menu) << f.object << ": " << f.problem;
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

TEST_F(SelectMapTest, PlayLoadsTheLevelWithLivesAndOffersLivesWithout) {
  Open();
  Button(1)->OnClick();
  Seconds(1);
  map->ButtonPlay();
  Seconds(1);
  EXPECT_EQ(levelLoads, 1);
  EXPECT_EQ(Settings::GetLives(), Settings::GetMaxLive()) << "entering a level takes no life";

  levelLoads = 0;
  Open();
  Settings::SetLives(0);
  Button(1)->OnClick();
  Seconds(1);
  map->ButtonPlay();
  map->ButtonPlay();
  Seconds(1);
  EXPECT_EQ(levelLoads, 0);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupLive);
  EXPECT_TRUE(map->popupMoreLives.Get()->gameObject().ActiveSelf());
  EXPECT_EQ(map->currentLiveNum.Get()->text, "0");
  // Closing the lives popup returns to the level the player meant to play.
  map->ExitPopupMoreLive();
  Seconds(1);
  EXPECT_FALSE(map->popupMoreLives.Get()->gameObject().ActiveSelf());
  EXPECT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupLevel);
}

TEST_F(SelectMapTest, RefillIsPaidOncePerOpeningAndNeverWhenFull) {
  Open();
  eng::Prefs::SetInt("Coins", 25);
  Settings::SetLives(2);
  map->AddLive();
  map->ButtonBuyRefill();
  map->ButtonBuyRefill();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 15);
  // The lives fill once the three hearts have flown to the counter; then the popup closes.
  ASSERT_NE(eng::GameObject::Find("LiveBonusEffect"), nullptr);
  Seconds(3);
  EXPECT_EQ(Settings::GetLives(), 5);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none);
  EXPECT_EQ(eng::GameObject::Find("LiveBonusEffect"), nullptr) << "the effect goes when it is done";
  map->AddLive();
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none) << "full lives open no popup";
  map->ButtonBuyRefill();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 15);
  // Too few coins pays nothing.
  eng::Prefs::SetInt("Coins", 9);
  Settings::SetLives(1);
  map->AddLive();
  map->ButtonBuyRefill();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 9);
  EXPECT_EQ(Settings::GetLives(), 1);
}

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
  map->ButtonBack();
  Seconds(1);
  map->ButtonBack();
  EXPECT_TRUE(eng::Device::QuitRequested()) << "a second press during the hint quits";
}

struct ChestCase {
  const char* name;
  std::int32_t level;
  bool interstitial, video, rewardedChest;
  bool offered;
};

class ChestOfferTest : public SelectMapTest, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(ChestOfferTest, TheLevelPopupOffersTheChestByLevelAndLoadedAds) {
  const ChestCase c = GetParam();
  ads->interstitialReady = c.interstitial;
  ads->videoReady = c.video;
  RemoteConfigController::SetValue("rewarded_ad_booster_openchest", c.rewardedChest ? "true" : "false");
  OpenPopupOf(c.level);
  ASSERT_TRUE(LevelPopupShown());
  EXPECT_EQ(Shown(map->chestObj), c.offered);
  EXPECT_EQ(Shown(map->chestButton), c.offered);
  // The ad badge goes with the chest, at the first chest level too.
  EXPECT_EQ(Shown(map->adsIcon), c.offered);
  EXPECT_EQ(Shown(map->catObj), !c.offered);
  // Only the first chest level points the finger at the chest.
  const bool fingerAtChest = c.offered && c.level == MapHandle::CHEST_FIRST_LEVEL;
  EXPECT_EQ(Shown(map->tutFinger), fingerAtChest);
  if (fingerAtChest) {
    EXPECT_EQ(map->tutFinger.Get()->anchoredPosition, map->fingerPos[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Map, ChestOfferTest,
    ::testing::Values(ChestCase{"Level7WithEveryAd", 7, true, true, true, false},
                      ChestCase{"Level8WithoutAds", 8, false, false, false, true},
                      ChestCase{"Level9WithoutAds", 9, false, false, false, false},
                      ChestCase{"Level9WithAnInterstitial", 9, true, false, false, true},
                      ChestCase{"Level9WithAVideoButTheSwitchOff", 9, false, true, false, false},
                      ChestCase{"Level9WithAVideoAndTheSwitchOn", 9, false, true, true, true}),
    [](const ::testing::TestParamInfo<ChestCase>& info) { return std::string(info.param.name); });

TEST_F(SelectMapTest, TheChestGivesOneBoosterPerPopupOpening) {
  OpenPopupOf(MapHandle::CHEST_FIRST_LEVEL);
  map->OpenChest();
  EXPECT_TRUE(map->isChestOpenning);
  EXPECT_TRUE(ads->interstitials.empty() && ads->videos.empty()) << "the first chest opens without an ad";
  EXPECT_FALSE(Shown(map->tutFinger));
  EXPECT_TRUE(Shown(map->adsIcon)) << "opening the first chest leaves its badge";
  map->HidePopupSelectLevel();
  map->ButtonPlay();
  Seconds(1);
  EXPECT_TRUE(LevelPopupShown()) << "the popup stays while the chest opens";
  EXPECT_EQ(GiftsShown(), 1);
  map->OpenChest();
  Seconds(1);
  EXPECT_FALSE(map->isChestOpenning);
  ASSERT_EQ(Settings::currentMapBoosters.size(), 1u) << "a second press on an open chest gives nothing";
  const std::size_t gift = Settings::currentMapBoosters[0] == MapBoosterType::BonusSwap ? 0 : 1;
  EXPECT_TRUE(Shown(map->chestGifts[gift]));
  // Closing the popup and opening it again starts with a closed chest and no booster.
  map->HidePopupSelectLevel();
  Seconds(1);
  EXPECT_EQ(GiftsShown(), 0);
  Button(MapHandle::CHEST_FIRST_LEVEL)->OnClick();
  Seconds(1);
  EXPECT_TRUE(Settings::currentMapBoosters.empty());
}

// The screen box of each part of the chest as drawn now, by slot name.
std::map<std::string, eng::Rect> ChestParts(const MapHandle& map) {
  std::map<std::string, eng::Rect> parts;
  const eng::SkeletonAnimation* chest = map.chestAnim.Get();
  const auto* graphic = chest ? chest->gameObject().GetComponent<eng::SkeletonGraphic>() : nullptr;
  if (!graphic) return parts;
  std::vector<eng::SkeletonDrawItem> items;
  chest->CollectDrawItems(items, graphic->SkeletonToScreen());
  for (const eng::SkeletonDrawItem& item : items) {
    const eng::Vec2 half = item.attachment->size * 0.5f;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const eng::Vec2 corner : {eng::Vec2{-half.x, -half.y}, eng::Vec2{half.x, -half.y}, eng::Vec2{half.x, half.y},
                                   eng::Vec2{-half.x, half.y}}) {
      const eng::Vec3 p = item.world.Apply({corner.x, corner.y, 0});
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    parts[*item.slotName] = {x0, y0, x1 - x0, y1 - y0};
  }
  return parts;
}

// Waiting, opening and opened, the chest stays inside the card's border, and its lid sits on its body.
TEST_F(SelectMapTest, TheChestStaysOnTheCardAndItsLidOnItsBody) {
  OpenPopupOf(MapHandle::CHEST_FIRST_LEVEL);
  const auto corners = map->popupSelectLevel.Get()->WorldCorners();
  // The card's light inside, within its frame (a tenth of its width keeps clear of the rounded border).
  const float margin = (corners[2].x - corners[0].x) * 0.04f;
  const eng::Rect inside{corners[0].x + margin, corners[0].y + margin, corners[2].x - corners[0].x - 2 * margin,
                         corners[2].y - corners[0].y - 2 * margin};
  const auto check = [&](const char* when) {
    const std::map<std::string, eng::Rect> parts = ChestParts(*map);
    ASSERT_TRUE(parts.count("body")) << when;
    for (const auto& [slot, box] : parts) {
      EXPECT_TRUE(box.x >= inside.x && box.XMax() <= inside.XMax() && box.y >= inside.y && box.YMax() <= inside.YMax())
          << when << ": " << slot << " reaches outside the card";
    }
    const eng::Rect body = parts.at("body");
    for (const char* lid : {"lid", "lidopen"}) {
      if (!parts.count(lid)) continue;
      EXPECT_LE(parts.at(lid).y, body.YMax() + 1) << when << ": the " << lid << " floats above the body";
      EXPECT_GE(parts.at(lid).YMax(), body.YMax()) << when << ": the " << lid << " sinks into the body";
    }
  };
  for (int i = 0; i < 16; ++i) {
    Seconds(0.1);
    check("waiting");
  }
  map->OpenChest();
  for (int i = 0; i < 25; ++i) {
    Seconds(0.1);
    check("opening");
  }
  EXPECT_FALSE(map->isChestOpenning);
  check("opened");
}

TEST_F(SelectMapTest, ALaterChestWaitsForItsRewardedAd) {
  ads->videoReady = true;
  RemoteConfigController::SetValue("rewarded_ad_booster_openchest", "true");
  OpenPopupOf(12);
  map->OpenChest();
  ASSERT_EQ(ads->videos, std::vector<std::string>{"get_booster_pre"});
  EXPECT_TRUE(GameManager::showRewardBoosterInGame);
  Seconds(2);
  EXPECT_TRUE(Settings::currentMapBoosters.empty()) << "an ad not watched to the end opens nothing";
  EXPECT_TRUE(Shown(map->adsIcon)) << "the badge stays until the ad is watched";
  ads->Reward();
  Seconds(1);
  EXPECT_EQ(Settings::currentMapBoosters.size(), 1u);
  EXPECT_EQ(GiftsShown(), 1);
  EXPECT_TRUE(Shown(map->adsIcon)) << "opening the chest leaves its badge";
}

TEST_F(SelectMapTest, ARefillWithoutCoinsGoesToTheCoinPopupAndBackToTheLevel) {
  eng::Prefs::SetInt("Coins", 9);
  OpenPopupOf(4);
  Settings::SetLives(0);
  map->ButtonPlay();
  Seconds(1);
  ASSERT_EQ(map->showPopup, MapHandle::PopupShow::popupLive);
  map->ButtonBuyRefill();
  Seconds(0.3);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupLive);
  Seconds(0.4);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupGold);
  EXPECT_FALSE(Shown(map->popupMoreLives));
  EXPECT_FALSE(LevelPopupShown()) << "one map popup at a time";
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 9);
  map->ButtonBack();
  Seconds(1.5);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupLevel);
  EXPECT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 4");
  EXPECT_EQ(levelLoads, 0);
}

// The more-lives popup and the top bar's counter read one countdown: in every frame they show the same time,
// counting down lives and an hour of unlimited lives alike.
TEST_F(SelectMapTest, TheLivesPopupShowsTheTopBarsCountdown) {
  const std::int64_t now = *eng::DateTime::FromParts({2026, 9, 1, 12, 0, 0});
  for (const bool unlimited : {false, true}) {
    SCOPED_TRACE(unlimited ? "unlimited lives" : "lives refilling");
    eng::DateTime::SetNowOverride(now);
    Settings::SetLives(3);
    LiveHandler::SetTimeStamp(now - 10 * eng::DateTime::TICKS_PER_SECOND);
    Settings::SetUnLimitLive(unlimited ? 1 : 0);
    Settings::SetTimeUnLimitLive(unlimited ? eng::DateTime::TICKS_PER_HOUR : 0);
    Open();
    Seconds(0.5);
    map->AddLive();
    const eng::Text* counter = map->liveDisplay.Get()->timeLeftText.Get();
    const eng::Text* popup = map->currentTimeleft.Get();
    std::set<std::string> shown;
    for (int step = 1; step <= 30; ++step) {
      eng::DateTime::SetNowOverride(now + step * eng::DateTime::TICKS_PER_SECOND * 7 / 10);
      Frames(1 + step % 4);
      EXPECT_EQ(popup->text, counter->text) << "at step " << step;
      shown.insert(counter->text);
    }
    EXPECT_GT(shown.size(), 5u) << "the countdown ran";
    map->ExitPopupMoreLive();
    Seconds(1);
  }
  eng::DateTime::SetNowOverride(std::nullopt);
}

// The side menu's settings dim the map as the map's other popups do; the coin count reads on its light card.
TEST_F(SelectMapTest, TheSettingsDimTheMapAndTheCoinCountIsDarkOnItsCard) {
  Open();
  LeftButton::leftButton->ButtonSetting();
  Seconds(1);
  EXPECT_TRUE(map->panel.Get()->ActiveSelf());
  LeftButton::leftButton->HideSetting();
  Seconds(1);
  EXPECT_FALSE(map->panel.Get()->ActiveSelf());

  eng::Prefs::SetInt("Coins", 42);
  map->AddCoin();
  Seconds(1);
  const eng::GameObject* card = eng::GameObject::Find("PopupCoins");
  ASSERT_NE(card, nullptr);
  const eng::Text* count = nullptr;
  for (const eng::Text* t : card->GetComponentsInChildren<eng::Text>()) {
    if (t->text == "42") count = t;
  }
  ASSERT_NE(count, nullptr);
  const eng::Color ink = count->color;
  EXPECT_LT(0.3f * ink.r + 0.59f * ink.g + 0.11f * ink.b, 0.45f) << "a light count on the cream card";
}

TEST_F(SelectMapTest, TheLivesPopupOffersTheVideoOnlyWhenOneIsLoaded) {
  Open();
  Settings::SetLives(1);
  map->AddLive();
  EXPECT_FALSE(map->moreliveBtn.Get()->interactable);
  EXPECT_EQ(map->moreLivetxt.Get()->text, eng::Localization::Shared().GetLocalizeString("NoVideo"));
  map->ExitPopupMoreLive();
  Seconds(1);
  ads->videoReady = true;
  map->AddLive();
  EXPECT_TRUE(map->moreliveBtn.Get()->interactable);
  EXPECT_EQ(map->moreLivetxt.Get()->text, eng::Localization::Shared().GetLocalizeString("WatchVideo"));
  map->WatchVideo();
  ASSERT_EQ(ads->videos, std::vector<std::string>{"get_more_lives"});
  ads->Reward();
  Seconds(3);
  EXPECT_EQ(Settings::GetLives(), Settings::GetMaxLive());
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none);
  EXPECT_FALSE(GameManager::showReFillVideo);
}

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
  ASSERT_EQ(map->showPopup, c.opened);
  map->ButtonBack();
  Seconds(1.5);
  EXPECT_EQ(map->showPopup, c.after);
  EXPECT_FALSE(map->exitGame) << "a popup closed: no exit hint";
  EXPECT_FALSE(eng::Device::QuitRequested());
}

using P = MapHandle::PopupShow;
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

TEST_F(SelectMapTest, WinningLevel2999WalksTheMarkerToTheLastLevel) {
  // A full set of level files, so the map reaches level 3000.
  for (std::int32_t n = 0; n < GameDefine::MAX_LEVEL; ++n) eng::Resources::Provide(MapData::LevelPath(n), "{}");
  MapHandle::ResetLastLevel();
  ASSERT_EQ(MapHandle::LastLevel(), GameDefine::MAX_LEVEL);
  eng::Prefs::SetInt("BestLevelFinish", 2999);
  Settings::SetLevel(3000);
  GameManager::NEXT_LEVEL = true;
  Open();
  ASSERT_EQ(map->chapters.size(), 300u);
  EXPECT_EQ(map->makerLevel, 2999);
  Seconds(3);
  EXPECT_EQ(map->makerLevel, 3000);
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(3000));
  ASSERT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 3000");
  eng::Resources::ClearProvided();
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
