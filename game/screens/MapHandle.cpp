/*
 * Runs the level-select map: builds the chapter pages, scrolls to the player's level, walks the
 * marker to a newly opened level and drives the level popup and the back button. Start fixes the
 * order, since each step reads what the one before left: pages, scroll, marker, correction of the
 * scroll, background, then the walk. Dragging stays off until HandleNext or the end of the walk
 * turns it on. The stored level, the best finished level and the last level with a file together
 * decide where the marker stands and which level is offered. Delayed steps hold a Ref to the map
 * and give up once it is gone.
 */
#include "game/screens/MapHandle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Wiring.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/scene/Spawner.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/foundation/BGFull.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/ScrollRectBG.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/MapData.h"
#include "game/screens/Chapter.h"
#include "game/screens/LeftButton.h"
#include "game/screens/Level.h"
#include "game/screens/LocalizationManager.h"
#include "game/screens/Loading.h"
#include "game/screens/Settings.h"
#include "game/services/EventTracking.h"

namespace game {
namespace {

// Popups rise from POPUP_BELOW_Y to rest at POPUP_SHOWN_Y and leave through POPUP_ABOVE_Y, so
// opening and closing both move upward.
constexpr float POPUP_SHOWN_Y = -20.0f;
constexpr float POPUP_BELOW_Y = -1000.0f;
constexpr float POPUP_ABOVE_Y = 1100.0f;
// The room the player's buttons keep to the view's top and bottom edges when the start scroll has to be moved.
constexpr float KEEP_IN_VIEW_MARGIN = 24.0f;
// How far below the view's centre the aimed-at button sits after the start scroll.
constexpr float SCROLL_BUTTON_DROP = 150.0f;

// Zero means not searched yet. It cannot be mistaken for a result, because the search in LastLevel
// stops at 1.
std::int32_t& LastLevelCache() {
  static std::int32_t last = 0;
  return last;
}

// The screen pixels a rect covers, turned and scaled as drawn.
eng::Rect ScreenBounds(const eng::RectTransform& rt) {
  // A turned rect has no fixed lowest corner, so all four are compared. The result is the upright
  // box around the shape, which can be larger than the shape itself.
  const std::array<eng::Vec2, 4> corners = rt.WorldCorners();
  eng::Vec2 lo = corners[0], hi = corners[0];
  for (const eng::Vec2 c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The first page's height stands for every page in the layout. Without pages it is 0, which
// BuildPages turns into a content height of 0.
float PageHeight(const MapHandle& map) {
  if (map.rtChildContent.empty()) return 0.0f;
  const eng::RectTransform* page = map.rtChildContent.front().Get();
  return page ? page->sizeDelta.y : 0.0f;
}

}  // namespace

// Page counts from the best finished level: e is the chapter of the next level counted from 1, f
// the pages to build, B the whole pages the content is tall. With ten levels to a chapter and a
// best of 10, next is 11 and e is (11 + 9) / 10 = 2. If more than three chapters exist, f is 4 and
// B is 3, so the fourth page is built but only partly reachable. Near the end B becomes maxChapter
// and the map has its full height.
MapHandle::PageCount MapHandle::PagesFor(std::int32_t storedBest) {
  PageCount count;
  const std::int32_t next = std::min(GameDefine::MAX_LEVEL, storedBest + 1);
  count.e = (next + levelPerChapter - 1) / levelPerChapter;
  count.f = std::min(count.e + 2, maxChapter);
  count.B = count.e < maxChapter - 1 ? count.f - 1 : maxChapter;
  return count;
}

// File indexes start at 0, so level n is looked up as n - 1: if the highest file index is 41, the
// answer is 42. The search runs once and its result is kept until ResetLastLevel.
std::int32_t MapHandle::LastLevel() {
  std::int32_t& last = LastLevelCache();
  if (last == 0) {
    // Each level is looked for by its own file, from the top down: a --levels folder may hold any levels,
    // not only a run from the first. With no level file at all the first level still shows, so the map is
    // never empty; it fails to load and returns to the map like any broken level.
    last = GameDefine::MAX_LEVEL;
    while (last > 1 && !MapData::HasLevelFile(last - 1)) --last;
  }
  return last;
}

// Needed after the set of level files changes, since LastLevel would go on returning its cached
// answer. The next call searches again.
void MapHandle::ResetLastLevel() { LastLevelCache() = 0; }

// One level past the best finished is open. With a best of 7, levels 1 to 8 are open and 9 is not;
// if the last level file is 7, level 8 stays locked as well.
bool MapHandle::IsUnlocked(std::int32_t level) {
  return level >= 1 && level <= bestLevelFinish + 1 && level <= LastLevel();
}

// Gives a button number from 1, one further than the level's own except at a chapter's end. With
// ten levels to a chapter, 23 gives 4, 29 gives 10 and 20 gives 10, so the result stays within the
// same page.
std::int32_t MapHandle::ScrollChild(std::int32_t level) {
  const std::int32_t rest = level % levelPerChapter;
  return rest == 0 ? levelPerChapter : rest + 1;
}

void MapHandle::Awake() {
  mapHandle = this;
  showPopup = PopupShow::none;
  eng::Input::SetMultiTouchEnabled(false);
}

void MapHandle::OnDestroy() {
  // Another map may have registered itself in the meantime, so the pointer is cleared only while
  // it still names this one.
  if (mapHandle == this) mapHandle = nullptr;
  if (Loading::destroyMapMarker) Loading::destroyMapMarker = nullptr;
}

void MapHandle::Start() {
  bestLevelFinish = Settings::GetBestLevel();
  const PageCount pages = PagesFor(Settings::ReadInt("BestLevelFinish", 1, 0, GameDefine::MAX_LEVEL));
  GameManager::ResetVideoFlag();
  // The callback is stored outside the map and can be called later, so it holds a Ref and checks
  // it instead of keeping a bare pointer.
  eng::Ref<MapHandle> self(this);
  Loading::destroyMapMarker = [self] {
    if (MapHandle* map = self.Get()) map->DestroyMaker();
  };
  SpawnBackground();
  BuildPages(pages.f, pages.B);
  EventTracking::SetScreenView("MapScene");
  // The player must not drag the map while it is being placed or while the marker walks.
  // HandleNext switches scrolling back on, at once or when the walk ends.
  SetScrolling(false);
  if (Loading::load) Loading::load->ActiveScene();
  // Comes before SetMarker because it may write a different level to the store, and SetMarker
  // reads that level.
  ScrollToStart();
  // The marker is placed before the background copies the map's position, so that a move bringing the
  // player's buttons into view is copied too.
  SetMarker();
  KeepPlayerInView();
  if (ScrollRectBG* scroller = scrollRectBGScript.Get()) {
    const BGFull* pieces = background_ ? background_.Get()->GetComponent<BGFull>() : nullptr;
    // The divisor is held at 1 or more, so a map with no pages does not divide by zero. Without a
    // background the scroller gets an empty list of pieces.
    scroller->Init(maxChapter / std::max(builtPages_, 1), pieces ? pieces->scrollBgs : std::vector<eng::Ref<eng::RectTransform>>{});
  }
  if (MainAudio* audio = MainAudio::main) {
    audio->StopBgMusic();
    audio->StopSound(TypeAudio::bg_home);
    audio->StopSound(TypeAudio::bg_win);
    // Started only when it is silent, so music already running when the map opens carries on
    // instead of starting over.
    if (!audio->IsPlaying(TypeAudio::BackgroundSelectMap)) audio->PlaySound(TypeAudio::BackgroundSelectMap);
  }
  // Comes last: the walk starts from the marker's place, and the branch without a walk clears the
  // flag that MarkerWalks reads in the steps above.
  HandleNext();
}

eng::GameObject* MapHandle::Background() const { return background_.Get(); }

// With no parent or no template name background_ stays empty, and Start copes with that.
void MapHandle::SpawnBackground() {
  eng::RectTransform* parent = tfContentBG.Get();
  if (!parent || bgFull.empty()) return;
  eng::GameObject* bg = eng::Spawner::Spawn(bgFull, {.parent = &parent->gameObject(), .worldPositionStays = false});
  if (!bg) return;
  bg->transform().SetLocalScale({1, 1, 1});
  if (auto* rt = bg->GetComponent<eng::RectTransform>()) rt->anchoredPosition = {0, 0};
  background_ = bg;
}

// Works in passes: the content height needs the first page's size, the positions need the content
// height, and each Chapter needs its neighbours to exist already.
void MapHandle::BuildPages(std::int32_t f, std::int32_t B) {
  eng::RectTransform* content = tfContent.Get();
  if (!content || chapterTemplates.empty()) return;
  chapters.clear();
  rtChildContent.clear();
  for (std::int32_t i = 0; i < f; ++i) {
    // Templates repeat when there are fewer of them than pages: with three, the page at index 3
    // uses template 0 again.
    const std::string& name = chapterTemplates[static_cast<std::size_t>(i) % chapterTemplates.size()];
    eng::GameObject* page = eng::Spawner::Spawn(name, {.parent = &content->gameObject(), .worldPositionStays = false});
    // Stops at the first failure instead of skipping it, so a page's index in the list stays equal
    // to its chapter's index. builtPages_ then holds the real number, which may be below f.
    if (!page) break;
    page->transform().SetLocalScale({1, 1, 1});
    rtChildContent.emplace_back(page->GetComponent<eng::RectTransform>());
    chapters.emplace_back(page->GetComponent<Chapter>());
  }
  builtPages_ = static_cast<std::int32_t>(rtChildContent.size());
  const float h = PageHeight(*this);
  // Unless the whole map is open, a third of a page is added above the B whole ones, so the next
  // chapter peeks in. With h = 900 and B = 3 the height is 300 + 2700 = 3000.
  const float height = B == maxChapter ? h * maxChapter : h / 3 + h * static_cast<float>(B);
  content->sizeDelta = {content->sizeDelta.x, height};
  for (std::int32_t i = 0; i < builtPages_; ++i) {
    if (eng::RectTransform* rt = rtChildContent[static_cast<std::size_t>(i)].Get()) {
      // Positions count down from the content's top, with page 0 lowest. For a height of 3000 and
      // h = 900, page 0 sits at 450 - 3000 = -2550 and page 3 at 3150 - 3000 = 150, which leaves
      // its lower third inside the content.
      rt->anchoredPosition = {0, h * (static_cast<float>(i) + 0.5f) - height};
      // Every page starts switched off; ScrollToStart turns on those around the player.
      rt->gameObject().SetActive(false);
    }
  }
  for (std::int32_t i = 0; i < builtPages_; ++i) {
    Chapter* chapter = chapters[static_cast<std::size_t>(i)].Get();
    if (!chapter) continue;
    // Gives null beyond either end, so the first page has no previous neighbour and the last has
    // no next one.
    auto pageObject = [this](std::int32_t j) -> eng::GameObject* {
      if (j < 0 || j >= builtPages_) return nullptr;
      eng::RectTransform* rt = rtChildContent[static_cast<std::size_t>(j)].Get();
      return rt ? &rt->gameObject() : nullptr;
    };
    chapter->Init(this, i, scrollRectMap.Get(), pageObject(i - 1), pageObject(i + 1));
  }
}

void MapHandle::ScrollToStart() {
  eng::RectTransform* content = tfContent.Get();
  if (!content || builtPages_ == 0) return;
  const std::int32_t stored = Settings::GetLevel();
  // Page index from 0. With ten levels to a chapter, level 20 is on page 1 and level 21 on page 2.
  std::int32_t p = (stored - 1) / levelPerChapter;
  // The stored level lies on a page that was not built. The store is moved to the level after the
  // best finished one, kept within 1 and MAX_LEVEL, and the last built page is shown.
  if (p > builtPages_ - 1) {
    Settings::SetLevel(std::clamp(bestLevelFinish + 1, 1, GameDefine::MAX_LEVEL));
    p = builtPages_ - 1;
  }
  // A stored level past the last level file (a store from a build with more levels) stays stored, and the
  // map shows the player at the last level there is to play.
  const std::int32_t level = std::min(stored, LastLevel());
  p = std::min(p, (level - 1) / levelPerChapter);
  // Turns on the start page and its direct neighbours, so a view reaching over a page's edge does
  // not show a gap. The bounds check drops the missing neighbour at either end.
  for (std::int32_t j = p - 1; j <= p + 1; ++j) {
    if (j >= 0 && j < builtPages_) rtChildContent[static_cast<std::size_t>(j)].Call([](eng::RectTransform& rt) {
        rt.gameObject().SetActive(true);
      });
  }
  eng::RectTransform* page = rtChildContent[static_cast<std::size_t>(p)].Get();
  const eng::ScrollRect* view = scrollRectMap.Get();
  const float viewHeight = view && view->Viewport() ? view->Viewport()->Rect().height : 0.0f;
  // Page p's centre measured from the view's centre while the content sits at rest.
  const float Y = (page ? page->anchoredPosition.y : 0.0f) + viewHeight / 2;
  // Read again from the store, which the correction above may have changed.
  const std::int32_t after = ShownLevel();
  // Levels up to 9 and from 590 on centre their page instead of aiming at a button. For a page at
  // -2550 in a view 1000 high, Y is -2050 and the content moves to 2050, which puts the page's
  // centre at -500, the middle of the view.
  if (after >= 590 || after <= 9 || !page) {
    content->anchoredPosition = {0, -Y};
    return;
  }
  // Child k of a page is its level button k (children 1..10 after the art), so the aim is read from the page's
  // own list of buttons: the button of the level after the stored one (of the stored one when it ends in 0).
  const std::int32_t k = ScrollChild(level);
  // Stays 0 when the button cannot be found, so the aim falls back to the page's centre.
  float yk = 0;
  if (const Chapter* chapter = chapters[static_cast<std::size_t>(p)].Get()) {
    const std::size_t index = static_cast<std::size_t>(k - 1);
    if (index < chapter->levels.size()) {
      if (const Level* button = chapter->levels[index].Get()) {
        if (const auto* rt = button->gameObject().GetComponent<eng::RectTransform>()) yk = rt->anchoredPosition.y;
      }
    }
  }
  // Continuing with Y = -2050 and a button 200 above its page's centre: the content goes to 2050 -
  // 200 - 150 = 1700, and the button lands at -2350 + 1700 = -650, which is 150 below the view's
  // middle.
  content->anchoredPosition = {0, -(Y + yk + SCROLL_BUTTON_DROP)};
}

// Needs the marker already placed, since it measures the marker and makerLevel's button on the
// screen. Without a marker, content or canvas the start scroll stands.
void MapHandle::KeepPlayerInView() {
  eng::RectTransform* content = tfContent.Get();
  const eng::Canvas* canvas = content ? content->GetCanvas() : nullptr;
  const eng::RectTransform* marker = maker.Get();
  if (!content || !canvas || !marker) return;
  // The start scroll places the levels for a view about one page high; on a shorter view (a tablet, a tall
  // bar or banner) the player's buttons may fall outside it. Then the content moves by as little as brings
  // them in: the marker, its button, and on a walk the button it walks to.
  eng::Rect need = ScreenBounds(*marker);
  // Grows `need` to the smallest box holding both itself and the given rect. A null rect, from a
  // button that does not exist, leaves it as it is.
  const auto take = [&need](const eng::RectTransform* rt) {
    if (!rt) return;
    const eng::Rect r = ScreenBounds(*rt);
    const float x0 = std::min(need.x, r.x), y0 = std::min(need.y, r.y);
    need = {x0, y0, std::max(need.XMax(), r.XMax()) - x0, std::max(need.YMax(), r.YMax()) - y0};
  };
  take(Button(makerLevel));
  if (MarkerWalks()) take(Button(bestLevelFinish + 1));
  const float scale = canvas->ScaleFactor();
  eng::Rect view = ViewOnScreen();
  // Clear of the view's edges by a little, not touching the bar or the banner.
  const float margin = KEEP_IN_VIEW_MARGIN * scale;
  view = {view.x, view.y + margin, view.width, view.height - 2 * margin};
  if (view.IsEmpty()) return;
  float shift = 0;
  // Screen y grows upward. With a view from 100 to 900 and a need from 850 to 950, the shift is
  // -50. The lower edge is tested second and with that shift included, so when the need is taller
  // than the view its bottom is the part kept visible.
  if (need.YMax() > view.YMax()) shift = view.YMax() - need.YMax();
  if (need.y + shift < view.y) shift = view.y - need.y;
  // The shift was measured in pixels while the content moves in canvas units: at a scale of 2, -50
  // pixels become -25 units.
  if (shift != 0 && scale > 0) content->anchoredPosition.y += shift / scale;
}

eng::Rect MapHandle::ViewOnScreen() const {
  const eng::ScrollRect* view = scrollRectMap.Get();
  const eng::RectTransform* viewport = view ? view->Viewport() : nullptr;
  if (!viewport) return {};
  eng::Rect seen = ScreenBounds(*viewport);
  // The top bar's backing hides what scrolls under it; the insets hold no part of the view.
  if (const eng::RectTransform* bar = topBar.Get(); bar && bar->gameObject().ActiveInHierarchy()) {
    const eng::Rect under = ScreenBounds(*bar);
    // The view ends where the bar begins. The clamp gives a height of 0, not a negative one, if
    // the bar reaches below the view.
    seen.height = std::max(0.0f, std::min(seen.YMax(), under.y) - seen.y);
  }
  return eng::Rect::Intersect(seen, eng::UISystem::SafeArea());
}

// The whole rect has to fit, not just a part of it. Buttons on switched-off pages count as out of
// view even when their position would lie inside.
bool MapHandle::InView(const eng::RectTransform& rt) const {
  if (!rt.gameObject().ActiveInHierarchy()) return false;
  const eng::Rect view = ViewOnScreen();
  const eng::Rect r = ScreenBounds(rt);
  // A pixel of rounding is allowed at each edge.
  constexpr float SLACK = 1.0f;
  return !view.IsEmpty() && r.x >= view.x - SLACK && r.y >= view.y - SLACK && r.XMax() <= view.XMax() + SLACK &&
         r.YMax() <= view.YMax() + SLACK;
}

std::vector<std::int32_t> MapHandle::LevelsInView() const {
  std::vector<std::int32_t> levels;
  for (const eng::Ref<Chapter>& page : chapters) {
    const Chapter* chapter = page.Get();
    if (!chapter) continue;
    for (const eng::Ref<Level>& ref : chapter->levels) {
      const Level* button = ref.Get();
      const auto* rt = button ? button->gameObject().GetComponent<eng::RectTransform>() : nullptr;
      if (rt && InView(*rt)) levels.push_back(button->numberLevel);
    }
  }
  // Callers get ascending level numbers whatever the order of the buttons within their pages.
  std::sort(levels.begin(), levels.end());
  return levels;
}

bool MapHandle::MarkerInView() const {
  const eng::RectTransform* marker = maker.Get();
  return marker && InView(*marker);
}

// Null when the level's page was not built, or when its chapter or button is missing, so callers
// have to check the result.
eng::RectTransform* MapHandle::Button(std::int32_t level) const {
  const std::int32_t page = PageOf(level);
  if (page < 0 || page >= builtPages_) return nullptr;
  const Chapter* chapter = chapters[static_cast<std::size_t>(page)].Get();
  if (!chapter) return nullptr;
  const std::size_t index = static_cast<std::size_t>(ButtonOf(level));
  if (index >= chapter->levels.size()) return nullptr;
  const Level* button = chapter->levels[index].Get();
  return button ? button->gameObject().GetComponent<eng::RectTransform>() : nullptr;
}

void MapHandle::ReparentMarker(std::int32_t page) {
  eng::RectTransform* marker = maker.Get();
  // Staying on the same page is left alone, which makes repeated calls harmless.
  if (!marker || page < 0 || page >= builtPages_ || page == markerPage_) return;
  eng::RectTransform* to = rtChildContent[static_cast<std::size_t>(page)].Get();
  if (!to) return;
  // Pages share their parent and anchors, so keeping the marker's place is a shift by the pages' distance.
  eng::Vec2 at = marker->anchoredPosition;
  // A marker at 400 on a page at -2550, moved to a page at -1650, gets 400 - 2550 + 1650 = -500
  // and does not jump on the screen. The first time there is no page to convert from, and
  // PlaceMarkerAt sets the position right afterwards.
  if (markerPage_ >= 0) {
    if (const eng::RectTransform* from = rtChildContent[static_cast<std::size_t>(markerPage_)].Get())
      at = at + from->anchoredPosition - to->anchoredPosition;
  }
  marker->transform().SetParent(&to->gameObject(), false);
  marker->anchoredPosition = at;
  markerPage_ = page;
}

void MapHandle::PlaceMarkerAt(std::int32_t level) {
  eng::RectTransform* marker = maker.Get();
  eng::RectTransform* button = Button(level);
  if (!marker || !button) return;
  // The parent is changed first, because the button's position is relative to its page and is
  // valid for the marker only on that same page.
  ReparentMarker(PageOf(level));
  marker->anchoredPosition = button->anchoredPosition + makerOffset;
  makerLevel = level;
  // Drawn above the page's buttons.
  marker->transform().SetSiblingIndex(1 << 20);
}

// Limits what is shown without touching the store.
std::int32_t MapHandle::ShownLevel() { return std::min(Settings::GetLevel(), LastLevel()); }

// No walk toward a level past the last level file: the marker stays on the level won.
bool MapHandle::MarkerWalks() const {
  // SetMarker, KeepPlayerInView and HandleNext each ask this during Start and must get the same
  // answer, so NEXT_LEVEL may not be cleared before HandleNext has chosen its branch.
  return GameManager::NEXT_LEVEL && bestLevelFinish < Settings::GetLevel() && IsUnlocked(bestLevelFinish + 1);
}

void MapHandle::SetMarker() {
  if (MarkerWalks())
    PlaceMarkerAt(std::max(bestLevelFinish, 1));
  else
    PlaceMarkerAt(ShownLevel());
}

void MapHandle::PlayMarker(const char* clip) {
  // Only "idle" loops; "jump-up" and "land" play once, and HandleNext starts the clip that
  // follows.
  makerClip = clip;
  eng::RectTransform* marker = maker.Get();
  if (!marker) return;
  if (auto* skeleton = marker->gameObject().GetComponent<eng::SkeletonAnimation>())
    skeleton->SetAnimation(0, makerClip, makerClip == "idle");
}

// The walk waits this long before going back to idle, so it follows the clip's real length and
// uses LAND_SECONDS when there is no such clip.
float MapHandle::LandSeconds() const {
  const eng::RectTransform* marker = maker.Get();
  const auto* skeleton = marker ? marker->gameObject().GetComponent<eng::SkeletonAnimation>() : nullptr;
  return skeleton && skeleton->HasAnimation("land") ? skeleton->AnimationDuration("land") : LAND_SECONDS;
}

void MapHandle::HandleNext() {
  if (MarkerWalks()) {
    const std::int32_t target = bestLevelFinish + 1;
    // The finished level was the last of its page, so the target is on the next one: with ten to a
    // chapter, a best of 10 leads to 11. The marker changes page before the tween, so that its
    // start and its end are in the same page's coordinates.
    if (bestLevelFinish % levelPerChapter == 0) ReparentMarker(PageOf(target));
    eng::Ref<MapHandle> self(this);
    // The walk is a chain: wait, jump, land, idle, popup. Marker and button are looked up again
    // after the wait because either may be gone by then.
    eng::DelayedCalls::After(WALK_DELAY, [self, target] {
      MapHandle* map = self.Get();
      if (!map) return;
      eng::RectTransform* marker = map->maker.Get();
      eng::RectTransform* button = map->Button(target);
      if (!marker || !button) return;
      map->PlayMarker("jump-up");
      const eng::Vec2 to = button->anchoredPosition + map->makerOffset;
      eng::Tween::To(
          &marker->gameObject(), [marker] { return marker->anchoredPosition; },
          [marker](eng::Vec2 v) { marker->anchoredPosition = v; }, to, WALK_SECONDS)
          .SetEase(eng::Ease::InOutSine)
          .OnComplete([self, target] {
            MapHandle* map = self.Get();
            if (!map) return;
            // Updated on arrival, so during the walk makerLevel still names the level the marker
            // left.
            map->makerLevel = target;
            map->PlayMarker("land");
            eng::DelayedCalls::After(map->LandSeconds(), [self] {
              MapHandle* map = self.Get();
              if (!map) return;
              map->PlayMarker("idle");
              map->ShowPopupSelectLevel(Settings::GetLevel());
              GameManager::NEXT_LEVEL = false;
              map->SetScrolling(true);
            });
          });
    });
  } else {
    // The request is dropped even when no walk was possible, so it cannot set one off on a later
    // visit.
    GameManager::NEXT_LEVEL = false;
    SetScrolling(true);
    PlayMarker("idle");
  }
  if (Settings::retryOnLose) {
    // Cleared before the popup opens, so one lost level reopens the popup once.
    Settings::retryOnLose = false;
    ShowPopupSelectLevel(Settings::GetLevel());
  }
}

void MapHandle::DestroyMaker() {
  if (eng::RectTransform* marker = maker.Get()) eng::GameObject::Destroy(&marker->gameObject());
  // Once cleared, the marker's methods find nothing and return without acting.
  maker = nullptr;
}

void MapHandle::SetScrolling(bool on) {
  if (eng::ScrollRect* view = scrollRectMap.Get()) view->SetEnabled(on);
}

void MapHandle::SlideIn(eng::RectTransform* popup) {
  if (!popup) return;
  popup->gameObject().SetActive(true);
  popup->anchoredPosition = {0, POPUP_BELOW_Y};
  // A slide-out may still be running on the same popup; two tweens writing one position would
  // fight over it.
  eng::Tween::KillTarget(&popup->gameObject());
  eng::Tween::To(
      &popup->gameObject(), [popup] { return popup->anchoredPosition; },
      [popup](eng::Vec2 v) { popup->anchoredPosition = v; }, eng::Vec2{0, POPUP_SHOWN_Y}, timeShowPopup)
      .SetEase(eng::Ease::OutBack);
}

// Moves the popup but leaves it active. The caller switches it off once `seconds` have passed, as
// HidePopupSelectLevel does.
void MapHandle::SlideOut(eng::RectTransform* popup, float seconds) {
  if (!popup) return;
  eng::Tween::KillTarget(&popup->gameObject());
  eng::Tween::To(
      &popup->gameObject(), [popup] { return popup->anchoredPosition; },
      [popup](eng::Vec2 v) { popup->anchoredPosition = v; }, eng::Vec2{0, POPUP_ABOVE_Y}, seconds)
      .SetEase(eng::Ease::InBack);
}

void MapHandle::ShowPopupSelectLevel(std::int32_t numberLevel) {
  if (showPopup == PopupShow::popupLevel) return;
  eng::RectTransform* popup = popupSelectLevel.Get();
  if (!popup) return;
  // A level past the last level file cannot load: every way here (the stored level after the last one, from
  // the unlock-stage close, a retry or a refill's return) offers the last level, where the marker stands.
  numberLevel = std::min(numberLevel, LastLevel());
  // ButtonPlay starts this level, which can differ from the stored one.
  popupLevel_ = numberLevel;
  if (eng::RectTransform* finger = tutFinger.Get()) finger->gameObject().SetActive(false);
  ShowChest(numberLevel);
  MainAudio::Play(TypeAudio::ui_popup_open);
  showPopup = PopupShow::popupLevel;
  if (eng::Text* title = txtTileLevel.Get())
    title->text = LocalizationManager::GetLocalizeString("Level") + " " + std::to_string(numberLevel);
  // Each opening begins with no boosters chosen, so choices from an earlier opening do not carry
  // over.
  Settings::currentMapBoosters.clear();
  const std::int32_t stars = Settings::StoredStars(numberLevel);
  const std::array<eng::GameObject*, 3> starObjs{star_1.Get(), star_2.Get(), star_3.Get()};
  for (std::size_t i = 0; i < starObjs.size(); ++i) {
    // A star lights when its index is below the count: 2 stars light the first two. A stored value
    // outside 1 to 3 lights none.
    if (starObjs[i]) starObjs[i]->SetActive(stars >= 1 && stars <= 3 && static_cast<std::int32_t>(i) < stars);
  }
  if (eng::GameObject* dark = panel.Get()) dark->SetActive(true);
  SlideIn(popup);
  if (chestShown_) chestAnim.Call([this](eng::SkeletonAnimation& a) { a.SetAnimation(0, chestAnimName[0], true); });
  // The finger points at Play when the player waits on the popup.
  eng::Ref<MapHandle> self(this);
  // The pending hint is filed under the popup's id, so closing the popup can cancel it with
  // KillOwner.
  const std::uint64_t owner = popup->gameObject().Id().Key();
  fingerCall_ = owner;
  eng::DelayedCalls::After(
      FINGER_HINT_DELAY,
      [self] {
        MapHandle* map = self.Get();
        if (!map) return;
        eng::RectTransform* popup = map->popupSelectLevel.Get();
        eng::RectTransform* finger = map->tutFinger.Get();
        // Skips the hint when the popup is closed or closing, or when the finger is already
        // showing and should stay where it is.
        if (!popup || !popup->gameObject().ActiveSelf() || map->hide || !finger || finger->gameObject().ActiveSelf())
          return;
        if (map->fingerPos.size() > 1) finger->anchoredPosition = map->fingerPos[1];
        finger->gameObject().SetActive(true);
      },
      {.owner = owner});
  hide = false;
}

void MapHandle::HidePopupSelectLevel() {
  // `hide` is true from the first tap until the slide ends, so further taps on close or Play do
  // nothing. An opening chest blocks closing as well.
  if (hide || isChestOpenning) return;
  eng::RectTransform* popup = popupSelectLevel.Get();
  if (!popup) return;
  hide = true;
  MainAudio::Play(TypeAudio::Button);
  MainAudio::Play(TypeAudio::popup_close);
  if (eng::RectTransform* finger = tutFinger.Get()) finger->gameObject().SetActive(false);
  SlideOut(popup, timeHidePopup);
  eng::Ref<MapHandle> self(this);
  // Waits exactly as long as the slide-out, so the popup and the dark panel disappear once it has
  // left the screen.
  eng::DelayedCalls::After(timeHidePopup, [self] {
    MapHandle* map = self.Get();
    if (!map) return;
    map->showPopup = PopupShow::none;
    map->hide = false;
    map->fromPopupPlay = false;
    if (eng::GameObject* dark = map->panel.Get()) dark->SetActive(false);
    if (eng::RectTransform* popup = map->popupSelectLevel.Get()) {
      popup->gameObject().SetActive(false);
      eng::DelayedCalls::KillOwner(popup->gameObject().Id().Key());
    }
    map->HideGifts();
  });
}

void MapHandle::ButtonPlay() {
  if (hide || isChestOpenning) return;
  MainAudio::Play(TypeAudio::Button);
  // Lives and level are taken at the moment of the tap and used after the popup has closed.
  const std::int32_t lives = Settings::GetLives();
  const std::int32_t level = popupLevel_;
  HidePopupSelectLevel();
  eng::Ref<MapHandle> self(this);
  // Has the same delay as the closing call that HidePopupSelectLevel queued just before and counts
  // on running after it: that call resets fromPopupPlay and showPopup, which would undo what is
  // set here.
  eng::DelayedCalls::After(timeHidePopup, [self, lives, level] {
    MapHandle* map = self.Get();
    if (!map) return;
    if (lives <= 0) {
      map->AddLive();
      // Remembers that the player came to the lives popup by pressing Play.
      map->fromPopupPlay = true;
      return;
    }
    // The level played is the stored one. It differs from the popup's only while the store names a level past
    // the last level file (kept for a build that has it): playing stores the level the player chose.
    if (Settings::GetLevel() != level) Settings::SetLevel(level);
    map->showPopup = PopupShow::none;
    if (eng::GameObject* dark = map->panel.Get()) dark->SetActive(false);
    if (MainAudio* audio = MainAudio::main) audio->StopSound(TypeAudio::BackgroundSelectMap);
    const std::string scene(GameManager::SCENE_MAINSCENE);
    if (Loading::load)
      Loading::load->LoadScene(scene, true);
    else
      eng::SceneManager::LoadSceneAsync(scene);
  });
}

void MapHandle::ButtonBack() {
  switch (showPopup) {
    case PopupShow::popupLevel: HidePopupSelectLevel(); break;
    case PopupShow::popupGold: ExitPopupCoin(); break;
    case PopupShow::popupLive: ExitPopupMoreLive(); break;
    case PopupShow::popupFreeLive: ExitPopupFreeLive(); break;
    case PopupShow::popupSetting:
      // The side menu closes the settings when there is one; otherwise the map does it itself.
      if (LeftButton* menu = LeftButton::leftButton)
        menu->HideSetting();
      else
        HideSetting();
      break;
    case PopupShow::unlockStage: ButtonCloseUnlockStage(); break;
    case PopupShow::none:
    case PopupShow::policy:
      // The first press shows the hint, and a second one while the hint is still up quits.
      if (exitGame)
        QuitGame();
      else
        ShowExitHint();
      break;
    default: break;
  }
}

void MapHandle::QuitGame() { eng::Device::Quit(); }

// exitGame stays true through the hold and the fade, which is the time in which a second press
// quits. When the fade ends, the next press starts over with the hint.
void MapHandle::ShowExitHint() {
  if (exitGame) return;
  eng::Image* hint = imgBackGame.Get();
  if (!hint) return;
  exitGame = true;
  // The previous fade left the alpha at 0, so full colour is restored before the hint is shown.
  hint->color = {1, 1, 1, 1};
  hint->gameObject().SetActive(true);
  eng::Ref<MapHandle> self(this);
  eng::Ref<eng::Image> image(hint);
  eng::DelayedCalls::After(EXIT_HINT_HOLD, [self, image] {
    eng::Image* hint = image.Get();
    if (!hint) return;
    // The image is looked up on every step of the fade, since it may be destroyed before the fade
    // is over.
    eng::Tween::Value(1, 0, EXIT_HINT_FADE, [image](float a) {
      if (eng::Image* hint = image.Get()) hint->color.a = a;
    }).OnComplete([self, image] {
      if (eng::Image* hint = image.Get()) hint->gameObject().SetActive(false);
      if (MapHandle* map = self.Get()) map->exitGame = false;
    });
  });
}

void MapHandle::Update() {
  if (eng::Input::BackPressed()) ButtonBack();
}

// Reports missing references and lists too short for the indexes used here, such as fingerPos[1]
// for the Play finger. Most methods return quietly when a reference is null, so a wiring mistake
// would otherwise show only as something not happening.
void MapHandle::DeclareWiring(eng::Wiring& w) const {
  w.Ref("scrollRectMap", scrollRectMap);
  w.Ref("tfContent", tfContent);
  w.Ref("scrollRectBGScript", scrollRectBGScript);
  w.Ref("tfContentBG", tfContentBG);
  w.Check("bgFull", eng::Templates::Has(bgFull), "names no template");
  w.Check("chapterTemplates", !chapterTemplates.empty(), "is empty");
  for (const std::string& name : chapterTemplates) w.Check("chapterTemplates", eng::Templates::Has(name), "names no template: " + name);
  w.Check("sIconLevel", sIconLevel.size() > static_cast<std::size_t>(Level::LOCKED_ICON), "has no locked icon");
  w.Ref("topBar", topBar);
  w.Ref("panel", panel);
  w.Ref("popupSelectLevel", popupSelectLevel);
  w.Ref("txtTileLevel", txtTileLevel);
  w.Ref("star_1", star_1);
  w.Ref("star_2", star_2);
  w.Ref("star_3", star_3);
  w.Ref("tutFinger", tutFinger);
  w.Ref("imgBackGame", imgBackGame);
  w.Ref("popupMoreLives", popupMoreLives);
  w.Ref("currentLiveNum", currentLiveNum);
  w.Ref("currentTimeleft", currentTimeleft);
  w.Ref("moreliveBtn", moreliveBtn);
  w.Ref("moreLivetxt", moreLivetxt);
  w.Ref("liveDisplay", liveDisplay);
  w.Check("liveBonusEffect", eng::Templates::Has(liveBonusEffect), "names no template");
  w.Ref("anim", anim);
  w.Ref("chestObj", chestObj);
  w.Ref("chestButton", chestButton);
  w.Ref("adsIcon", adsIcon);
  w.Ref("catObj", catObj);
  w.Ref("chestAnim", chestAnim);
  w.Check("chestGifts", chestGifts.size() == 2, "needs the swap and the moves gift");
  for (const eng::Ref<eng::GameObject>& gift : chestGifts) w.Ref("chestGifts", gift);
  w.Check("fingerPos", fingerPos.size() >= 2, "needs the chest and the Play finger places");
  w.Ref("popupSettings", popupSettings);
  w.Ref("popupPolicy", popupPolicy);
}

}  // namespace game
