#include "game/screens/SelectMapScene.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SceneCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaPanel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/BannerLayout.h"
#include "game/foundation/BannerViewport.h"
#include "game/foundation/BGFull.h"
#include "game/foundation/BackGroundController.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/ScrollRectBG.h"
#include "game/screens/CanvasParts.h"
#include "game/screens/Chapter.h"
#include "game/screens/LeftButton.h"
#include "game/screens/Level.h"
#include "game/screens/LiveHandler.h"
#include "game/screens/MapCanvases.h"
#include "game/screens/LocalizationManager.h"
#include "game/screens/MapHandle.h"
#include "game/screens/SpinPanel.h"

namespace game {
namespace {

using canvas::AddButton;
using canvas::AddImage;
using canvas::AddText;
using canvas::Box;

constexpr float PAGE_WIDTH = 1080;
constexpr float PAGE_HEIGHT = 1920;
constexpr int PAGE_TEMPLATES = 4;
constexpr eng::Vec2 BUTTON_SIZE{150, 150};
// The background's scenery pictures ("Map/scenery_0".."7", each a page high) stacked from the bottom in turn;
// each one's edges match its neighbours', so the stack shows no seam. The whole stack covers half of the
// 300-page map, so it scrolls at about half the map's speed behind the pages. The pictures are wider than a
// page (4:3 of its height): centred, they cover the screen of every portrait shape, whose canvas is at most
// that wide.
constexpr int BG_PIECES = MapHandle::maxChapter / 2;
constexpr int BG_PICTURES = 8;
constexpr float BG_WIDTH = PAGE_HEIGHT * 3 / 4;
constexpr float BG_OVERLAP = 8;

std::string Tr(const char* key) { return LocalizationManager::GetLocalizeString(key); }

// How far the path swings to either side of the page's middle: on the narrowest canvas (9:20) its buttons keep
// clear of the column of buttons along the screen's right edge (free lives, the lucky spin).
constexpr float PATH_SWING = 230;

// Where button i (0..9, bottom to top) of a page of layout `variant` sits: a winding path up the page.
eng::Vec2 ButtonSpot(int variant, int i) {
  const float y = -PAGE_HEIGHT / 2 + 150 + static_cast<float>(i) * (PAGE_HEIGHT - 300) / 9;
  const float phase = static_cast<float>(variant) * 1.3f;
  return {PATH_SWING * std::sin(static_cast<float>(i) * 0.8f + phase), y};
}

// A page: its art (child 0, holding the path's dots) and ten level buttons (children 1..10, bottom to top); the
// start scroll aims at child k, so nothing else may come between the art and the buttons.
eng::GameObject* BuildPage(int variant, const eng::TemplateArgs& args) {
  auto* page = eng::RectTransform::Create("Chapter_" + std::to_string(variant), args.parent);
  page->anchorMin = page->anchorMax = {0.5f, 1};
  page->pivot = {0.5f, 0.5f};
  page->sizeDelta = {PAGE_WIDTH, PAGE_HEIGHT};
  auto* chapter = page->gameObject().AddComponent<Chapter>();
  // The page's frame: a clear image over the whole page whose visibility switches the neighbouring pages;
  // the scenery is the map's background, behind the pages.
  auto* art = eng::RectTransform::Create("Art", &page->gameObject());
  art->Stretch();
  AddImage(art, nullptr)->color = {1, 1, 1, 0};
  chapter->backGroundController = art->gameObject().AddComponent<BackGroundController>();
  for (int i = 0; i < MapHandle::levelPerChapter; ++i) {
    const eng::Vec2 at = ButtonSpot(variant, i);
    auto* rt = Box("Level", &page->gameObject(), {0.5f, 0.5f}, at, BUTTON_SIZE);
    auto* level = rt->gameObject().AddComponent<Level>();
    level->chapID = variant % Level::LOCKED_ICON;
    level->imgIcon = AddImage(rt, "ui_level_node", true);
    auto* button = rt->gameObject().AddComponent<eng::Button>();
    button->transition = eng::SelectableTransition::Scale;
    eng::Ref<Level> ref(level);
    button->onClick.AddListener([ref] { ref.Call([](Level& l) { l.OnClick(); }); });
    level->txtNumber = AddText(rt, "", 54);
    for (int s = 0; s < 3; ++s) {
      auto* star = Box("Star", &rt->gameObject(), {0.5f, 0}, {static_cast<float>(s - 1) * 46, s == 1 ? -22.0f : -14.0f},
                       {48, 48});
      level->imgStars[static_cast<std::size_t>(s)] = AddImage(star, "ui_star_empty");
    }
    chapter->levels.emplace_back(level);
  }
  // Dots along the path, inside the art (which covers the page, so their places are page places): drawn under
  // the buttons without standing between the page's children.
  for (int i = 0; i + 1 < MapHandle::levelPerChapter; ++i) {
    const eng::Vec2 a = ButtonSpot(variant, i), b = ButtonSpot(variant, i + 1);
    for (int d = 1; d <= 2; ++d) {
      const float t = static_cast<float>(d) / 3;
      auto* dot = Box("Dot", &art->gameObject(), {0.5f, 0.5f}, a + (b - a) * t, {28, 28});
      AddImage(dot, "aim_dot")->color = {1, 1, 1, 0.85f};
    }
  }
  return &page->gameObject();
}

// The whole map background: BG_PIECES pictures of one page each, stacked from the bottom of the background's
// content; only the ones on screen stay active (ScrollRectBG).
eng::GameObject* BuildBackground(const eng::TemplateArgs& args) {
  auto* root = eng::RectTransform::Create("BGFull", args.parent);
  root->Stretch();
  auto* full = root->gameObject().AddComponent<BGFull>();
  for (int i = 0; i < BG_PIECES; ++i) {
    auto* piece = eng::RectTransform::Create("BG_" + std::to_string(i), &root->gameObject());
    piece->anchorMin = piece->anchorMax = {0.5f, 0};
    piece->pivot = {0.5f, 0};
    piece->anchoredPosition = {0, static_cast<float>(i) * PAGE_HEIGHT};
    // A little taller than its step, so that neighbours overlap (their edge rows match) and no rounding of the
    // scroll leaves a line between them.
    piece->sizeDelta = {BG_WIDTH, PAGE_HEIGHT + BG_OVERLAP};
    AddImage(piece, ("Map/scenery_" + std::to_string(i % BG_PICTURES)).c_str());
    full->scrollBgs.emplace_back(piece);
  }
  return &root->gameObject();
}

}  // namespace

void RegisterMapTemplates() {
  for (int variant = 0; variant < PAGE_TEMPLATES; ++variant)
    eng::Templates::Register("Map/Chapter_" + std::to_string(variant),
                             [variant](const eng::TemplateArgs& args) { return BuildPage(variant, args); });
  eng::Templates::Register("Map/BGFull", BuildBackground);
  RegisterMapEffectTemplates();
}

void BuildSelectMapScene() {
  MainAudio::CreateIfMissing();
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<eng::SceneCamera>()->orthographicSize = 9.6f;

  auto* root = eng::RectTransform::Create("MapCanvas", nullptr);
  auto* canvas = root->gameObject().AddComponent<eng::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;
  auto* map = root->gameObject().AddComponent<MapHandle>();
  for (int variant = 0; variant < PAGE_TEMPLATES; ++variant)
    map->chapterTemplates.push_back("Map/Chapter_" + std::to_string(variant));
  map->sIconLevel = {"ui_level_node", "ui_level_node", "ui_level_node", "ui_level_node", "ui_level_node", "ui_lock"};

  // The background's own scroll view, behind the map's and moved only by it: the map's every move sets the
  // same normalized position on it, and its content is the shorter the fewer pages are built.
  auto* bgView = eng::RectTransform::Create("ScrollBG", &root->gameObject());
  bgView->Stretch();
  AddImage(bgView, nullptr)->color = {0.35f, 0.62f, 0.85f, 1};
  auto* bgScroll = bgView->gameObject().AddComponent<eng::ScrollRect>();
  bgScroll->horizontal = false;
  bgScroll->vertical = true;
  bgScroll->inertia = false;
  bgScroll->movementType = eng::ScrollMovement::Clamped;
  auto* bgContent = eng::RectTransform::Create("ContentBG", &bgView->gameObject());
  bgContent->anchorMin = {0, 1};
  bgContent->anchorMax = {1, 1};
  bgContent->pivot = {0.5f, 1};
  bgContent->sizeDelta = {0, static_cast<float>(BG_PIECES) * PAGE_HEIGHT};
  bgScroll->content = bgContent;
  auto* bgScript = bgView->gameObject().AddComponent<ScrollRectBG>();
  bgScript->scrollRectBG = bgScroll;
  bgScript->scrollContent = bgContent;
  map->bgFull = "Map/BGFull";
  map->scrollRectBGScript = bgScript;
  map->tfContentBG = bgContent;

  // The map's view: inside the safe area, below the top bar and (BannerViewport) above the banner, so the
  // pages are clipped where the bar, the banner and the insets are; the scenery behind still covers the screen.
  auto* safe = eng::RectTransform::Create("SafeArea", &root->gameObject());
  safe->gameObject().AddComponent<eng::SafeAreaPanel>();
  auto* view = eng::RectTransform::Create("ScrollMap", &safe->gameObject());
  view->Stretch();
  view->SetOffsetMax({0, -MAP_TOP_BAR_HEIGHT});
  // Clear: it only catches the drags; the background shows through.
  AddImage(view, nullptr, true)->color = {1, 1, 1, 0};
  // Standing on the banner, so the lowest level button can be scrolled clear of it.
  view->gameObject().AddComponent<BannerViewport>();
  auto* scroll = view->gameObject().AddComponent<eng::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->movementType = eng::ScrollMovement::Clamped;
  auto* content = eng::RectTransform::Create("Content", &view->gameObject());
  content->anchorMin = content->anchorMax = {0.5f, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {PAGE_WIDTH, PAGE_HEIGHT};
  scroll->content = content;
  map->scrollRectMap = scroll;
  map->tfContent = content;
  bgScript->scrollRect = scroll;
  eng::Ref<eng::ScrollRect> bgRef(bgScroll);
  scroll->onValueChanged.AddListener([bgRef](eng::Vec2 at) { bgRef.Call([at](eng::ScrollRect& bg) { bg.SetNormalizedPosition(at); }); });

  BuildMapMarker(map, &content->gameObject());

  BuildBannerSpace(&root->gameObject());

  auto* hint = Box("ImgBackGame", &safe->gameObject(), {0.5f, 0}, {0, 260}, {760, 120});
  map->imgBackGame = AddImage(hint, "ui_panel");
  AddText(hint, Tr("ExitHint"), 48);
  hint->gameObject().SetActive(false);
  LeftButton* menu = BuildMapTopBar(map, &safe->gameObject());

  auto* panel = eng::RectTransform::Create("Panel", &root->gameObject());
  panel->Stretch();
  AddImage(panel, nullptr, true)->color = {0, 0, 0, 0.6f};
  panel->gameObject().SetActive(false);
  map->panel = &panel->gameObject();
  auto* popups = eng::RectTransform::Create("Popups", &root->gameObject());
  popups->Stretch();
  BuildMapPopups(map, menu, &popups->gameObject(), &root->gameObject());
  map->liveBonusEffect = "Map/LiveBonusEffect";
  // The lives refill over time while the map is open.
  eng::GameObject::Create("LiveHandler")->AddComponent<LiveHandler>();
  BuildSpinPanel(&safe->gameObject(), &root->gameObject());
}

}  // namespace game
