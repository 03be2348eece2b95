#include "game/screens/MapCanvases.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorDefinition.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "game/screens/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/scene/SkeletonGraphic.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/SoundSettingMap.h"
#include "game/grid/GameDefine.h"
#include "game/screens/CanvasParts.h"
#include "game/screens/LeftButton.h"
#include "game/screens/LiveBonusCtr.h"
#include "game/screens/LiveDisplay.h"
#include "game/screens/LiveHandler.h"
#include "game/screens/LocalizationManager.h"
#include "game/screens/MapHandle.h"
#include "game/screens/WidestText.h"

namespace game {
namespace {

using canvas::AddButton;
using canvas::AddImage;
using canvas::AddText;
using canvas::Box;

constexpr const char* MODULE = "MapCanvases";
constexpr float POPUP_SHOWN_Y = -20.0f;
constexpr float POPUP_BELOW_Y = -1000.0f;
constexpr float POPUP_ABOVE_Y = 1100.0f;
// The map's top bar below the safe area's top edge, and how far its backing reaches above it (into a notch).
constexpr float TOP_BAR_REACH = 240.0f;
constexpr float TOP_BAR_SIDE = 10.0f;
constexpr eng::Vec2 LIVES_PILL{360, 110};
// Hearts of the refill effect: one per life that can be missing.
constexpr int REFILL_HEARTS = 5;
// The side menu's button, and the free-lives heart under it, from the safe area's top right corner.
constexpr float SIDE_MENU_X = -90.0f;
// A side-menu label's plate: it overlaps the bottom of its button a little, so the two read as one.
constexpr float MENU_LABEL_HEIGHT = 52.0f;
constexpr float MENU_LABEL_OVERLAP = 4.0f;
constexpr int MENU_LABEL_FONT = 30;
// The least room a label's line keeps to its plate's ends.
constexpr float MENU_LABEL_PAD = 14.0f;
// The plate's 9-slice borders in pixels of "ui_bar_bg" (a 256x48 pill with a 19 px corner radius).
constexpr eng::SliceBorder MENU_LABEL_BORDER{24, 22, 24, 22};

std::string Tr(const char* key) { return LocalizationManager::GetLocalizeString(key); }

// The widest texts the lives counter's time shows: the longest unlimited lives it counts down (days are
// dropped), the longest wait for the next life, and that the lives are full.
std::vector<std::string> WidestTimes() {
  constexpr std::int64_t SECOND = eng::DateTime::TICKS_PER_SECOND, MINUTE = eng::DateTime::TICKS_PER_MINUTE;
  return {LiveHandler::HoursMinutesSecondsText(24 * 60 * MINUTE - SECOND),
          LiveHandler::MinutesSecondsText(60 * MINUTE - SECOND), "FULL", Tr("Full")};
}

std::shared_ptr<const eng::SkeletonData> LoadSkeleton(const std::string& path) {
  const std::optional<std::string> text = eng::Resources::LoadText(path);
  if (!text) {
    eng::Log::Error(MODULE, "skeleton missing: " + path);
    return nullptr;
  }
  return eng::SkeletonData::FromJsonText(*text, path);
}

eng::Text* PopupTitle(eng::RectTransform* popup, const std::string& text) {
  auto* rt = Box("Title", &popup->gameObject(), {0.5f, 1}, {0, -110}, {760, 130});
  eng::Text* title = AddText(rt, text, 84);
  // Dark on the light card.
  title->color = {0.55f, 0.27f, 0.08f, 1};
  title->outline = eng::Color(1, 1, 1, 0.6f);
  return title;
}

eng::Text* BodyText(eng::RectTransform* popup, const std::string& text, eng::Vec2 at, eng::Vec2 size, int fontSize) {
  eng::Text* body = AddText(Box("Body", &popup->gameObject(), {0.5f, 0.5f}, at, size), text, fontSize);
  body->color = {0.35f, 0.2f, 0.08f, 1};
  body->outline = eng::Color(1, 1, 1, 0.4f);
  body->wrap = true;
  return body;
}

eng::RectTransform* Card(const char* name, eng::GameObject* parent, eng::Vec2 size) {
  auto* popup = Box(name, parent, {0.5f, 0.5f}, {0, POPUP_SHOWN_Y}, size);
  AddImage(popup, "ui_panel", true)->type = eng::ImageType::Sliced;
  return popup;
}

void CloseButton(eng::RectTransform* popup, std::function<void()> onClick) {
  AddButton(Box("Close", &popup->gameObject(), {1, 1}, {-60, -60}, {110, 110}), "ui_close", std::move(onClick));
}

// The shared slide of the map's popups: in from below with a back-out ease, out above with a back-in ease.
void Slide(eng::RectTransform* popup, bool show, float seconds) {
  eng::GameObject* obj = &popup->gameObject();
  eng::Tween::KillTarget(obj);
  if (show) {
    obj->SetActive(true);
    popup->anchoredPosition = {0, POPUP_BELOW_Y};
  }
  eng::Ref<eng::RectTransform> ref(popup);
  eng::Tween::To(
      obj, [ref] { return ref.Get() ? ref.Get()->anchoredPosition : eng::Vec2{}; },
      [ref](eng::Vec2 v) { ref.Call([v](eng::RectTransform& r) { r.anchoredPosition = v; }); },
      eng::Vec2{0, show ? POPUP_SHOWN_Y : POPUP_ABOVE_Y}, seconds)
      .SetEase(show ? eng::Ease::OutBack : eng::Ease::InBack)
      .OnComplete([ref, show] {
        if (!show) ref.Call([](eng::RectTransform& r) { r.gameObject().SetActive(false); });
      });
}

// One trigger of a popup animator: entering its state slides `popup` in or out (then runs `onEnter`).
struct PopupMove {
  std::string trigger;
  eng::RectTransform* popup;
  bool show;
  std::function<void()> onEnter;
};

// An animator whose states are "Idle" and one per trigger, each entered from any state by its trigger.
eng::Animator* AddPopupAnimator(eng::GameObject* host, std::vector<PopupMove> moves, float showSeconds,
                                float hideSeconds) {
  auto def = std::make_shared<eng::AnimatorDefinition>();
  def->states.push_back({"Idle", {"idle", 1, true}, 1});
  def->defaultState = "Idle";
  for (const PopupMove& m : moves) {
    def->states.push_back({m.trigger, {m.trigger, m.show ? showSeconds : hideSeconds, false}, 1});
    eng::AnimatorTransition t;
    t.fromAnyState = true;
    t.to = m.trigger;
    t.trigger = m.trigger;
    def->transitions.push_back(t);
    def->parameters.push_back({m.trigger, eng::AnimatorParameter::Kind::Trigger, false});
  }
  auto* animator = host->AddComponent<eng::Animator>(def);
  struct Entry {
    std::string trigger;
    eng::Ref<eng::RectTransform> popup;
    bool show;
    std::function<void()> onEnter;
  };
  std::vector<Entry> entries;
  for (PopupMove& m : moves) entries.push_back({m.trigger, m.popup, m.show, std::move(m.onEnter)});
  animator->AddStateEnterListener([entries, showSeconds, hideSeconds](const std::string& state) {
    for (const Entry& e : entries) {
      if (e.trigger != state) continue;
      if (e.onEnter) e.onEnter();
      if (eng::RectTransform* popup = e.popup.Get()) Slide(popup, e.show, e.show ? showSeconds : hideSeconds);
    }
  });
  return animator;
}

eng::GameObject* BuildLiveBonusEffect(const eng::TemplateArgs& args) {
  auto* root = eng::GameObject::Create("LiveBonusEffect", args.parent);
  root->SetActive(false);
  root->transform().SetPosition(args.position);
  auto* glow = eng::GameObject::Create("Glow", root);
  auto* glowSprite = glow->AddComponent<eng::SpriteRenderer>("particle_soft", "Overlay", 0);
  glowSprite->color = {1, 0.8f, 0.85f, 0.8f};
  glow->transform().SetLocalScale({3, 3, 1});
  auto* ctr = root->AddComponent<LiveBonusCtr>();
  ctr->glow = glow;
  for (int i = 0; i < REFILL_HEARTS; ++i) {
    auto* heart = eng::GameObject::Create("Heart", root);
    const float x = (static_cast<float>(i) - (REFILL_HEARTS - 1) / 2.0f) * 1.1f;
    heart->transform().SetLocalPosition({x, 0, 0});
    auto* sprite = heart->AddComponent<eng::SpriteRenderer>("ui_heart", "Overlay", 1);
    heart->transform().SetLocalScale({1.2f, 1.2f, 1});
    heart->SetActive(false);
    ctr->liveObjs.emplace_back(heart);
    ctr->liveImages.emplace_back(sprite);
  }
  root->SetActive(true);
  return root;
}

void BuildChest(MapHandle* map, eng::RectTransform* popup) {
  eng::Ref<MapHandle> ref(map);
  // Well inside the card's left edge, with room for the lid to rise as it opens; the chest's lid reaches out of
  // its box, and its lower right corner stands clear above Play's upper left one.
  const eng::Vec2 at{-250, -60};
  auto* cat = Box("Cat", &popup->gameObject(), {0.5f, 0.5f}, at, {170, 170});
  AddImage(cat, "creature_orange");
  map->catObj = &cat->gameObject();

  auto* chest = Box("Chest", &popup->gameObject(), {0.5f, 0.5f}, at + eng::Vec2{0, -40}, {170, 170});
  auto* skeleton = chest->gameObject().AddComponent<eng::SkeletonAnimation>(LoadSkeleton("Map/chest"));
  chest->gameObject().AddComponent<eng::SkeletonGraphic>()->canvasUnitsPerUnit = 130;
  map->chestObj = &chest->gameObject();
  map->chestAnim = skeleton;
  auto* press = Box("ChestButton", &popup->gameObject(), {0.5f, 0.5f}, at, {190, 190});
  AddButton(press, nullptr, [ref] { ref.Call([](MapHandle& m) { m.OpenChest(); }); })->transition =
      eng::SelectableTransition::None;
  press->gameObject().GetComponent<eng::Image>()->color = {1, 1, 1, 0};
  map->chestButton = &press->gameObject();
  auto* ad = Box("AdsIcon", &popup->gameObject(), {0.5f, 0.5f}, at + eng::Vec2{95, 55}, {90, 60});
  AddImage(ad, "ui_button_blue");
  AddText(ad, "AD", 36);
  map->adsIcon = &ad->gameObject();

  // [0] the BonusSwap gift, [1] the BonusMove one; they rise out of the chest.
  auto* swap = Box("GiftSwap", &popup->gameObject(), {0.5f, 0.5f}, at + eng::Vec2{0, 40}, {120, 120});
  AddImage(swap, "swap_circle");
  AddText(swap, "x3", 44);
  auto* moves = Box("GiftMoves", &popup->gameObject(), {0.5f, 0.5f}, at + eng::Vec2{0, 40}, {120, 120});
  AddImage(moves, "step_bubble");
  AddText(moves, "+3", 48);
  for (eng::RectTransform* gift : {swap, moves}) {
    gift->gameObject().SetActive(false);
    map->chestGifts.emplace_back(&gift->gameObject());
  }
}

void BuildLevelPopup(MapHandle* map, eng::GameObject* parent) {
  auto* popup = Card("PopupSelectLevel", parent, {900, 900});
  map->popupSelectLevel = popup;
  map->txtTileLevel = PopupTitle(popup, "");
  WidestText::Declare(map->txtTileLevel.Get()->gameObject(), {WidestText::LevelTitle(Tr("Level"))});
  eng::Ref<MapHandle> ref(map);
  for (int s = 0; s < 3; ++s) {
    auto* back = Box("StarEmpty", &popup->gameObject(), {0.5f, 0.5f},
                     {static_cast<float>(s - 1) * 200, 120 + (s == 1 ? 40.f : 0)}, {180, 180});
    AddImage(back, "ui_star_empty");
    auto* star = Box("Star", &back->gameObject(), {0.5f, 0.5f}, {0, 0}, {180, 180});
    AddImage(star, "ui_star_full");
    (s == 0 ? map->star_1 : s == 1 ? map->star_2 : map->star_3) = &star->gameObject();
  }
  BuildChest(map, popup);
  auto* play = Box("Play", &popup->gameObject(), {0.5f, 0}, {0, 170}, {480, 180});
  AddButton(play, "ui_button_green", [ref] { ref.Call([](MapHandle& m) { m.ButtonPlay(); }); });
  AddText(play, Tr("Play"), 80);
  CloseButton(popup, [ref] { ref.Call([](MapHandle& m) { m.HidePopupSelectLevel(); }); });
  map->fingerPos = {{-130, -90}, {120, -360}};
  auto* finger = Box("TutFinger", &popup->gameObject(), {0.5f, 0.5f}, map->fingerPos[1], {140, 140});
  AddImage(finger, "ui_finger");
  finger->gameObject().SetActive(false);
  map->tutFinger = finger;
  popup->gameObject().SetActive(false);
}

void BuildMoreLivesPopup(MapHandle* map, eng::GameObject* parent) {
  auto* popup = Card("PopupMoreLives", parent, {900, 900});
  map->popupMoreLives = popup;
  PopupTitle(popup, Tr("MoreLives"));
  auto* heart = Box("Heart", &popup->gameObject(), {0.5f, 0.5f}, {0, 170}, {200, 200});
  AddImage(heart, "ui_heart");
  map->currentLiveNum = AddText(heart, "", 90);
  WidestText::Declare(map->currentLiveNum.Get()->gameObject(), {std::to_string(Settings::MAX_LIVES)});
  // Between the heart and the refill button, clear of both.
  map->currentTimeleft = BodyText(popup, "", {0, 22}, {600, 76}, 56);
  WidestText::Declare(map->currentTimeleft.Get()->gameObject(), WidestTimes());
  eng::Ref<MapHandle> ref(map);
  auto* refill = Box("Refill", &popup->gameObject(), {0.5f, 0}, {0, 330}, {520, 160});
  AddButton(refill, "ui_button_green", [ref] { ref.Call([](MapHandle& m) { m.ButtonBuyRefill(); }); });
  AddImage(Box("Coin", &refill->gameObject(), {0, 0.5f}, {90, 0}, {90, 90}), "ui_coin");
  AddText(Box("Price", &refill->gameObject(), {0.5f, 0.5f}, {40, 0}, {340, 150}),
          std::to_string(GameDefine::refill_lives_price_value), 72);
  auto* watch = Box("WatchVideo", &popup->gameObject(), {0.5f, 0}, {0, 150}, {720, 150});
  map->moreliveBtn = AddButton(watch, "ui_button_blue", [ref] { ref.Call([](MapHandle& m) { m.WatchVideo(); }); });
  map->moreLivetxt = AddText(watch, "", 40);
  map->moreLivetxt.Get()->wrap = true;
  CloseButton(popup, [ref] { ref.Call([](MapHandle& m) { m.ExitPopupMoreLive(); }); });
  popup->gameObject().SetActive(false);
}

// The settings popup of the side menu: sound and music switches, the privacy policy, quitting.
eng::RectTransform* BuildSettingsPopup(MapHandle* map, eng::GameObject* parent) {
  auto* popup = Card("PopupSettings", parent, {820, 900});
  map->popupSettings = popup;
  PopupTitle(popup, Tr("Settings"));
  auto* sound = popup->gameObject().AddComponent<SoundSettingMap>();
  eng::Ref<SoundSettingMap> soundRef(sound);
  const auto toggle = [&](const char* name, float x, const char* label, void (SoundSettingMap::*flip)(bool)) {
    auto* rt = Box(name, &popup->gameObject(), {0.5f, 0.5f}, {x, 110}, {180, 180});
    eng::Button* button = AddButton(rt, "ui_sound_on", [soundRef, flip] {
      soundRef.Call([flip](SoundSettingMap& s) { (s.*flip)(true); });
    });
    BodyText(popup, Tr(label), {x, -20}, {260, 70}, 48);
    return button->gameObject().GetComponent<eng::Image>();
  };
  sound->soundImage = toggle("Sound", -150, "Sound", &SoundSettingMap::ToggleSound);
  sound->musicImage = toggle("Music", 150, "Music", &SoundSettingMap::ToggleMusic);
  auto* policy = Box("Policy", &popup->gameObject(), {0.5f, 0}, {0, 300}, {560, 130});
  AddButton(policy, "ui_button_blue", [soundRef] { soundRef.Call([](SoundSettingMap& s) { s.OpenPolicyWeb(); }); });
  AddText(policy, Tr("Policy"), 52);
  auto* quit = Box("Quit", &popup->gameObject(), {0.5f, 0}, {0, 140}, {560, 130});
  AddButton(quit, "ui_button_red", [] {
    if (LeftButton* menu = LeftButton::leftButton) menu->ButtonMainMenu();
  });
  AddText(quit, Tr("Quit"), 56);
  CloseButton(popup, [] {
    if (LeftButton* menu = LeftButton::leftButton) menu->HideSetting();
  });
  popup->gameObject().SetActive(false);
  return popup;
}

void BuildPolicyPopup(MapHandle* map, eng::GameObject* parent) {
  auto* popup = Card("PopupPolicy", parent, {900, 1100});
  map->popupPolicy = popup;
  PopupTitle(popup, Tr("Policy"));
  BodyText(popup, Tr("PolicyText"), {0, -40}, {760, 760}, 40);
  eng::Ref<MapHandle> ref(map);
  CloseButton(popup, [ref] { ref.Call([](MapHandle& m) { m.ClosePolicyPopup(); }); });
  popup->gameObject().SetActive(false);
}

}  // namespace

eng::Text* AddMenuLabel(eng::RectTransform* button, const std::string& text) {
  auto* plate = Box("Label", &button->gameObject(), {0.5f, 0.0f}, {0, MENU_LABEL_OVERLAP - MENU_LABEL_HEIGHT / 2},
                    {MENU_LABEL_WIDTH, MENU_LABEL_HEIGHT});
  eng::Image* backing = AddImage(plate, "ui_bar_bg");
  backing->type = eng::ImageType::Sliced;
  backing->border = MENU_LABEL_BORDER;
  eng::Text* label = AddText(plate, text, MENU_LABEL_FONT);
  // A longer name (another language's) takes a smaller font, not a wider plate that would run off the screen.
  canvas::FitOnOneLine(*label, MENU_LABEL_FONT, MENU_LABEL_WIDTH - 2 * MENU_LABEL_PAD);
  return label;
}

void RegisterMapEffectTemplates() { eng::Templates::Register("Map/LiveBonusEffect", BuildLiveBonusEffect); }

void BuildMapMarker(MapHandle* map, eng::GameObject* content) {
  // It stands beside its button, clear of the path's next button.
  auto* marker = Box("Maker", content, {0.5f, 0.5f}, {0, 0}, {100, 100});
  marker->gameObject().AddComponent<eng::SkeletonAnimation>(LoadSkeleton("Map/marker"));
  marker->gameObject().AddComponent<eng::SkeletonGraphic>()->canvasUnitsPerUnit = 100;
  map->maker = marker;
}

LeftButton* BuildMapTopBar(MapHandle* map, eng::GameObject* safeArea) {
  eng::Ref<MapHandle> ref(map);
  // The bar's backing, under its buttons: the level buttons scroll under it, and it reaches up through a notch
  // to the screen's top. It takes presses, so a press on the bar never reaches a level hidden under it.
  auto* bar = eng::RectTransform::Create("TopBar", safeArea);
  bar->anchorMin = {0, 1};
  bar->anchorMax = {1, 1};
  bar->pivot = {0.5f, 0};
  bar->anchoredPosition = {0, -MAP_TOP_BAR_HEIGHT};
  // A little wider than the screen: only its lower rim and corners show.
  bar->sizeDelta = {2 * TOP_BAR_SIDE, MAP_TOP_BAR_HEIGHT + TOP_BAR_REACH};
  eng::Image* backing = AddImage(bar, "ui_top_bar", true);
  backing->type = eng::ImageType::Sliced;
  backing->border = {48, 48, 48, 48};
  map->topBar = bar;
  // The lives counter: a press offers more lives.
  // The pill: the heart over its left end, the time between the heart and the "+" on its right end, on one line
  // wide enough for "23:59:59" as it is drawn at the font's pixel size on every screen.
  auto* lives = Box("Lives", safeArea, {0, 1}, {LIVES_PILL.x / 2 + 30, -90}, LIVES_PILL);
  lives->gameObject().SetActive(false);
  AddButton(lives, "ui_bar_bg", [ref] { ref.Call([](MapHandle& m) { m.AddLive(); }); });
  auto* heart = Box("Heart", &lives->gameObject(), {0, 0.5f}, {40, 0}, {130, 130});
  AddImage(heart, "ui_heart");
  auto* counter = lives->gameObject().AddComponent<LiveDisplay>();
  counter->heartLimit = &heart->gameObject();
  counter->liveText = AddText(heart, "", 60);
  WidestText::Declare(counter->liveText.Get()->gameObject(), {std::to_string(Settings::MAX_LIVES)});
  // From the heart's right edge (105) to the "+"'s left edge (pill width - 35), less a small gap each side.
  constexpr float TIME_LEFT = 105 + 8, TIME_RIGHT = LIVES_PILL.x - 35 - 8;
  auto* time = Box("Time", &lives->gameObject(), {0, 0.5f}, {(TIME_LEFT + TIME_RIGHT) / 2, 0},
                   {TIME_RIGHT - TIME_LEFT, 90});
  counter->timeLeftText = AddText(time, "", 40);
  counter->timeLeftText.Get()->wrap = false;
  WidestText::Declare(counter->timeLeftText.Get()->gameObject(), WidestTimes());
  auto* plus = Box("Add", &lives->gameObject(), {1, 0.5f}, {0, 0}, {70, 70});
  AddImage(plus, "ui_button_green");
  AddText(plus, "+", 56);
  counter->addLiveIcon = &plus->gameObject();
  counter->moreLivesPopupOpen = [ref] {
    const MapHandle* m = ref.Get();
    return m && m->showPopup == MapHandle::PopupShow::popupLive;
  };
  map->liveDisplay = counter;
  lives->gameObject().SetActive(true);

  // The coins: a press shows the coin popup, which tells how many there are.
  auto* coins = Box("Coins", safeArea, {0.5f, 1}, {60, -90}, {120, 120});
  AddButton(coins, "ui_coin", [ref] { ref.Call([](MapHandle& m) { m.AddCoin(); }); });
  // Its "+" sits on the bar, clear of the bar's lower edge and of the level numbers that scroll beneath it.
  auto* more = Box("Add", &coins->gameObject(), {1, 0}, {-10, 28}, {60, 60});
  AddImage(more, "ui_button_green");
  AddText(more, "+", 40);

  // The side menu: settings, the free-lives popup below it, and further down, below the lucky-spin button (whose
  // label ends 521 units from the top) in its column, the unlock-stage button: a padlock on a round blue button
  // with its name under it, unlike the path's padlocks of locked levels that may scroll past on its row.
  auto* menu = Box("SideMenu", safeArea, {1, 1}, {SIDE_MENU_X, -90}, {130, 130});
  menu->gameObject().SetActive(false);
  auto* left = menu->gameObject().AddComponent<LeftButton>();
  eng::Ref<LeftButton> leftRef(left);
  AddButton(menu, "ui_button_blue", [leftRef] { leftRef.Call([](LeftButton& b) { b.ButtonSetting(); }); });
  AddText(menu, "=", 80);
  auto* free = Box("FreeLives", &menu->gameObject(), {0.5f, 0}, {0, -90}, {120, 120});
  AddButton(free, "ui_heart", [ref] { ref.Call([](MapHandle& m) { m.FreeLive(); }); });
  AddText(free, "?", 56);
  auto* unlock = Box("UnlockStage", &free->gameObject(), {0.5f, 0}, {MENU_LABEL_COLUMN_X - SIDE_MENU_X, -325}, {120, 120});
  AddButton(unlock, "ui_menu_unlock", [ref] { ref.Call([](MapHandle& m) { m.ShowUnlockStage(); }); });
  AddMenuLabel(unlock, Tr("UnlockStageButton"));
  return left;
}

void BuildMapPopups(MapHandle* map, LeftButton* menu, eng::GameObject* popups, eng::GameObject* animatorHost) {
  BuildLevelPopup(map, popups);
  BuildMoreLivesPopup(map, popups);
  // The lives counter (built with the top bar, before the popups) keeps the more-lives popup's texts.
  if (LiveDisplay* counter = map->liveDisplay.Get()) {
    counter->popupLiveText = map->currentLiveNum;
    counter->popupTimeLeftText = map->currentTimeleft;
  }
  eng::RectTransform* settings = BuildSettingsPopup(map, popups);
  BuildPolicyPopup(map, popups);
  eng::Ref<MapHandle> ref(map);

  auto* coins = Card("PopupCoins", popups, {820, 760});
  PopupTitle(coins, Tr("Coins"));
  AddImage(Box("Coin", &coins->gameObject(), {0.5f, 0.5f}, {-250, 70}, {170, 170}), "ui_coin");
  // Dark ink on the light card, on one line from the coin to the card's rim: wide enough for the most a player
  // can hold (Settings::MAX_COUNT, ten digits).
  eng::Text* coinCount = canvas::AddPanelText(Box("Count", &coins->gameObject(), {0.5f, 0.5f}, {105, 70}, {510, 150}), "", 72);
  coinCount->wrap = false;
  WidestText::Declare(coinCount->gameObject(), {std::to_string(Settings::MAX_COUNT)});
  eng::Ref<eng::Text> coinCountRef(coinCount);
  BodyText(coins, Tr("CoinsText"), {0, -170}, {700, 200}, 44);
  CloseButton(coins, [ref] { ref.Call([](MapHandle& m) { m.ExitPopupCoin(); }); });
  coins->gameObject().SetActive(false);

  auto* freeLives = Card("PopupFreeLives", popups, {820, 760});
  PopupTitle(freeLives, Tr("FreeLives"));
  AddImage(Box("Heart", &freeLives->gameObject(), {0.5f, 0.5f}, {0, 80}, {200, 200}), "ui_heart");
  BodyText(freeLives, Tr("FreeLivesText"), {0, -170}, {700, 220}, 44);
  CloseButton(freeLives, [ref] { ref.Call([](MapHandle& m) { m.ExitPopupFreeLive(); }); });
  freeLives->gameObject().SetActive(false);

  auto* unlock = Card("PopupUnlockStage", popups, {820, 760});
  PopupTitle(unlock, Tr("UnlockStage"));
  AddImage(Box("Lock", &unlock->gameObject(), {0.5f, 0.5f}, {0, 80}, {180, 180}), "ui_lock");
  BodyText(unlock, Tr("UnlockStageText"), {0, -170}, {700, 220}, 44);
  CloseButton(unlock, [ref] { ref.Call([](MapHandle& m) { m.ButtonCloseUnlockStage(); }); });
  unlock->gameObject().SetActive(false);

  const float show = map->timeShowPopup, hide = MapHandle::ANIMATED_HIDE_SECONDS;
  const auto showCoins = [coinCountRef] {
    coinCountRef.Call([](eng::Text& t) { t.text = std::to_string(Settings::GetCoins()); });
  };
  map->anim = AddPopupAnimator(animatorHost,
                               {{"showpopupbuygoldlevel", coins, true, showCoins},
                                {"hidepopupbuygoldlevel", coins, false, nullptr},
                                {"showpopupfreelive", freeLives, true, nullptr},
                                {"hidefreelivelevel", freeLives, false, nullptr},
                                {"showunlockstage", unlock, true, nullptr},
                                {"hideunlockstage", unlock, false, nullptr}},
                               show, hide);

  // The side menu's settings panel answers its own animator.
  if (menu) {
    menu->panelPopup = &settings->gameObject();
    menu->animPopup = AddPopupAnimator(&menu->gameObject(),
                                       {{"showsetting", settings, true, nullptr}, {"hidesetting", settings, false, nullptr}},
                                       show, LeftButton::HIDE_SECONDS);
    menu->gameObject().SetActive(true);
  }
}

}  // namespace game
