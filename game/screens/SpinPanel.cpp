#include "game/screens/SpinPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainAudio.h"
#include "game/screens/CanvasParts.h"
#include "game/screens/MapCanvases.h"
#include "game/screens/Settings.h"
#include "game/screens/Spin.h"
#include "game/screens/SpinPanelFit.h"
#include "game/screens/WidestText.h"

namespace game {
namespace {

using canvas::AddButton;
using canvas::AddImage;
using canvas::AddText;
using canvas::Box;

constexpr float WHEEL_SIZE = 760.0f;
constexpr float ICON_RADIUS = 240.0f;
constexpr float LED_RADIUS = 402.0f;
constexpr int LEDS = 16;
constexpr eng::Vec2 WHEEL_AT{0, 120};
// The title's line and the spin and claim buttons' middle, from the panel's middle: the top and the foot of
// what the panel shows.
constexpr float TITLE_Y = 690.0f;
constexpr float TITLE_HEIGHT = 140.0f;
constexpr float BUTTON_Y = -420.0f;
constexpr eng::Vec2 BUTTON_SIZE{440, 160};
constexpr float DEG2RAD = 3.14159265f / 180.0f;
// What each segment says under its icon, in segment order.
constexpr const char* SEGMENT_LABELS[Spin::SEGMENTS] = {"x3", "1h", "x3", "x3 all", "x3", "JACKPOT", "x3", "50"};
// What the reward panel says a reward gives, in segment order: three of a booster, an hour of unlimited lives,
// three of each of the three bubble boosters, all of that with 50 coins and the hour, 50 coins.
constexpr const char* REWARD_AMOUNTS[Spin::SEGMENTS] = {"+3", "+1h", "+3", "+3 each", "+3", "+3 each  +50  +1h", "+3", "+50"};

std::string Tr(const char* key) { return eng::Localization::Shared().GetLocalizeString(key); }

// Clockwise from the top, as the wheel's segments are laid out.
eng::Vec2 OnCircle(float radius, float degreesClockwise) {
  return {radius * std::sin(degreesClockwise * DEG2RAD), radius * std::cos(degreesClockwise * DEG2RAD)};
}

void BuildWheel(Spin& spin, eng::GameObject* panel) {
  auto* frame = Box("Wheel", panel, {0.5f, 0.5f}, WHEEL_AT, {WHEEL_SIZE + 100, WHEEL_SIZE + 100});
  for (int i = 0; i < LEDS; ++i) {
    const eng::Vec2 at = OnCircle(LED_RADIUS, 360.0f / LEDS * i);
    AddImage(Box("LedBase", &frame->gameObject(), {0.5f, 0.5f}, at, {44, 44}), "spin_led_off");
    auto* lit = Box("Led", &frame->gameObject(), {0.5f, 0.5f}, at, {52, 52});
    AddImage(lit, "spin_led_on");
    spin.objLed.push_back(&lit->gameObject());
  }
  auto* wheel = Box("ObjSpin", &frame->gameObject(), {0.5f, 0.5f}, {0, 0}, {WHEEL_SIZE, WHEEL_SIZE});
  AddImage(wheel, "spin_wheel");
  spin.objSpin = wheel;
  for (int i = 0; i < Spin::SEGMENTS; ++i) {
    auto* slot = Box("Segment", &wheel->gameObject(), {0.5f, 0.5f}, OnCircle(ICON_RADIUS, 45.0f * i), {150, 190});
    slot->gameObject().transform().SetLocalRotation(-45.0f * i);
    AddImage(Box("Icon", &slot->gameObject(), {0.5f, 0.5f}, {0, 30}, {110, 110}), spin.spriteReward[i].c_str());
    AddText(Box("Label", &slot->gameObject(), {0.5f, 0.5f}, {0, -55}, {220, 60}), SEGMENT_LABELS[i], 36);
  }
  // The pointer hangs over the top segment, tip down.
  AddImage(Box("Pointer", &frame->gameObject(), {0.5f, 0.5f}, {0, WHEEL_SIZE / 2 + 20}, {96, 128}), "spin_pointer");
}

// A stretched child of `panel` that the panel's fit scales and moves (SpinPanelFit).
eng::RectTransform* Column(eng::GameObject* panel) {
  auto* column = eng::RectTransform::Create("Column", panel);
  column->Stretch();
  return column;
}

eng::RectTransform* BuildRewardPanel(Spin& spin, eng::GameObject* panel) {
  auto* reward = eng::RectTransform::Create("PanelReward", panel);
  reward->Stretch();
  AddImage(reward, nullptr, true)->color = {0, 0, 0, 0.55f};
  eng::RectTransform* fitted = Column(&reward->gameObject());
  eng::GameObject* column = &fitted->gameObject();
  auto* big = Box("EffectRewardBig", column, {0.5f, 0.5f}, WHEEL_AT, {900, 900});
  AddImage(big, "spin_glow");
  spin.effectRewardBig = big;
  auto* small = Box("EffectRewardSmall", column, {0.5f, 0.5f}, WHEEL_AT, {620, 620});
  AddImage(small, "spin_glow");
  spin.effectRewardSmall = small;
  auto* shown = Box("ObjReward", column, {0.5f, 0.5f}, WHEEL_AT, {320, 320});
  spin.imgReward = AddImage(shown, "ui_coin");
  spin.objReward = shown;
  // The amount, on a dark band under the picture, growing with it.
  auto* band = Box("RewardAmount", &shown->gameObject(), {0.5f, 0}, {0, -70}, {720, 120});
  AddImage(band, "ui_bar_bg");
  spin.txtReward = AddText(band, "", 60);
  WidestText::Declare(spin.txtReward.Get()->gameObject(), {std::begin(REWARD_AMOUNTS), std::end(REWARD_AMOUNTS)});
  for (int i = 0; i < Spin::SEGMENTS; ++i) spin.rewardAmounts[static_cast<std::size_t>(i)] = REWARD_AMOUNTS[i];
  eng::Ref<Spin> ref(&spin);
  spin.objButtonClaim = AddButton("ObjButtonClaim", column, {0, BUTTON_Y}, BUTTON_SIZE, "ui_button_green",
                                  Tr("Claim"), [ref] {
                                    if (Spin* s = ref.Get()) s->ButtonClaim();
                                  });
  spin.objPanelReward = &reward->gameObject();
  reward->gameObject().SetActive(false);
  return fitted;
}

}  // namespace

Spin* BuildSpinPanel(eng::GameObject* buttonParent, eng::GameObject* panelParent) {
  auto* root = eng::RectTransform::Create("SpinPanel", panelParent);
  root->Stretch();
  root->gameObject().SetActive(false);
  AddImage(root, nullptr, true)->color = {0.08f, 0.1f, 0.25f, 0.85f};
  auto* spin = root->gameObject().AddComponent<Spin>();
  eng::GameObject* panel = &root->gameObject();
  // Everything but the dims stands on columns fitted between the map's top bar and the banner, the reward
  // panel's too: let down on a short canvas so the title clears the bar, and scaled down where the button would
  // then reach the banner (a tablet's with insets).
  auto* wheelColumn = Column(panel);
  eng::GameObject* column = &wheelColumn->gameObject();

  AddText(Box("Title", column, {0.5f, 0.5f}, {0, TITLE_Y}, {900, TITLE_HEIGHT}), Tr("LuckySpin"), 100);
  BuildWheel(*spin, column);
  eng::Ref<Spin> ref(spin);
  auto* button = AddButton("ObjButtonSpin", column, {0, BUTTON_Y}, BUTTON_SIZE, "ui_button_green", "", [ref] {
    if (Spin* s = ref.Get()) s->ButtonSpin();
  });
  spin->objButtonSpin = button;
  spin->txtButtonSpin = button->gameObject().GetComponentInChildren<eng::Text>(true);
  // What the button asks for a spin: the coins, or the spins a player holds, at most Settings::SPIN_MAX.
  WidestText::Declare(spin->txtButtonSpin.Get()->gameObject(),
                      {Spin::SpinText(0), Spin::SpinText(1), Spin::SpinText(Settings::SPIN_MAX)});
  eng::Ref<eng::GameObject> panelRef(panel);
  // Level with the title, held in from the screen's right edge (the panel is as wide as the screen).
  auto* close = Box("BtnClose", column, {1.0f, 0.5f}, {-90, TITLE_Y}, {110, 110});
  AddImage(close, "ui_close", true);
  auto* closeButton = close->gameObject().AddComponent<eng::Button>();
  closeButton->transition = eng::SelectableTransition::Scale;
  closeButton->onClick.AddListener([ref, panelRef] {
    Spin* s = ref.Get();
    eng::GameObject* p = panelRef.Get();
    if (!s || !p || s->Busy()) return;
    MainAudio::Play(TypeAudio::Button);
    p->SetActive(false);
  });
  eng::RectTransform* rewardColumn = BuildRewardPanel(*spin, panel);
  auto* fit = root->gameObject().AddComponent<SpinPanelFit>();
  fit->canvas = panelParent->GetComponent<eng::Canvas>();
  fit->columns = {wheelColumn, rewardColumn};
  fit->contentTop = TITLE_Y + TITLE_HEIGHT / 2;
  fit->contentBottom = BUTTON_Y - BUTTON_SIZE.y / 2;

  // Under the side menu and the free-lives heart, clear of the banner at the bottom, in the column of the side
  // menu's labelled buttons: its label, wider than the wheel, keeps a margin to the screen's right edge.
  auto* open = Box("BtnSpin", buttonParent, {1.0f, 1.0f}, {MENU_LABEL_COLUMN_X, -420}, {150, 150});
  AddImage(open, "spin_wheel", true);
  AddMenuLabel(open, Tr("LuckySpin"));
  auto* openButton = open->gameObject().AddComponent<eng::Button>();
  openButton->transition = eng::SelectableTransition::Scale;
  openButton->onClick.AddListener([panelRef] {
    if (eng::GameObject* p = panelRef.Get()) {
      MainAudio::Play(TypeAudio::Button);
      p->SetActive(true);
    }
  });
  return spin;
}

}  // namespace game
