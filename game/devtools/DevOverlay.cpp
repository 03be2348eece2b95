/*
 * Builds the developer overlay from code, with no scene or prefab behind it. The switch or
 * SetEnabled raises a flag, and Place reads it, builds the canvas once and keeps a handle to hand
 * back on later calls. Place fills the root with the frame-time label and level picker, then
 * BuildTestPanel adds the hidden popup and the button that opens it. The root stays inactive until
 * the last step, so components are added and wired before it is switched on. Small helpers make
 * the panels, buttons and grid positions.
 */
#include "game/devtools/DevOverlay.h"

#include "engine/core/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Dropdown.h"
#include "game/devtools/DebugScripts.h"
#include "game/devtools/ServicesTestPanel.h"
#include "game/devtools/ServiceTestTools.h"
#include "game/screens/CanvasParts.h"
#include "sdk/ads/screen/TestAdScreen.h"

namespace game {
namespace {

// Read by Place on each call, so it has to be set before the boot scene asks for the overlay;
// setting it alone builds nothing.
bool g_enabled = false;
// The overlay built earlier, if it still exists; Place builds another when this yields no object.
eng::Ref<eng::GameObject> g_overlay;

// Above every scene's own canvases and popups and the scene loader's fader; below the test ads, which cover
// everything as a real ad does (an ad opened from the test panel must be closable).
constexpr int OVERLAY_SORTING_ORDER = 32200;
// Stops the build if either order is changed so that the overlay would reach or pass the test ads.
static_assert(OVERLAY_SORTING_ORDER < sdk::ads::TestAdScreen::SORTING_ORDER);

// Gives the box a flat colour background. The image is returned so that a caller can go on to
// change its sprite or its raycast flag.
eng::Image* Panel(eng::RectTransform* rt, eng::Color color) {
  auto* image = rt->gameObject().AddComponent<eng::Image>();
  image->color = color;
  return image;
}

// The label goes on top of a blue panel, and presses are shown by scaling. No click listener is
// added here: the caller stores the button in a component's field or adds a component beside it.
eng::Button* MakeButton(const char* name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                        const std::string& label) {
  auto* rt = canvas::Box(name, parent, anchor, pos, size);
  Panel(rt, eng::Color(0.22f, 0.45f, 0.85f, 1));
  auto* button = rt->gameObject().AddComponent<eng::Button>();
  button->transition = eng::SelectableTransition::Scale;
  canvas::AddText(rt, label, 34);
  return button;
}

// A cell of a two-column grid of buttons, row `i / 2`, from the top of the page.
eng::Vec2 GridCell(std::size_t i) {
  // Even cells go left, odd ones right, and integer division gives the row. Cell 5 is in row 2 on
  // the right: (210, -90 - 220) = (210, -310). The 110 step leaves 20 units between buttons 90
  // high.
  return {i % 2 == 0 ? -210.0f : 210.0f, -90.0f - 110.0f * static_cast<float>(i / 2)};
}

// The service test panel: an ads page and an SDK page, opened and closed by the "Tests" button.
void BuildTestPanel(eng::GameObject* root) {
  auto* popup = canvas::Box("ServicesTestPanel", root, {0.5f, 0.5f}, {0, -150}, {900, 1300});
  // The popup stays hidden when Place activates the root, because its own flag remains off.
  popup->gameObject().SetActive(false);
  Panel(popup, eng::Color(0.05f, 0.07f, 0.12f, 0.9f));
  popup->gameObject().AddComponent<TestPopup>();
  auto* panel = popup->gameObject().AddComponent<ServicesTestPanel>();

  // Both pages take the same rectangle below the tab buttons, so one of them has to be inactive;
  // the SDK page starts that way.
  const auto page = [&](const char* name) {
    auto* rt = canvas::Box(name, &popup->gameObject(), {0.5f, 1}, {0, -680}, {900, 1160});
    return &rt->gameObject();
  };
  eng::GameObject* adsPage = page("AdsPage");
  eng::GameObject* sdkPage = page("SdkPage");
  sdkPage->SetActive(false);
  // Both lists hold ads first and SDK second; keep the positions matched when adding a page.
  panel->showGameObject = {adsPage, sdkPage};
  panel->showButtons = {MakeButton("ShowAds", &popup->gameObject(), {0.5f, 1}, {-210, -60}, {400, 90}, "Ads"),
                        MakeButton("ShowSdk", &popup->gameObject(), {0.5f, 1}, {210, -60}, {400, 90}, "SDK")};

  // The lambda below captures this counter by reference, so the order of the calls decides where
  // each button lands. Inserting one shifts all that follow.
  std::size_t cell = 0;
  const auto adsButton = [&](const char* name, const std::string& label) {
    return MakeButton(name, adsPage, {0.5f, 1}, GridCell(cell++), {400, 90}, label);
  };
  panel->noAdsButton = adsButton("NoAds", "No ads");
  panel->watchAdsButton = adsButton("WatchAds", "Watch video");
  panel->btnBannerShow = adsButton("BannerShow", "Banner on");
  panel->btnBannerHide = adsButton("BannerHide", "Banner off");
  panel->btnBannerSwitchNative = adsButton("BannerNative", "Native banner");
  panel->btnBannerSwitchAdaptive = adsButton("BannerAdaptive", "Adaptive banner");
  panel->btnShowInterstitial = adsButton("Interstitial", "Interstitial");
  panel->btnDeleteAllPref = adsButton("DeleteAllPref", "Delete all keys");
  // Takes the next cell like a button does: after eight buttons that is cell 8, row 4 on the left.
  auto* coins = canvas::Box("Coin", adsPage, {0.5f, 1}, GridCell(cell++), {400, 90});
  panel->textCoin = canvas::AddText(coins, "0", 44);
  // Adding one before the division moves to the first row with nothing in it. Here cell is 9, so
  // (9 + 1) / 2 gives row 5 and y = -640; with an even count, such as 8, it would give row 4,
  // which would still be free.
  const eng::Vec2 remotePos{0, GridCell(cell + 1).y};
  auto* dropdownRt = canvas::Box("RemoteKey", adsPage, {0.5f, 1}, {remotePos.x - 150, remotePos.y}, {540, 90});
  Panel(dropdownRt, eng::Color(1, 1, 1, 0.9f));
  auto* dropdown = dropdownRt->gameObject().AddComponent<eng::Dropdown>();
  eng::Text* caption = canvas::AddText(dropdownRt, "", 30);
  caption->color = eng::Color(0.1f, 0.1f, 0.1f, 1);
  // The caption is dark on a near-white box, so it is drawn without an outline.
  caption->outline.reset();
  dropdown->captionText = caption;
  panel->dropdownRemoteKey = dropdown;
  panel->btnLogRemote =
      MakeButton("LogRemote", adsPage, {0.5f, 1}, {remotePos.x + 300, remotePos.y}, {220, 90}, "Log");

  // The single-purpose SDK buttons, the test-device id and a remote value.
  cell = 0;
  // One button for each entry of the enumeration's name table, so a new entry there gets its
  // button without a change here. The counter was set back to 0 because this page has its own
  // grid.
  for (const auto& [function, name] : eng::EnumNames<BuiltInFunctionTestSdk>::Table()) {
    const std::string label(name);
    eng::Button* button = MakeButton(label.c_str(), sdkPage, {0.5f, 1}, GridCell(cell++), {400, 90}, label);
    // The component sits on the button's own object, and this value tells it which function the
    // button stands for.
    button->gameObject().AddComponent<BuiltInButtonTestSdk>()->Enum = function;
  }
  // The first free row under the generated buttons, found as on the ads page, so this row and the
  // remote value 110 below it move down as the table grows.
  const float idY = GridCell(cell + 1).y;
  auto* idRt = canvas::Box("TestDeviceId", sdkPage, {0.5f, 1}, {-110, idY}, {620, 90});
  Panel(idRt, eng::Color(1, 1, 1, 0.9f));
  auto* idField = idRt->gameObject().AddComponent<eng::InputField>();
  eng::Text* idText = canvas::AddText(idRt, "", 30);
  idText->color = eng::Color(0.1f, 0.1f, 0.1f, 1);
  idText->outline.reset();
  idField->textComponent = idText;
  auto* save = MakeButton("SaveTestDeviceId", sdkPage, {0.5f, 1}, {320, idY}, {200, 90}, "Save");
  // Lives on the field's object but needs both the field to read and the separate Save button, so
  // it is added after both exist.
  auto* setPref = idRt->gameObject().AddComponent<SetPlayerPref>();
  setPref->input = idField;
  setPref->button = save;
  auto* remote = canvas::Box("RemoteValue", sdkPage, {0.5f, 1}, {0, idY - 110}, {860, 90});
  canvas::AddText(remote, "", 30);
  remote->gameObject().AddComponent<TextRemoteConfig>();

  // Parented to the root and not to the popup, since a button inside the inactive popup could not
  // be pressed to open it. The GetComponent below relies on TestPopup having been added above.
  auto* open = MakeButton("Tests", root, {0, 1}, {130, -450}, {200, 90}, "Tests");
  open->gameObject().AddComponent<ShowTestPopupButton>()->testPopup = popup->gameObject().GetComponent<TestPopup>();
}

}  // namespace

bool DevOverlay::Enabled() { return g_enabled; }
void DevOverlay::SetEnabled(bool enabled) { g_enabled = enabled; }

// The flag is tested first, so after SetEnabled(false) this returns null even if an overlay was
// built earlier; that overlay is not removed.
eng::GameObject* DevOverlay::Place() {
  if (!g_enabled) return nullptr;
  if (eng::GameObject* existing = g_overlay.Get()) return existing;
  auto* root = eng::RectTransform::Create(OBJECT_NAME, nullptr);
  // Switched off while children and references are put in place, and on again at the end.
  root->gameObject().SetActive(false);
  auto* canvas = root->gameObject().AddComponent<eng::Canvas>();
  // Portrait layout: the positions and sizes in this file are in units of this resolution.
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = OVERLAY_SORTING_ORDER;
  root->gameObject().AddComponent<FPSDisplay>();

  // The level picker, top left: the stored level, a box to type a number in, and Play.
  auto* picker = canvas::Box("LevelPicker", &root->gameObject(), {0, 1}, {250, -330}, {440, 110});
  // The backdrop takes no pointer hits, so touches between its controls can reach what lies
  // beneath.
  Panel(picker, eng::Color(0, 0, 0, 0.55f))->raycastTarget = false;
  auto* current = canvas::Box("Level", &picker->gameObject(), {0, 0.5f}, {55, 0}, {100, 100});
  eng::Text* levelTxt = canvas::AddText(current, "", 40);
  auto* field = canvas::Box("LevelInput", &picker->gameObject(), {0.5f, 0.5f}, {-10, 0}, {160, 80});
  Panel(field, eng::Color(1, 1, 1, 0.9f));
  auto* input = field->gameObject().AddComponent<eng::InputField>();
  eng::Text* typed = canvas::AddText(field, "", 44);
  typed->color = eng::Color(0.1f, 0.1f, 0.1f, 1);
  typed->outline.reset();
  input->textComponent = typed;
  auto* play = canvas::Box("PlayLevel", &picker->gameObject(), {1, 0.5f}, {-70, 0}, {120, 80});
  // Falls back to a flat green panel when the sprite cannot be found, so the button stays visible.
  if (const eng::Sprite* s = eng::Graphics::GetSprite("ui_button_green")) Panel(play, eng::Color())->sprite = *s;
  else Panel(play, eng::Color(0.2f, 0.7f, 0.3f, 1));
  canvas::AddText(play, "Play", 40);
  auto* picks = picker->gameObject().AddComponent<UITestLevel>();
  picks->levelInput = input;
  picks->levelTxt = levelTxt;
  // The listener keeps a Ref and not the bare pointer. LoadScene's result is dropped: text that
  // names no level simply does nothing.
  eng::Ref<UITestLevel> pickerRef(picks);
  play->gameObject().AddComponent<eng::Button>()->onClick.AddListener(
      [pickerRef] { pickerRef.Call([](UITestLevel& p) { p.LoadScene(); }); });

  BuildTestPanel(&root->gameObject());
  // Shows the banner and posts the start event once the services are ready.
  root->gameObject().AddComponent<TestGameManager>();

  // Done before activation, so the overlay is already marked to outlive scene changes when its
  // components come alive.
  eng::GameObject::DontDestroyOnLoad(&root->gameObject());
  root->gameObject().SetActive(true);
  g_overlay = &root->gameObject();
  return &root->gameObject();
}

// The switch just raises the flag; the overlay appears when Place is next called.
void DevOverlay::AddOptions(eng::CommandLine& cli) {
  cli.Switch("--dev-overlay", "show the developer's overlay: frame time, level picker, service test panel",
             [] { g_enabled = true; });
}

}  // namespace game
