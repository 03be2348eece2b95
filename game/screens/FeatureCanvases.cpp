#include "game/screens/FeatureCanvases.h"

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Body2D.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SkeletonGraphic.h"
#include "engine/scene/SpriteMask.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/grid/GameDefine.h"
#include "game/play/Booster.h"
#include "game/play/BoosterBannerFit.h"
#include "game/play/CharacterCtr.h"
#include "game/play/FeatureTemplates.h"
#include "game/play/Gun.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/SubCharCtr.h"
#include "game/play/TutorialManager.h"
#include "game/play/UIPopupTutorial.h"
#include "game/screens/CanvasParts.h"
#include "game/screens/HudLayout.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/screens/WidestText.h"

namespace game {
namespace {

using canvas::AddPanelText;
using canvas::AddText;
using canvas::Box;

// One row in the lower left corner, left of the next bubble and below the launcher's height (canvas y 124 on the
// reference screen), so that no aim, which starts above that height, lands on a booster.
constexpr float ENTRY = 84.0f;
constexpr float ENTRY_STEP = 88.0f;
constexpr eng::Vec2 FIRST_ENTRY{52.0f, 60.0f};
// The right end of a count's badge, from its icon's right edge.
constexpr float BADGE_RIGHT = 17.0f;
static_assert(Booster::NUMBER_BADGE_WIDEST <= ENTRY_STEP, "a widest count badge would reach the next entry's");
// The free bar, in the sidekick's frame of the world: above its head.
constexpr eng::Vec3 BAR_POS{8.6f, -2.95f, 0};
constexpr float BAR_FILL_CENTRE = -0.12f;
constexpr eng::Vec2 BAR_FILL_SIZE{1.48f, 0.27f};
constexpr eng::Vec2 TRIGGER_SIZE{1.6f, 2.2f};
constexpr eng::Vec2 TRIGGER_OFFSET{0.0f, 1.1f};

eng::Image* AddImage(eng::RectTransform* rt, const std::string& sprite, bool raycast = false) {
  auto* image = rt->gameObject().AddComponent<eng::Image>();
  if (sprite.empty()) return image;
  if (const eng::Sprite* s = eng::Graphics::GetSprite(sprite)) image->sprite = *s;
  image->raycastTarget = raycast;
  return image;
}

// The safe panel of the popup canvas, beside the dimming panel (which covers the whole canvas).
eng::GameObject* PopupLayer(const PopupController& popups) {
  const eng::GameObject* dim = popups.panelPopup.Get();
  eng::GameObject* canvas = dim ? dim->transform().Parent() : nullptr;
  if (!canvas) return nullptr;
  for (eng::GameObject* child : canvas->transform().Children())
    if (child->Name() == "SafeArea") return child;
  return canvas;
}

}  // namespace

void BuildBoosterBar(eng::GameObject& hudSafeArea, Bunllet* bullet) {
  auto* column = eng::RectTransform::Create("Booster", &hudSafeArea);
  column->Stretch();
  column->gameObject().SetActive(false);
  auto* booster = column->gameObject().AddComponent<Booster>();
  booster->bunllet = bullet;
  booster->bgNumberBoost = {"ui_count_bg", "ui_count_add"};
  struct Row {
    Booster::BoosterType type;
    const char* icon;
  };
  // In the order they unlock, from the corner.
  const Row rows[] = {{Booster::BoosterType::Rainbow, "ui_booster_rainbow"},
                      {Booster::BoosterType::Hawk_Eye, "ui_booster_hawk_eye"},
                      {Booster::BoosterType::Fireball, "ui_booster_fireball"},
                      {Booster::BoosterType::Crusher, "ui_booster_crusher"}};
  int index = 0;
  for (const Row& row : rows) {
    const std::string name(Booster::KeyOf(row.type));
    const eng::Vec2 at{FIRST_ENTRY.x + ENTRY_STEP * static_cast<float>(index), FIRST_ENTRY.y};
    ++index;
    auto* entry = Box(name.c_str(), &column->gameObject(), {0.0f, 0.0f}, at, {ENTRY, ENTRY});
    auto* face = AddImage(entry, "ui_level_node", true);
    face->color = eng::Color(1, 1, 1, 0.9f);
    auto* button = entry->gameObject().AddComponent<eng::Button>();
    button->transition = eng::SelectableTransition::Scale;

    auto* open = Box("Open", &entry->gameObject(), {0.5f, 0.5f}, {0, 0}, {ENTRY * 0.86f, ENTRY * 0.86f});
    AddImage(open, row.icon);
    // The count's badge stands on the icon's upper right corner; a longer count widens it leftwards, over its
    // own icon and never onto the next entry.
    auto* bg = Box("BgNumber", &open->gameObject(), {1.0f, 1.0f}, {BADGE_RIGHT, -4},
                   {Booster::NUMBER_BADGE_ROUND, Booster::NUMBER_BADGE});
    bg->pivot = {1.0f, 0.5f};
    auto* bgImage = AddImage(bg, "ui_count_bg");
    bgImage->type = eng::ImageType::Sliced;
    bgImage->border = {Booster::NUMBER_BADGE_CAP, 0, Booster::NUMBER_BADGE_CAP, 0};
    auto* number = AddText(bg, "0", Booster::NUMBER_FONT);
    // Counts up to five digits are read in the badge at full size as it widens to the pill's widest; larger ones,
    // up to the most a player can hold, are written smaller to stay in it (Booster::ShowNumber).
    WidestText::Declare(number->gameObject(), {"99999", std::to_string(Settings::MAX_COUNT)});
    WidestText::On(number->gameObject()).growsTo = Booster::NUMBER_BADGE_WIDEST;
    open->gameObject().SetActive(false);

    auto* lock = Box("Lock", &entry->gameObject(), {0.5f, 0.5f}, {0, 0}, {ENTRY * 0.6f, ENTRY * 0.6f});
    AddImage(lock, "ui_lock");

    Booster::Boosterinfor info;
    info.name = name;
    info.type = row.type;
    info.obj = button;
    info.objOpend = &open->gameObject();
    info.objLock = &lock->gameObject();
    info.number = number;
    info.bgNumber = bgImage;
    booster->infor.push_back(info);
  }
  // The row rises above the banner with the rest of the play field.
  auto* fit = column->gameObject().AddComponent<BoosterBannerFit>();
  fit->panel = column;
  if (eng::GameObject* root = hudSafeArea.transform().Parent()) fit->canvas = root->GetComponent<eng::Canvas>();
  column->gameObject().SetActive(true);
}

void BuildFreeBoosterBar(InGameBoosterAds& bar, SubCharCtr* sidekick) {
  auto* mana = eng::GameObject::Create("BoosterMana");
  mana->transform().SetPosition(BAR_POS);
  mana->AddComponent<eng::SpriteRenderer>("free_bar_bg", "Default", 6);
  auto* mask = eng::GameObject::Create("RefillBoostMask", mana);
  mask->transform().SetLocalPosition({bar.emptyPos, 0, 0});
  mask->AddComponent<eng::SpriteMask>()->size = BAR_FILL_SIZE;
  auto* fill = eng::GameObject::Create("Fill", mana);
  fill->transform().SetLocalPosition({BAR_FILL_CENTRE, 0, 0});
  auto* fillRender = fill->AddComponent<eng::SpriteRenderer>("free_bar_fill", "Default", 7);
  fillRender->mask = mask->GetComponent<eng::SpriteMask>();
  bar.boosterMana = mana;
  bar.refillBoostMask = mask;
  if (sidekick == nullptr) return;
  // The launcher finds the tap on the sidekick by the layer of the object under the pointer.
  auto* trigger = eng::GameObject::Create(std::string(GameDefine::BOOSTER_TRIGGER), &sidekick->gameObject());
  trigger->SetLayer(eng::Layers::NameToLayer(GameDefine::BOOSTER_TRIGGER));
  trigger->transform().SetLocalPosition({TRIGGER_OFFSET.x, TRIGGER_OFFSET.y, 0});
  eng::BodyDef def;
  def.type = eng::BodyType::Kinematic;
  eng::ShapeDef shape = eng::ShapeDef::Box(TRIGGER_SIZE);
  shape.isTrigger = true;
  trigger->AddComponent<eng::Body2D>(def, std::vector<eng::ShapeDef>{shape});
}

void BuildTutorials(PopupController& popups) {
  auto* managerObj = eng::GameObject::Create("TutorialManager");
  managerObj->SetActive(false);
  auto* manager = managerObj->AddComponent<TutorialManager>();

  // The cover: its own canvas under the popups, above the HUD; it takes no presses.
  auto* coverRoot = eng::RectTransform::Create("TutorialCanvas", nullptr);
  auto* coverCanvas = coverRoot->gameObject().AddComponent<eng::Canvas>();
  coverCanvas->referenceResolution = {HudLayout::CANVAS_WIDTH, HudLayout::CANVAS_HEIGHT};
  coverCanvas->sortingOrder = FeatureTemplates::COVER_ORDER;
  auto* cover = eng::RectTransform::Create("TutorialMasking", &coverRoot->gameObject());
  cover->Stretch();
  auto* hole = cover->gameObject().AddComponent<eng::HoleMask>();
  hole->raycastTarget = false;
  cover->gameObject().SetActive(false);
  manager->tutorialMasking = &cover->gameObject();
  manager->highlightMask = hole;

  // The popup, on the popup canvas beside the other popups.
  eng::GameObject* popupLayer = PopupLayer(popups);
  auto* root = eng::RectTransform::Create("PopupTutorial", popupLayer);
  root->Stretch();
  root->gameObject().SetActive(false);
  auto* popup = root->gameObject().AddComponent<UIPopupTutorial>();
  auto* content = Box("Content", &root->gameObject(), {0.5f, 0.5f}, {0, -1000}, {900, 1000});
  AddImage(content, "ui_panel", true);
  popup->popupContent = content;
  auto* picture = Box("ImgHelpGame", &content->gameObject(), {0.5f, 0.5f}, {0, 120}, {720, 450});
  popup->imgHelpGame = AddImage(picture, "");
  auto* anim = Box("TutorialAnim", &content->gameObject(), {0.5f, 0.5f}, {0, 120}, {720, 450});
  anim->gameObject().SetActive(false);
  popup->tutorialAnim = &anim->gameObject();
  auto* text = Box("TxtHelpGame", &content->gameObject(), {0.5f, 0.5f}, {0, -220}, {760, 200});
  popup->txtHelpGame = AddPanelText(text, "", 46);
  auto* close = Box("BtnClose", &content->gameObject(), {0.5f, 0.0f}, {0, 110}, {360, 130});
  AddImage(close, "ui_button_green", true);
  AddText(close, "OK", 64);
  eng::Ref<UIPopupTutorial> ref(popup);
  close->gameObject().AddComponent<eng::Button>()->onClick.AddListener([ref] {
    if (UIPopupTutorial* p = ref.Get()) p->HideHelp();
  });
  // The hint finger inside the popup: a skeleton drawn in the popup's canvas, pointing at the close button.
  auto* hint = Box("FingerUI", &content->gameObject(), {0.5f, 0.0f}, {120, 70}, {10, 10});
  hint->gameObject().AddComponent<eng::SkeletonAnimation>(FeatureTemplates::FingerSkeleton())->SetAnimation(0, "press", true);
  hint->gameObject().AddComponent<eng::SkeletonGraphic>()->canvasUnitsPerUnit = 140.0f;
  hint->gameObject().SetActive(false);
  popup->fingerUI = &hint->gameObject();
  popups.uIPopupBases[static_cast<int>(PopupController::ShowPopup::HELP)] = popup;
  manager->popupTutorial = popup;
  managerObj->SetActive(true);
}

void BuildStreakPanel(eng::GameObject& hudSafeArea) {
  auto* panel = Box("CharacterCtr", &hudSafeArea, {1.0f, 0.0f}, {-130, 420}, {220, 60});
  panel->gameObject().SetActive(false);
  auto* streak = panel->gameObject().AddComponent<CharacterCtr>();
  auto* counter = Box("Counter", &panel->gameObject(), {0.5f, 0.5f}, {0, 0}, {220, 60});
  AddImage(counter, "ui_bar_bg");
  auto* fill = Box("ProcessImg", &counter->gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 40});
  auto* fillImage = AddImage(fill, "ui_bar_fill");
  fillImage->fillMethod = eng::FillMethod::Horizontal;
  streak->processImg = fillImage;
  streak->counter = &counter->gameObject();
  for (int i = 0; i < 3; ++i) {
    auto* img = Box("Strick", &counter->gameObject(), {0.5f, 1.0f}, {-60.0f + 60.0f * static_cast<float>(i), 40}, {56, 56});
    img->gameObject().transform().SetLocalScale({0, 0, 1});
    streak->strickImg[static_cast<std::size_t>(i)] = AddImage(img, "ui_star_full");
    img->gameObject().SetActive(false);
  }
  auto* effect = Box("EffectProcess", &counter->gameObject(), {0.5f, 0.5f}, {0, 0}, {240, 80});
  AddImage(effect, "ui_bar_fill")->color = eng::Color(1, 1, 1, 0.5f);
  effect->gameObject().SetActive(false);
  streak->effectProcess = &effect->gameObject();
  // The streak images of each mode (Pop_The_Top to Piggy_Middle).
  for (std::int32_t mode = 0; mode <= 5; ++mode) streak->listStrick.push_back({mode, {"ui_star_full", "ui_star_full", "ui_star_full"}});
  streak->listCharacter = {{"Guitar", CharacterCtr::TypeCharacter::Guitar, "ui_star_full"}};
  panel->gameObject().SetActive(true);
  // No shot reports a streak: the panel stays hidden (its counter shows from a streak of three).
}

}  // namespace game
