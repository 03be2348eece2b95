// The tour's rows for the home screen, the loader and the gameplay scene: each brings the game to one screen
// through the game's own entry points and names the rules of that screen beyond the general check.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ads/QB_AdManager.h"
#include "game/devtools/ScreenTour.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/play/Gun.h"
#include "game/play/MapMove.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/SubCharCtr.h"
#include "game/play/MainCharCtr.h"
#include "game/play/PreloadBubble.h"
#include "game/play/TutorialManager.h"
#include "game/play/UIPopupTutorial.h"
#include "game/screens/GameScenes.h"
#include "game/screens/Loading.h"
#include "game/screens/PopupController.h"
#include "game/screens/UIPopupBase.h"
#include "game/screens/UIPopupQuitLevel.h"
#include "game/screens/WidestText.h"
#include "sdk/ads/Ads.h"
#include "sdk/ads/screen/TestAdScreen.h"

namespace game {

bool SceneIs(std::string_view name) {
  const eng::Scene* scene = eng::SceneManager::ActiveScene();
  return scene && scene->Name() == name;
}

bool NewSceneIs(std::string_view name, std::uint64_t openedBefore) {
  const eng::Scene* scene = eng::SceneManager::ActiveScene();
  return scene && scene->Name() == name && scene->Number() > openedBefore;
}

bool InNewScene(const eng::Component* object, std::uint64_t openedBefore) {
  const eng::Scene* scene = object ? object->gameObject().GetScene() : nullptr;
  return scene && scene == eng::SceneManager::ActiveScene() && scene->Number() > openedBefore;
}

bool OverlayGone() {
  const Loading* loader = Loading::load;
  if (!loader) return true;
  const eng::CanvasGroup* group = loader->canvasGroup.Get();
  return !group || !group->gameObject().ActiveInHierarchy() || group->alpha <= 0;
}

eng::Routine Settle(ScreenTour* tour, double seconds) {
  const double until = eng::Time::UnscaledTime() + seconds;
  tour->Aim([until] { return eng::Time::UnscaledTime() >= until; });
  co_await tour->Reached();
}

namespace {

using Id = PopupController::ShowPopup;

// The launcher may stand no higher above the bottom band (the banner, else the safe area's bottom) than this
// share of the screen height: below it the screen would show an empty strip of ground.
constexpr float LAUNCHER_FLOAT_SHARE = 0.08f;

eng::Routine OpenScene(ScreenTour* tour, std::string name) {
  if (!SceneIs(name) && Loading::load) Loading::load->LoadScene(name, false);
  tour->Aim([name] { return SceneIs(name) && OverlayGone(); });
  co_await tour->Reached();
  co_await Settle(tour);
}

Map* TheMap() { return MainObjControl::main ? MainObjControl::main->map.Get() : nullptr; }
Gun* TheGun() { return MainObjControl::main ? MainObjControl::main->gun.Get() : nullptr; }

// Loads the gameplay scene at `level` through the loader, as the map's Play does, and waits for its grid. The
// scene left may be the gameplay scene itself: the grid waited for is the one of the scene opened now.
eng::Routine OpenLevel(ScreenTour* tour, std::int32_t level) {
  eng::Prefs::SetInt("level", level);
  const std::uint64_t opened = eng::SceneManager::OpenedCount();
  if (Loading::load) Loading::load->LoadScene(std::string(GameManager::SCENE_MAINSCENE), false);
  tour->Aim([opened] {
    const Map* map = TheMap();
    return NewSceneIs(GameManager::SCENE_MAINSCENE, opened) && InNewScene(map, opened) && map->LevelLoaded() &&
           OverlayGone();
  });
  co_await tour->Reached();
}

// Waits until the level banner has opened play and the launcher is loaded.
eng::Routine UntilPlay(ScreenTour* tour) {
  tour->Aim([] {
    const Gun* gun = TheGun();
    const bool loaded = !gun || !gun->preloadBubble || gun->preloadBubble->state == PreloadBubble::State::Stop;
    return GameState::state == GameState::State::Ingame && !GameManager::HELP_GAME && loaded;
  });
  co_await tour->Reached();
  co_await Settle(tour, 0.3);
}

eng::Routine PlayLevel(ScreenTour* tour, std::int32_t level) {
  co_await OpenLevel(tour, level);
  co_await UntilPlay(tour);
}

UIPopupTutorial* Help() {
  PopupController* pc = PopupController::instance;
  return pc ? pc->GetPopup<UIPopupTutorial>(Id::HELP) : nullptr;
}

// The level's tutorial popup, slid in.
eng::Routine TutorialPopup(ScreenTour* tour, std::int32_t level) {
  co_await OpenLevel(tour, level);
  tour->Aim([] {
    const UIPopupTutorial* help = Help();
    return help && help->gameObject().ActiveInHierarchy() && !help->clickHideHelp;
  });
  co_await tour->Reached();
  co_await Settle(tour);
}

// The tutorial's spotlight with its finger, once the popup (if any) is closed and the hole has closed in.
eng::Routine TutorialSpotlight(ScreenTour* tour) {
  if (UIPopupTutorial* help = Help(); help && help->gameObject().ActiveInHierarchy()) help->HideHelp();
  tour->Aim([] {
    const TutorialManager* m = TutorialManager::instance;
    const UIPopupTutorial* help = Help();
    return m && m->MaskingShown() && !m->onHighlightAnim && help && help->finger;
  });
  co_await tour->Reached();
  co_await Settle(tour, 0.3);
}

// The finger the tutorial shows after its popup when the level asks for no spotlight.
eng::Routine TutorialFinger(ScreenTour* tour) {
  if (UIPopupTutorial* help = Help(); help && help->gameObject().ActiveInHierarchy()) help->HideHelp();
  tour->Aim([] {
    const UIPopupTutorial* help = Help();
    return help && help->finger && !help->gameObject().ActiveInHierarchy();
  });
  co_await tour->Reached();
  co_await Settle(tour, 0.3);
}

// What opens over the level in play: nothing (the level itself), the pause bar, the settings popup, or one of
// the popups by its identifier.
enum class Over { Nothing, PauseBar, Settings, Popup };

// Closes what is open over the level, then opens `what` as its button would, and lets it slide in.
eng::Routine OverPlay(ScreenTour* tour, Over what, Id id = Id::NONE) {
  PopupController* pc = PopupController::instance;
  if (!pc) co_return;
  pc->CloseAllPopups();
  if (GameState::state == GameState::State::Pause) pc->BtnPause();
  co_await Settle(tour, 0.7);
  if (what == Over::PauseBar) pc->BtnPause();
  if (what == Over::Settings) {
    pc->ShowSettingPopup();
    id = Id::SETTING;
  }
  if (what == Over::Popup) pc->DoShowPopup(static_cast<std::int32_t>(id));
  if (what == Over::Nothing) co_return;
  // The screen counts as reached once what was opened is up.
  tour->Aim([pc, what, id] {
    if (what == Over::PauseBar) return GameState::state == GameState::State::Pause;
    const UIPopupBase* popup = pc->GetPopup(id);
    return popup && popup->gameObject().ActiveInHierarchy();
  });
  co_await tour->Reached();
  co_await Settle(tour);
}

// Screen bounds (pixels) of what the renderers under `object` draw, through the main camera.
std::optional<eng::Rect> ScreenBoundsOf(const eng::GameObject& object) {
  const eng::SceneCamera* cam = eng::SceneCamera::Main();
  if (!cam || !object.ActiveInHierarchy()) return std::nullopt;
  std::optional<eng::Rect> out;
  for (const eng::Renderer* r : object.GetComponentsInChildren<eng::Renderer>(false)) {
    if (!r->Enabled()) continue;
    const eng::Rect w = r->WorldBounds();
    if (w.IsEmpty()) continue;
    const eng::Vec3 a = cam->WorldToScreenPoint({w.x, w.y, 0});
    const eng::Vec3 b = cam->WorldToScreenPoint({w.XMax(), w.YMax(), 0});
    const eng::Rect s{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    if (!out) {
      out = s;
    } else {
      const float x0 = std::min(out->x, s.x), y0 = std::min(out->y, s.y);
      out = eng::Rect{x0, y0, std::max(out->XMax(), s.XMax()) - x0, std::max(out->YMax(), s.YMax()) - y0};
    }
  }
  return out;
}

// Screen bounds (pixels) of a world label's glyphs showing `shown`, near enough: its box is much wider than a
// short number, and a digit of the bold font is about 0.7 of its size wide.
std::optional<eng::Rect> InkBounds(const eng::TextLabel& label, const std::string& shown) {
  const eng::SceneCamera* cam = eng::SceneCamera::Main();
  if (!cam || !label.gameObject().ActiveInHierarchy() || shown.empty() || label.pixelsPerUnit <= 0) return std::nullopt;
  const float em = static_cast<float>(label.fontSize) / label.pixelsPerUnit;
  const float w = 0.7f * em * static_cast<float>(shown.size());
  const eng::Vec3 p = label.transform().Position();
  const eng::Vec3 a = cam->WorldToScreenPoint({p.x - w / 2, p.y - em / 2, 0});
  const eng::Vec3 b = cam->WorldToScreenPoint({p.x + w / 2, p.y + em / 2, 0});
  return eng::Rect{a.x, a.y, b.x - a.x, b.y - a.y};
}

std::string Px(float v) { return std::to_string(static_cast<int>(v + (v < 0 ? -0.5f : 0.5f))); }

std::string Describe(const eng::Rect& r) {
  return "(" + Px(r.x) + "," + Px(r.y) + " " + Px(r.width) + "x" + Px(r.height) + ")";
}

// Where a world object a player must see or reach may not be: off the screen, under the banner, in an inset.
void OnUsableScreen(const eng::GameObject& object, const eng::Rect& r, std::vector<LayoutFault>& faults) {
  const eng::Rect screen = LayoutCheck::Screen(), safe = LayoutCheck::SafeArea();
  const std::optional<eng::Rect> banner = LayoutCheck::BannerRect();
  const auto inside = [](const eng::Rect& in, const eng::Rect& out) {
    return in.x >= out.x - 1 && in.y >= out.y - 1 && in.XMax() <= out.XMax() + 1 && in.YMax() <= out.YMax() + 1;
  };
  const std::string path = LayoutCheck::PathOf(object);
  if (!inside(r, screen)) faults.push_back({path, "lies partly off the screen: " + Describe(r)});
  else if (banner && r.Overlaps(*banner)) faults.push_back({path, "lies under the banner " + Describe(*banner) + ": " + Describe(r)});
  else if (!inside(r, safe)) faults.push_back({path, "lies inside a safe-area inset: " + Describe(r)});
}

// The move counter with the widest texts it declares (WidestText) stays inside its box and on the usable screen:
// the tour shows it at one count.
void CounterAtItsLargest(const eng::TextLabel& counter, std::vector<LayoutFault>& faults) {
  const auto* widest = counter.gameObject().GetComponent<WidestText>();
  const std::optional<eng::Rect> box = ScreenBoundsOf(counter.gameObject());
  if (!widest || !box) return;
  for (const std::string& shown : widest->texts) {
    const std::optional<eng::Rect> ink = InkBounds(counter, shown);
    if (!ink) continue;
    if (ink->width > box->width + 1)
      faults.push_back({LayoutCheck::PathOf(counter.gameObject()), "text \"" + shown + "\" (the widest it shows) takes " +
                                                                      Px(ink->width) + " px across, its box " + Px(box->width)});
    else
      OnUsableScreen(counter.gameObject(), *ink, faults);
  }
}

// The launcher and what stands with it are on the usable screen, and stand on the bottom band.
void LauncherRules(std::vector<LayoutFault>& faults) {
  const Gun* gun = TheGun();
  if (!gun) {
    faults.push_back({"Gun", "the level has no launcher"});
    return;
  }
  std::vector<const eng::GameObject*> parts{&gun->gameObject()};
  if (const eng::GameObject* next = gun->preloadTranform.Get()) parts.push_back(next);
  if (const eng::TextLabel* counter = gun->txtNumberShot.Get()) {
    parts.push_back(&counter->gameObject());
    CounterAtItsLargest(*counter, faults);
  }
  float lowest = LayoutCheck::Screen().height;
  for (const eng::GameObject* part : parts) {
    const std::optional<eng::Rect> r = ScreenBoundsOf(*part);
    if (!r) continue;
    OnUsableScreen(*part, *r, faults);
    lowest = std::min(lowest, r->y);
  }
  // The character's skeleton box is loose; its feet (its origin) are its lowest drawn part.
  const eng::SceneCamera* cam = eng::SceneCamera::Main();
  if (gun->mainCharCtr && cam) {
    const eng::GameObject& character = gun->mainCharCtr->gameObject();
    const eng::Vec3 feet = cam->WorldToScreenPoint(character.transform().Position());
    OnUsableScreen(character, {feet.x, feet.y, 0, 0}, faults);
    lowest = std::min(lowest, feet.y);
  }
  const std::optional<eng::Rect> banner = LayoutCheck::BannerRect();
  const float floor = banner ? banner->YMax() : LayoutCheck::SafeArea().y;
  const float gap = lowest - floor;
  if (gap > LAUNCHER_FLOAT_SHARE * LayoutCheck::Screen().height)
    faults.push_back({"Gun", "the launcher floats " + Px(gap) + " px above the bottom band (at most " +
                                 Px(LAUNCHER_FLOAT_SHARE * LayoutCheck::Screen().height) + ")"});
}

// The pause and settings buttons sit on the top bar, and so does the pause bar when it is open (below the bar it
// would cover the grid's top rows).
void TopBarRules(std::vector<LayoutFault>& faults) {
  const std::optional<eng::Rect> bar = LayoutCheck::DrawnBounds("TopBar");
  if (!bar) {
    faults.push_back({"TopBar", "the level's top bar is not drawn"});
    return;
  }
  for (const char* name : {"BtnPause", "BtnSetting", "PanelPause"}) {
    const std::optional<eng::Rect> b = LayoutCheck::DrawnBounds(name);
    if (!b) continue;
    if (b->x < bar->x - 1 || b->XMax() > bar->XMax() + 1 || b->y < bar->y - 1 || b->YMax() > bar->YMax() + 1)
      faults.push_back({name, "does not sit on the top bar " + Describe(*bar) + ": " + Describe(*b)});
  }
}

// The board's top row is seen whole: nothing of the top bar (the bar, the strip that reaches above it, the pieces
// on it) is drawn over one of its cells. The row is read where it stands when the board is not scrolled, since a
// scroll takes it up out of view on purpose: the topmost row holding a cell, each cell a circle's box of the
// bubble's radius.
void BoardTopRules(std::vector<LayoutFault>& faults) {
  const Map* map = TheMap();
  const eng::SceneCamera* cam = eng::SceneCamera::Main();
  if (!map || !cam || map->row <= 0) return;
  std::int32_t top = -1;
  for (std::int32_t r = 0; r < map->row && top < 0; ++r)
    for (std::int32_t c = 0; c < map->col && top < 0; ++c)
      if (map->At(r, c)) top = r;
  if (top < 0) return;
  const float scroll = map->move ? map->move->mapY : 0.0f;
  std::vector<eng::Rect> cells;
  for (std::int32_t c = 0; c < map->col; ++c) {
    if (!map->At(top, c)) continue;
    const eng::Vec2 p = map->GetWorldPos(top, c);
    const eng::Vec3 a = cam->WorldToScreenPoint({p.x - map->radius, p.y - scroll - map->radius, 0});
    const eng::Vec3 b = cam->WorldToScreenPoint({p.x + map->radius, p.y - scroll + map->radius, 0});
    cells.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
  }
  const auto onBar = [](const eng::GameObject& object) {
    for (const eng::GameObject* o = &object; o; o = o->transform().Parent())
      if (o->Name() == "TopBar" || o->Name() == "TopBarReach") return true;
    return false;
  };
  for (const eng::UISystem::DrawnGraphic& d : eng::UISystem::DrawnGraphics()) {
    if (!d.graphic->IsVisible() || d.graphic->DrawColor(d.alpha).a <= 0.1f || !onBar(d.graphic->gameObject())) continue;
    // The deepest the piece reaches into a cell of the row, screen pixels.
    float deepest = 0;
    for (const eng::Rect& cell : cells)
      if (d.bounds.x < cell.XMax() - 1 && d.bounds.XMax() > cell.x + 1 && d.bounds.YMax() > cell.y + 1)
        deepest = std::max(deepest, cell.YMax() - std::max(d.bounds.y, cell.y));
    if (deepest > 1)
      faults.push_back({LayoutCheck::PathOf(d.graphic->gameObject()),
                        "is drawn over the board's top row (row " + std::to_string(top) + ", its cells from screen y " +
                            Px(cells.front().y) + " to " + Px(cells.front().YMax()) + "): it covers " + Px(deepest) +
                            " px of a cell's " + Px(cells.front().height) + " from " + Describe(d.bounds)});
  }
}

void LevelRules(std::vector<LayoutFault>& faults) {
  LauncherRules(faults);
  TopBarRules(faults);
  BoardTopRules(faults);
}

// The spotlight holds the object it points at, and the finger is on the usable screen.
void SpotlightRules(std::vector<LayoutFault>& faults) {
  const TutorialManager* m = TutorialManager::instance;
  const UIPopupTutorial* help = Help();
  const eng::SceneCamera* cam = eng::SceneCamera::Main();
  if (!m || !help || !cam) return;
  if (const eng::GameObject* finger = help->finger.Get())
    if (const std::optional<eng::Rect> r = ScreenBoundsOf(*finger)) OnUsableScreen(*finger, *r, faults);
  if (!m->MaskingShown()) return;
  if (help->currTutorialData.highlightPoint.empty()) return;
  const eng::GameObject* t = eng::GameObject::Find(help->currTutorialData.highlightPoint);
  if (!t) return;
  const eng::Vec3 c = cam->WorldToScreenPoint(m->holeCenter);
  const eng::Vec3 e = cam->WorldToScreenPoint(m->holeCenter + eng::Vec3{m->holeScale * TutorialManager::HOLE_UNIT, 0, 0});
  const float radius = e.x - c.x;
  // The banner would cut the circle: it must stand wholly above the bottom band.
  const std::optional<eng::Rect> banner = LayoutCheck::BannerRect();
  const float band = banner ? banner->YMax() : LayoutCheck::SafeArea().y;
  const std::string masking = m->tutorialMasking ? LayoutCheck::PathOf(*m->tutorialMasking.Get()) : "TutorialMasking";
  if (c.y - radius < band - 1)
    faults.push_back({masking, "the spotlight (centre " + Px(c.x) + "," + Px(c.y) + ", radius " + Px(radius) +
                                   ") reaches " + Px(band - (c.y - radius)) + " px below the top of the bottom band"});
  if (const std::optional<eng::Rect> r = ScreenBoundsOf(*t)) {
    const eng::Vec2 mid = r->Center();
    const float dx = mid.x - c.x, dy = mid.y - c.y;
    if (dx * dx + dy * dy > 0.25f * radius * radius)
      faults.push_back({LayoutCheck::PathOf(*t), "the spotlight (centre " + Px(c.x) + "," + Px(c.y) + ", radius " +
                                                     Px(radius) + ") is not centred on it " + Describe(*r)});
  }
}

// The free booster's spotlight holds the sidekick the player taps: its tap box at the centre, its feet inside.
void FreeBoosterSpotlightRules(std::vector<LayoutFault>& faults) {
  SpotlightRules(faults);
  const TutorialManager* m = TutorialManager::instance;
  const InGameBoosterAds* bar = InGameBoosterAds::Instance;
  const SubCharCtr* sidekick = bar ? bar->subCharCtr.Get() : nullptr;
  if (!m || !m->MaskingShown() || !sidekick) return;
  const eng::GameObject* tap = nullptr;
  for (const eng::GameObject* child : sidekick->gameObject().transform().Children())
    if (child->Name() == GameDefine::BOOSTER_TRIGGER) tap = child;
  const float radius = m->holeScale * TutorialManager::HOLE_UNIT;
  const auto away = [m](eng::Vec3 p) { return std::hypot(p.x - m->holeCenter.x, p.y - m->holeCenter.y); };
  if (tap && away(tap->transform().Position()) > 0.5f * radius)
    faults.push_back({LayoutCheck::PathOf(*tap), "the spotlight is not centred on the sidekick's tap box"});
  if (away(sidekick->transform().Position()) > radius)
    faults.push_back({LayoutCheck::PathOf(sidekick->gameObject()), "the sidekick's feet lie outside the spotlight"});
  const eng::SceneCamera* cam = eng::SceneCamera::Main();
  if (!cam) return;
  const eng::Vec3 centre = cam->WorldToScreenPoint(m->holeCenter);
  const float screenRadius = cam->WorldToScreenPoint(m->holeCenter + eng::Vec3{radius, 0, 0}).x - centre.x;
  // The move counter beside the sidekick: a label the circle's rim runs through reads half lit, half dark.
  if (const Gun* gun = TheGun(); gun && gun->txtNumberShot)
    if (const std::optional<eng::Rect> r = InkBounds(*gun->txtNumberShot.Get(), gun->txtNumberShot.Get()->text)) {
      const auto dist = [&centre](float x, float y) { return std::hypot(x - centre.x, y - centre.y); };
      const float nearest = dist(std::clamp(centre.x, r->x, r->XMax()), std::clamp(centre.y, r->y, r->YMax()));
      const float farthest = std::max({dist(r->x, r->y), dist(r->XMax(), r->y), dist(r->x, r->YMax()), dist(r->XMax(), r->YMax())});
      if (nearest < screenRadius && farthest > screenRadius)
        faults.push_back({LayoutCheck::PathOf(gun->txtNumberShot.Get()->gameObject()),
                          "the move counter " + Describe(*r) + " lies partly inside the spotlight (centre " + Px(centre.x) +
                              "," + Px(centre.y) + ", radius " + Px(screenRadius) + ")"});
    }
}

eng::Routine Boot(ScreenTour* tour) { co_await OpenScene(tour, std::string(GameManager::SCENE_HOME)); }

// The loader's overlay, wholly faded in on the way to the next screen.
eng::Routine LoadingOverlay(ScreenTour* tour) {
  if (Loading::load) Loading::load->LoadScene(std::string(GameManager::SCENE_HOME), false);
  tour->Aim([] {
    const Loading* loader = Loading::load;
    const eng::CanvasGroup* group = loader ? loader->canvasGroup.Get() : nullptr;
    return group && group->gameObject().ActiveInHierarchy() && group->alpha >= 1;
  });
  co_await tour->Reached();
}

eng::Routine Cheer(ScreenTour* tour) {
  co_await OverPlay(tour, Over::Nothing);
  if (Map* map = TheMap()) {
    map->SetExclamationBubbleCount(1000);
    map->CheckForPlayExclamationEffect();
    co_await Settle(tour, map->cheerDelay + 0.7);
  }
}

eng::Routine TestAd(ScreenTour* tour) {
  PopupController* pc = PopupController::instance;
  if (pc) pc->CloseAllPopups();
  // A run whose ad requests get no fill has no ad to show: the screen stays as it is.
  if (!sdk::ads::AdsScript::Fills(sdk::ads::AdFormat::Interstitial)) co_return;
  tour->Aim([] { return QB_AdManager::IsInterstitialLoaded(); });
  co_await tour->Reached();
  tour->KeepAdsClosed(false);
  if (QB_AdManager* ads = QB_AdManager::ads) ads->ShowIntertitial(true, {}, "layout_tour");
  tour->Aim([] {
    const sdk::ads::TestAdScreen* screen = sdk::ads::TestAdScreen::Current();
    const eng::GameObject* panel = screen ? screen->panel.Get() : nullptr;
    return panel && panel->ActiveInHierarchy();
  });
  co_await tour->Reached();
  co_await Settle(tour, 0.3);
}

}  // namespace

std::vector<TourStop> HomeAndLevelStops() {
  const auto level = [](std::int32_t n) { return [n](ScreenTour* t) { return PlayLevel(t, n); }; };
  const auto popup = [](Id id) { return [id](ScreenTour* t) { return OverPlay(t, Over::Popup, id); }; };
  return {
      {"home", Boot, {}},
      {"loading", LoadingOverlay, {}},
      {"level-1-tutorial", [](ScreenTour* t) { return TutorialPopup(t, 1); }, {}},
      {"level-1-finger", TutorialFinger, SpotlightRules},
      {"level-3-tutorial", [](ScreenTour* t) { return TutorialPopup(t, 3); }, {}},
      {"level-3-spotlight", TutorialSpotlight, SpotlightRules},
      {"level-16-spotlight", [](ScreenTour* t) -> eng::Routine {
         co_await OpenLevel(t, 16);
         co_await TutorialSpotlight(t);
       }, FreeBoosterSpotlightRules},
      {"level-5-intro", [](ScreenTour* t) -> eng::Routine {
         co_await OpenLevel(t, 5);
         t->Aim([] {
           const PopupController* pc = PopupController::instance;
           const eng::GameObject* card = pc ? pc->objStartGame.Get() : nullptr;
           return card && card->ActiveInHierarchy();
         });
         co_await t->Reached();
         co_await Settle(t, PopupController::BANNER_IN + 0.2);
       }, {}},
      {"level-5", UntilPlay, LevelRules},
      {"level-5-cheer", Cheer, {}},
      {"level-5-pause", [](ScreenTour* t) { return OverPlay(t, Over::PauseBar); }, TopBarRules},
      {"level-5-settings", [](ScreenTour* t) { return OverPlay(t, Over::Settings); }, {}},
      {"level-5-policy", popup(Id::POLICY), {}},
      {"level-5-quit", [](ScreenTour* t) -> eng::Routine {
         co_await OverPlay(t, Over::Popup, Id::QUIT_LEVEL);
         // Its Quit button grows in only once the heart has broken: the picture waits for the whole popup.
         t->Aim([] {
           const PopupController* pc = PopupController::instance;
           const UIPopupQuitLevel* quit = pc ? pc->GetPopup<UIPopupQuitLevel>(Id::QUIT_LEVEL) : nullptr;
           const eng::RectTransform* button = quit ? quit->quitBtn.Get() : nullptr;
           return button && button->gameObject().transform().LocalScale().x >= 0.999f;
         });
         co_await t->Reached();
         co_await Settle(t, 0.2);
       }, {}},
      {"level-5-rate", popup(Id::RATE), {}},
      {"level-5-win", popup(Id::WIN), {}},
      {"level-5-lose", popup(Id::LOSE), {}},
      {"level-5-out-of-moves", popup(Id::OOM), {}},
      {"level-11", level(11), LevelRules},
      {"level-21", level(21), LevelRules},
      {"level-26", level(26), LevelRules},
      {"test-ad", TestAd, {}},
  };
}

}  // namespace game
