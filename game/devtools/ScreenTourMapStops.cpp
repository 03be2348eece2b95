// The tour's rows for the level-select map: the map of a player at a first, a middle, a late and the last
// shipped level, after its start scroll and after the marker's walk from the level just won, and its popups
// (the level popup with the chest, more lives, coins, settings, the lucky spin and its reward). The map is
// opened through the loader as the way back from a level opens it; the map's own rule is that the player's
// next level and the marker lie inside the map's view.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIGeometry.h"
#include "game/devtools/ScreenTour.h"
#include "game/grid/GameManager.h"
#include "game/screens/LeftButton.h"
#include "game/screens/Loading.h"
#include "game/screens/MapHandle.h"
#include "game/screens/Settings.h"
#include "game/screens/Spin.h"

namespace game {
namespace {

using Show = MapHandle::PopupShow;

// Opens the map of a player whose stored level is `level` and whose best is the level before it. With a level
// after the first, the player has just won that best level, so the marker stands on it and walks on to
// `level`; the screen is the start scroll, before the walk.
eng::Routine OpenMap(ScreenTour* tour, std::int32_t level) {
  eng::Prefs::SetInt("BestLevelFinish", level - 1);
  Settings::SetLevel(level);
  Settings::SetLives(Settings::GetMaxLive());
  GameManager::NEXT_LEVEL = level > 1;
  // The map left is freed before the new one is made, which may take its memory: the map waited for is the one
  // of the scene opened now.
  const std::uint64_t opened = eng::SceneManager::OpenedCount();
  if (Loading::load) Loading::load->LoadScene(std::string(GameManager::SCENE_SELECTMAP), false);
  tour->Aim([opened] {
    return NewSceneIs(GameManager::SCENE_SELECTMAP, opened) && InNewScene(MapHandle::mapHandle, opened) &&
           OverlayGone();
  });
  co_await tour->Reached();
}

// The marker's walk has ended and the next level's popup has opened.
eng::Routine AfterTheWalk(ScreenTour* tour) {
  tour->Aim([] {
    const MapHandle* map = MapHandle::mapHandle;
    return !map || (!GameManager::NEXT_LEVEL && map->makerClip == "idle" && map->showPopup == Show::popupLevel);
  });
  co_await tour->Reached();
  co_await Settle(tour);
}

// The player's next level (the stored one) and the marker lie inside the map's view.
void PlayerInView(std::vector<LayoutFault>& faults) {
  const MapHandle* map = MapHandle::mapHandle;
  if (!map) {
    faults.push_back({"MapHandle", "the map is not open"});
    return;
  }
  const std::int32_t level = Settings::GetLevel();
  const std::vector<std::int32_t> seen = map->LevelsInView();
  if (std::find(seen.begin(), seen.end(), level) == seen.end()) {
    std::string list;
    for (const std::int32_t n : seen) list += (list.empty() ? "" : ",") + std::to_string(n);
    faults.push_back({"Level " + std::to_string(level), "the player's next level is not inside the map's view (in view: " +
                                                          (list.empty() ? std::string("none") : list) + ")"});
  }
  if (!map->MarkerInView()) faults.push_back({"Maker", "the marker (on level " + std::to_string(map->makerLevel) + ") is not inside the map's view"});
}

Spin* TheSpin() {
  eng::GameObject* panel = eng::GameObject::Find("SpinPanel");
  return panel ? panel->GetComponent<Spin>() : nullptr;
}

// The lucky spin's title and close button lie below the map's top bar, which the panel dims (over it they
// would cover the bar's menu button).
void SpinRules(std::vector<LayoutFault>& faults) {
  const Spin* spin = TheSpin();
  const std::optional<eng::Rect> bar = LayoutCheck::DrawnBounds("TopBar");
  if (!spin || !bar) return;
  std::vector<const eng::GameObject*> open{&spin->gameObject()};
  while (!open.empty()) {
    const eng::GameObject* o = open.back();
    open.pop_back();
    for (const eng::GameObject* child : o->transform().Children()) open.push_back(child);
    if (o->Name() != "Title" && o->Name() != "BtnClose") continue;
    const eng::UINode node = eng::uigeom::Resolve(*o);
    const eng::Rect r = eng::uigeom::ScreenBounds(node, node.rect);
    if (r.YMax() > bar->y + 1)
      faults.push_back({LayoutCheck::PathOf(*o), "reaches " + std::to_string(static_cast<int>(r.YMax() - bar->y)) +
                                                     " px up over the map's top bar"});
  }
}

using Rules = std::function<void(std::vector<LayoutFault>&)>;

enum class MapPopup { Level, Lives, Coins, Settings, Spin, SpinReward };

// Closes the map popup that is open (as the back key would), then opens `which` as its button would.
eng::Routine OpenMapPopup(ScreenTour* tour, MapPopup which) {
  MapHandle* map = MapHandle::mapHandle;
  if (!map) co_return;
  if (map->showPopup != Show::none) {
    map->ButtonBack();
    tour->Aim([] {
      const MapHandle* m = MapHandle::mapHandle;
      return !m || (m->showPopup == Show::none && !m->hide);
    });
    co_await tour->Reached();
    co_await Settle(tour, 0.3);
  }
  map = MapHandle::mapHandle;
  if (!map) co_return;
  switch (which) {
    case MapPopup::Level: map->ShowPopupSelectLevel(Settings::GetLevel()); break;
    case MapPopup::Lives:
      // Only missing lives can be refilled.
      Settings::SetLives(2);
      map->AddLive();
      break;
    case MapPopup::Coins: map->AddCoin(); break;
    case MapPopup::Settings:
      if (LeftButton* menu = LeftButton::leftButton) menu->ButtonSetting();
      break;
    case MapPopup::Spin:
      if (eng::GameObject* open = eng::GameObject::Find("BtnSpin"))
        if (auto* button = open->GetComponent<eng::Button>()) button->onClick.Invoke();
      break;
    case MapPopup::SpinReward:
      if (Spin* spin = TheSpin()) {
        Settings::SetValueSpin(std::max(1, Settings::GetValueSpin()));
        spin->ButtonSpin();
      }
      break;
  }
  tour->Aim([which] {
    const MapHandle* m = MapHandle::mapHandle;
    const Spin* spin = TheSpin();
    if (!m) return true;
    switch (which) {
      case MapPopup::Level: return m->showPopup == Show::popupLevel;
      case MapPopup::Lives: return m->showPopup == Show::popupLive;
      case MapPopup::Coins: return m->showPopup == Show::popupGold;
      case MapPopup::Settings: return m->showPopup == Show::popupSetting;
      case MapPopup::Spin: return spin && spin->gameObject().ActiveInHierarchy();
      case MapPopup::SpinReward: return spin && spin->isShowReward;
    }
    return true;
  });
  co_await tour->Reached();
  co_await Settle(tour);
}

}  // namespace

std::vector<TourStop> MapStops() {
  const auto open = [](std::int32_t level) { return [level](ScreenTour* t) { return OpenMap(t, level); }; };
  const auto popup = [](MapPopup which) { return [which](ScreenTour* t) { return OpenMapPopup(t, which); }; };
  std::vector<TourStop> stops;
  stops.push_back({"map-1", open(1), PlayerInView});
  stops.push_back({"map-1-level-popup", popup(MapPopup::Level), {}});
  for (const std::int32_t level : {12, 26, MapHandle::LastLevel()}) {
    const std::string name = "map-" + std::to_string(level);
    stops.push_back({name, open(level), PlayerInView});
    // The walk opens the level popup of the level walked to (the chest is offered there).
    stops.push_back({name + "-walk", AfterTheWalk, PlayerInView});
    if (level != 12) continue;
    for (const auto& [suffix, which] : {std::pair{"-lives", MapPopup::Lives}, std::pair{"-coins", MapPopup::Coins},
                                        std::pair{"-settings", MapPopup::Settings}, std::pair{"-spin", MapPopup::Spin},
                                        std::pair{"-spin-reward", MapPopup::SpinReward}})
      stops.push_back({name + suffix, popup(which), which == MapPopup::Spin ? Rules(SpinRules) : Rules()});
  }
  return stops;
}

}  // namespace game
