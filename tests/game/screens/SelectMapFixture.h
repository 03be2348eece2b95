#pragma once
// The real map scene ("SelectMap") built headless for the map's tests: the store emptied around each test, the
// ad rig with nothing loaded, the map's templates registered and a counter of the gameplay scene's loads in
// place of the level itself. MapShapeTest runs the same map at the portrait shapes it must fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ads/QB_AdManager.h"
#include "game/grid/GameManager.h"
#include "game/grid/MapData.h"
#include "game/screens/Chapter.h"
#include "game/screens/Level.h"
#include "game/screens/MapHandle.h"
#include "game/screens/SelectMapScene.h"
#include "game/screens/Settings.h"
#include "game/services/Kernel.h"
#include "game/services/RemoteConfigController.h"
#include "tests/game/ads/AdsTestKit.h"
#include "tests/support/WorldFixture.h"

namespace game {

// The screen pixels a rect covers.
inline eng::Rect OnScreen(const eng::GameObject& obj) {
  const std::array<eng::Vec2, 4> corners = obj.GetComponent<eng::RectTransform>()->WorldCorners();
  eng::Vec2 lo = corners[0], hi = corners[0];
  for (const eng::Vec2 c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

inline bool Inside(const eng::Rect& r, const eng::Rect& area) {
  constexpr float SLACK = 0.5f;
  return r.x >= area.x - SLACK && r.y >= area.y - SLACK && r.XMax() <= area.XMax() + SLACK && r.YMax() <= area.YMax() + SLACK;
}

// The side menu's buttons that carry a name on a plate under them, with the name's key.
struct MenuLabel {
  const char* button;
  const char* key;
};
inline constexpr MenuLabel MENU_LABELS[] = {{"BtnSpin", "LuckySpin"}, {"UnlockStage", "UnlockStageButton"}};

// The plate ("Label") under a side-menu button.
inline eng::GameObject* PlateOf(const char* button) {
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

// The portrait shapes the map must fit, in screen pixels (safe area: bottom-left origin).
struct ScreenShape {
  const char* name;
  eng::Vec2 size;
  eng::Rect safe;
};
inline constexpr ScreenShape SHAPES[] = {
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

}  // namespace game
