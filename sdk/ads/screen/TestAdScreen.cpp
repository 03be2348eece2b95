/*
 * Draws the test ads and passes the player's taps back to the ads script. Create builds one object
 * tree, registers it as the presenter and reports the screen size. From then on calls arrive
 * through the AdsPresenter overrides, while the Close button and the banner strips answer through
 * AdsScript, which decides what happens next. Full-screen ads reuse one panel that is switched on
 * and off, whereas each banner gets its own strip, kept by id in a map.
 */
#include "sdk/ads/screen/TestAdScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace sdk::ads {
namespace {

// Set by Create and cleared by OnDestroy, so it is null whenever no screen is registered as the
// presenter.
TestAdScreen* g_current = nullptr;

// Phones report about 390 points across whatever their pixel width.
constexpr float POINTS_ACROSS = 392;

// Banner leaves the switch and shares the final return with any value outside the enum.
const char* FormatTitle(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded: return "Rewarded video";
    case AdFormat::AppOpen: return "App open ad";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::MediumRectangle: return "Medium rectangle";
    case AdFormat::Banner: break;
  }
  return "Banner";
}

eng::Text* AddText(eng::GameObject* parent, const char* name, const std::string& text, int size) {
  auto* rect = eng::RectTransform::Create(name, parent);
  rect->Stretch();
  auto* label = rect->gameObject().AddComponent<eng::Text>();
  label->text = text;
  label->fontSize = size;
  label->hAlign = eng::HAlign::Center;
  label->vAlign = eng::VAlign::Middle;
  // The label lies over its parent's image, so it must not catch the taps meant for the button
  // there.
  label->raycastTarget = false;
  return label;
}

}  // namespace

TestAdScreen* TestAdScreen::Current() { return g_current; }

// The root stays inactive until Build has made the canvas and the panel, so nothing half-built
// becomes active. The presenter is registered only after that, because its calls rely on those
// objects.
TestAdScreen* TestAdScreen::Create() {
  if (g_current) return g_current;
  eng::GameObject* root = eng::GameObject::Create("TestAdScreen");
  root->SetActive(false);
  eng::GameObject::DontDestroyOnLoad(root);
  auto* screen = root->AddComponent<TestAdScreen>();
  screen->Build();
  root->SetActive(true);
  g_current = screen;
  AdsScript::SetPresenter(screen);
  screen->MeasureScreen();
  return screen;
}

void TestAdScreen::Build() {
  auto* canvas = gameObject().AddComponent<eng::Canvas>();
  canvas->sortingOrder = SORTING_ORDER;
  canvas->matchWidthOrHeight = 0;
  canvas_ = canvas;

  auto* panelRect = eng::RectTransform::Create("TestAdPanel", &gameObject());
  panelRect->Stretch();
  auto* backdrop = panelRect->gameObject().AddComponent<eng::Image>();
  backdrop->color = eng::Color::Rgba8(24, 28, 40);
  panel = &panelRect->gameObject();

  auto* badge = eng::RectTransform::Create("TestAdBadge", &panelRect->gameObject());
  badge->anchorMin = badge->anchorMax = {0.5f, 0.62f};
  badge->sizeDelta = {760, 220};
  badge->gameObject().AddComponent<eng::Image>()->color = eng::Color::Rgba8(250, 196, 40);
  AddText(&badge->gameObject(), "Label", "Test Ad", 96)->color = eng::Color::Rgba8(24, 28, 40);

  auto* title = eng::RectTransform::Create("TestAdFormat", &panelRect->gameObject());
  title->anchorMin = title->anchorMax = {0.5f, 0.48f};
  title->sizeDelta = {900, 120};
  panelTitle = AddText(&title->gameObject(), "Label", "", 60);

  auto* close = eng::RectTransform::Create("TestAdClose", &panelRect->gameObject());
  close->anchorMin = close->anchorMax = {0.5f, 0.3f};
  close->sizeDelta = {520, 160};
  close->gameObject().AddComponent<eng::Image>()->color = eng::Color::Rgba8(236, 240, 248);
  // The button does not hide the panel itself. It asks the script to close the ad, and the panel
  // goes away when HideFullScreen is called.
  close->gameObject().AddComponent<eng::Button>()->onClick.AddListener([] { AdsScript::CloseShown(); });
  AddText(&close->gameObject(), "Label", "Close", 64)->color = eng::Color::Rgba8(24, 28, 40);
  closeButton = &close->gameObject();
  panelRect->gameObject().SetActive(false);
}

// Density is the pixel width divided by 392 points: a window 1080 pixels wide gives about 2.755,
// so a 250-point rectangle comes to about 689 pixels. A window with no width or height is ignored
// and the last measured size stays in force.
void TestAdScreen::MeasureScreen() const {
  const eng::Vec2 size = eng::UISystem::ScreenSize();
  if (size.x <= 0 || size.y <= 0) return;
  AdsScript::SetScreen({size.x, size.y, size.x / POINTS_ACROSS});
}

// Measures again first, since the window may have changed size since Create. The input block set
// here lasts until HideFullScreen lifts it.
void TestAdScreen::ShowFullScreen(AdFormat format) {
  MeasureScreen();
  if (eng::Text* title = panelTitle.Get()) title->text = FormatTitle(format);
  if (eng::GameObject* p = panel.Get()) p->SetActive(true);
  // Nothing under a full-screen ad may be touched.
  if (eng::Canvas* canvas = canvas_.Get()) canvas->blocksAllInput = true;
}

void TestAdScreen::HideFullScreen() {
  if (eng::GameObject* p = panel.Get()) p->SetActive(false);
  if (eng::Canvas* canvas = canvas_.Get()) canvas->blocksAllInput = false;
}

// Any strip already held under this id is removed first, so showing a banner twice replaces it
// instead of stacking a second one.
void TestAdScreen::ShowBanner(int id, AdFormat format, float heightPx) {
  HideBanner(id);
  eng::Canvas* canvas = canvas_.Get();
  const float scale = canvas ? canvas->ScaleFactor() : 1;
  auto* strip = eng::RectTransform::Create(format == AdFormat::Banner ? "TestBanner" : "TestMediumRectangle",
                                           &gameObject());
  // A banner is anchored from the left edge to the right and needs no width of its own. A medium
  // rectangle hangs from the bottom centre and takes its width from its height.
  strip->anchorMin = {format == AdFormat::Banner ? 0.f : 0.5f, 0};
  strip->anchorMax = {format == AdFormat::Banner ? 1.f : 0.5f, 0};
  strip->pivot = {0.5f, 0};
  // Pixels become canvas units by dividing by the canvas scale, with a missing canvas or a scale
  // of zero or less counted as 1. For example, 690 pixels at scale 1.5 give a height of 460, and a
  // medium rectangle is then 552 wide, the 300 to 250 shape.
  const float height = heightPx / (scale > 0 ? scale : 1);
  strip->sizeDelta = {format == AdFormat::Banner ? 0.f : height * 1.2f, height};
  // A bottom banner stands on the safe area, above a home-indicator inset, as the platform places it.
  strip->anchoredPosition = {0, eng::UISystem::SafeArea().y / (scale > 0 ? scale : 1)};
  strip->gameObject().AddComponent<eng::Image>()->color = eng::Color::Rgba8(236, 240, 248);
  strip->gameObject().AddComponent<eng::Button>()->onClick.AddListener([] { AdsScript::ClickShown(); });
  auto* label = AddText(&strip->gameObject(), "Label", std::string("Test Ad - ") + FormatTitle(format),
                        static_cast<int>(height * 0.4f));
  label->color = eng::Color::Rgba8(60, 66, 84);
  // The panel stays above the strips.
  if (eng::GameObject* p = panel.Get()) p->transform().SetSiblingIndex(gameObject().transform().ChildCount() - 1);
  banners[id] = &strip->gameObject();
}

// An unknown id is ignored, so hiding twice does no harm. The map entry goes even when the strip
// object is already gone.
void TestAdScreen::HideBanner(int id) {
  auto found = banners.find(id);
  if (found == banners.end()) return;
  if (eng::GameObject* strip = found->second.Get()) eng::GameObject::Destroy(strip);
  banners.erase(found);
}

void TestAdScreen::AppFocus(bool focused) {
  if (focused)
    eng::World::EnterForeground();
  else
    eng::World::EnterBackground();
}

void TestAdScreen::DeclareWiring(eng::Wiring& w) const {
  w.Ref("panel", panel);
  w.Ref("panelTitle", panelTitle);
  w.Ref("closeButton", closeButton);
  w.Ref("canvas", canvas_);
}

// Only the registered screen clears the presenter; another instance being destroyed must leave it
// alone. Clearing both pointers keeps the script from calling a destroyed screen and lets Create
// build a new one.
void TestAdScreen::OnDestroy() {
  if (g_current != this) return;
  g_current = nullptr;
  AdsScript::SetPresenter(nullptr);
}

}  // namespace sdk::ads
