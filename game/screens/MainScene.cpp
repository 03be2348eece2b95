#include "game/screens/MainScene.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Body2D.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/BannerHeightLoad.h"
#include "game/ads/BannerLayout.h"
#include "game/ads/SyncToBanner.h"
#include "game/foundation/BannerCameraFit.h"
#include "game/foundation/CameraControl.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/EffectTemplates.h"
#include "game/foundation/FaderControl.h"
#include "game/foundation/SkyLayers.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/items/Collider.h"
#include "game/screens/LiveHandler.h"
#include "game/play/Bunllet.h"
#include "game/play/CharacterTemplates.h"
#include "game/play/Gun.h"
#include "game/play/HandleTop.h"
#include "game/play/MainCharCtr.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/MapMove.h"
#include "game/play/PreloadBubble.h"
#include "game/play/SwingTop.h"
#include "game/screens/EndLevelCanvases.h"
#include "game/screens/FeatureCanvases.h"
#include "game/foundation/SafeAreaCanvas.h"
#include "game/foundation/ScreenInfo.h"
#include "game/screens/HudLayout.h"
#include "game/screens/LevelCanvases.h"
#include "game/services/LevelAdsController.h"
#include "game/screens/PauseCanvases.h"
#include "game/screens/PopupController.h"
#include "game/foundation/BackgroundCover.h"
#include "game/screens/UI.h"
#include "game/screens/WidestText.h"
#include "game/play/SubCharCtr.h"
#include "game/play/SubPreloadBubble.h"

namespace game {
namespace {

// World placement of the play field: the grid's 11 columns span x 0..11, the camera looks at its middle and
// rests high enough that the HUD's top bar clears the grid's top row (HudLayout).
constexpr float CAMERA_X = HudLayout::CAMERA_X;
constexpr float CAMERA_Y = HudLayout::CAMERA_Y;
constexpr float CAMERA_SIZE = HudLayout::CAMERA_SIZE;
// Queue slots beside the launcher, in the launcher's space.
constexpr eng::Vec3 NEXT_SLOT{-1.5f, -0.55f, 0};
constexpr eng::Vec3 THIRD_SLOT{-2.45f, -0.75f, 0};
constexpr eng::Vec3 SIDEKICK_POS{8.6f, -5.0f, 0};
constexpr float QUEUE_SCALE = 0.8f;
// The cheer's burst, over the middle of the field.
constexpr std::string_view CHEER_EFFECT = "Effects/Cheer";
constexpr eng::Vec3 CHEER_POS{CAMERA_X, 3.0f, 0};
// The aim booster's ring round the loaded bubble, and the seconds of one full turn.
constexpr std::string_view AIM_RING_SPRITE = "aim_ring";
constexpr float AIM_RING_TURN_SECONDS = 4.0f;
// World y of the launcher.
constexpr float GUN_Y = -3.8f;
// The floors that end a falling cell's fall: the scoring floor lies just below the launcher, wide enough
// for the sideways push of cells dropped from the edge columns; the parking floor lies far below and wider
// still, catching anything thrown past it.
constexpr eng::Vec2 SCORING_FLOOR_POS{CAMERA_X, -4.9f};
constexpr eng::Vec2 SCORING_FLOOR_SIZE{28.0f, 1.0f};
constexpr eng::Vec2 PARKING_FLOOR_POS{CAMERA_X, -16.0f};
constexpr eng::Vec2 PARKING_FLOOR_SIZE{80.0f, 1.0f};

eng::GameObject* BuildFloor(std::string_view tag, eng::Vec2 pos, eng::Vec2 size) {
  auto* floor = eng::GameObject::Create(std::string(tag));
  floor->SetTag(std::string(tag));
  floor->transform().SetPosition({pos.x, pos.y, 0});
  eng::BodyDef def;
  def.type = eng::BodyType::Static;
  floor->AddComponent<eng::Body2D>(def, std::vector<eng::ShapeDef>{eng::ShapeDef::Box(size)});
  return floor;
}

// Returns the scoring floor, which stands with the launcher.
eng::GameObject* BuildFloors() {
  eng::GameObject* scoring = BuildFloor(Collider::TAG_SCORING_BOTTOM, SCORING_FLOOR_POS, SCORING_FLOOR_SIZE);
  BuildFloor(Collider::TAG_PARKING_BOTTOM, PARKING_FLOOR_POS, PARKING_FLOOR_SIZE);
  return scoring;
}

// The fitting moves the launcher down by 3 x yMainCamera on a thin screen, but this scene's view keeps the 9:16
// width and the grid's top line, so its bottom edge drops only by yMainCamera plus the camera's growth: about
// one world unit less, which would put the character's feet and the move counter under the banner. World
// units to lift the launcher back so that it keeps the room above the view's bottom edge it has on 9:16
// (0 when the fitting left it no lower than that).
float LauncherLift(const eng::GameObject& gunObj, const CameraControl& fit, const BannerCameraFit& banner) {
  if (!fit.isVeryThinScreen) return 0.0f;
  const float viewDrop = CameraControl::yMainCamera + banner.BaseSize() - CAMERA_SIZE;
  const float moved = GUN_Y - gunObj.transform().LocalPosition().y;
  return std::max(0.0f, moved - viewDrop);
}

void Lower(eng::GameObject* object, float dy) {
  if (!object || dy == 0) return;
  const eng::Vec3 p = object->transform().Position();
  object->transform().SetPosition({p.x, p.y - dy, p.z});
}

// The launcher under the Gun object: the character (its hand rests on the launcher), the bullet in the hand,
// the next bubble and the third queue bubble to its lower left, the swap circle around the hand, the move
// counter, the landing shadows, and the sidekick beside it.
void BuildLauncher(MainObjControl* hub, eng::GameObject* gunObj, eng::SceneCamera* cam, Map* map, HandleTop* hud) {
  auto* gun = gunObj->AddComponent<Gun>();
  // The free booster bar that landed shots fill; its side character is the sidekick.
  auto* boosterBar = gunObj->AddComponent<InGameBoosterAds>();
  hub->gun = gun;

  auto* bulletObj = eng::GameObject::Create("Bunllet", gunObj);
  bulletObj->SetActive(false);
  auto* bullet = bulletObj->AddComponent<Bunllet>();
  bullet->render = bulletObj->AddComponent<eng::SpriteRenderer>("", std::string(GameDefine::SL_EFFECT), 6);
  auto* shadow = eng::GameObject::Create("Shadow");
  auto* shadowRender = shadow->AddComponent<eng::SpriteRenderer>("bubble_empty", "Default", 1);
  shadowRender->color = {1, 1, 1, 0.5f};
  bullet->shadow = shadow;
  auto* shadowBomb = eng::GameObject::Create("ShadowBomb_2");
  shadowBomb->AddComponent<eng::SpriteRenderer>("bubble_empty", "Default", 1);
  bullet->shadowBomb_2 = shadowBomb;
  // The aim booster's ring rides on the bullet, so it stays round the loaded bubble wherever the hand puts it;
  // its slow turn tells it from the bubble's own outline. The bullet keeps it hidden until the booster is on.
  auto* ring = eng::GameObject::Create("CircleRotate", bulletObj);
  ring->AddComponent<eng::SpriteRenderer>(std::string(AIM_RING_SPRITE), std::string(GameDefine::SL_EFFECT), 7);
  eng::Tween::RotateBy(ring, -360.0f, AIM_RING_TURN_SECONDS).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Restart);
  bullet->circleRotate = ring;
  bullet->map = map;
  bullet->gun = gun;
  bullet->listBunlletInfor = BulletKinds();
  gun->bunllet = bullet;
  gun->bunletTranform = bulletObj;
  hub->bunllet = bullet;

  // Placed so that its hand ("root" bone) rests on the launcher.
  const eng::Vec3 g = gunObj->transform().Position();
  const float s = CharacterTemplates::CHARACTER_SCALE;
  if (eng::GameObject* ch = MainObjControl::InstantCharacter(0)) {
    ch->transform().SetPosition({g.x - 0.7f * s, g.y - 1.3f * s, 0});
    gun->mainCharCtr = ch->GetComponent<MainCharCtr>();
  }
  if (eng::GameObject* side = MainObjControl::InstantCharacter(1)) {
    // Beside the launcher, at its height on every screen shape.
    side->transform().SetPosition({SIDEKICK_POS.x, SIDEKICK_POS.y + g.y - GUN_Y, 0});
    boosterBar->subCharCtr = side->GetComponent<SubCharCtr>();
  }
  BuildFreeBoosterBar(*boosterBar, boosterBar->subCharCtr.Get());
  // The bar over the sidekick's head goes down with it on tall screens.
  if (eng::GameObject* bar = boosterBar->boosterMana.Get()) {
    const eng::Vec3 p = bar->transform().Position();
    bar->transform().SetPosition({p.x, p.y + g.y - GUN_Y, p.z});
  }

  auto* nextSlot = eng::GameObject::Create("FakeBubblePos", gunObj);
  nextSlot->transform().SetLocalPosition(NEXT_SLOT);
  auto* thirdSlot = eng::GameObject::Create("FakeSubBubblePos", gunObj);
  thirdSlot->transform().SetLocalPosition(THIRD_SLOT);

  auto* subObj = eng::GameObject::Create("SubPreloadBubble", gunObj);
  subObj->SetActive(false);
  auto* sub = subObj->AddComponent<SubPreloadBubble>();
  sub->render = subObj->AddComponent<eng::SpriteRenderer>("", "Default", 6);
  sub->fakeBubblePos = thirdSlot;
  sub->scale = {QUEUE_SCALE * 0.85f, QUEUE_SCALE * 0.85f, 1};

  auto* nextObj = eng::GameObject::Create("PreloadBubble", gunObj);
  nextObj->SetActive(false);
  nextObj->transform().SetLocalPosition(NEXT_SLOT);
  auto* next = nextObj->AddComponent<PreloadBubble>();
  next->render = nextObj->AddComponent<eng::SpriteRenderer>("", "Default", 6);
  next->gun = gun;
  next->map = map;
  next->spriteManager = hub->spriteManager;
  next->fakeBubblePos = nextSlot;
  next->scale = {QUEUE_SCALE, QUEUE_SCALE, 1};
  next->subPreloadBubble = sub;
  nextObj->SetActive(true);
  gun->preloadBubble = next;
  gun->preloadTranform = nextObj;

  auto* circleObj = eng::GameObject::Create("SwitchCircle", gunObj);
  gun->circle = circleObj;
  // The one move counter, by the launcher: hidden until the opening pan ends (the scroller shows it), hidden
  // for good by the HUD in the modes without moves.
  auto* counterObj = eng::GameObject::Create("TxtNumberShot", gunObj);
  counterObj->SetActive(false);
  // Clear of the free booster's spotlight round the sidekick on its right.
  counterObj->transform().SetLocalPosition({1.2f, -0.6f, 0});
  auto* counter = counterObj->AddComponent<eng::TextLabel>();
  counter->fontSize = 56;
  // A level gives at most 66 moves and the bubbles that add moves a few more: three digits are a generous bound.
  WidestText::Declare(*counterObj, {"999"});
  counter->SetSortingLayer(std::string(GameDefine::SL_UI));
  gun->txtNumberShot = counter;
  map->move->numberCounter = counterObj;
  hud->numberShot = counterObj;
  gun->map = map;
  gun->cam = cam;
  gun->dotData = DotKinds();
  bulletObj->SetActive(true);
}

}  // namespace

// The dots of the special bullets sparkle with a few shapes; the plain colours keep the round dot, tinted.
std::vector<Gun::DotData> DotKinds() {
  using D = Gun::DotType;
  const std::vector<std::string> sparkle{"particle_star", "particle_soft", "aim_dot"};
  const std::vector<std::string> shards{"particle_shard", "aim_dot"};
  const std::vector<std::string> round{"aim_dot"};
  std::vector<Gun::DotData> kinds;
  for (D plain : {D::blue, D::green, D::red, D::purple, D::yellow, D::blueLight, D::greenLight, D::redLight,
                  D::purpleLight, D::yellowLight, D::blue_1, D::purple_1})
    kinds.push_back({plain, round});
  for (D special : {D::color, D::colorLight, D::hukLight, D::special, D::specialLight}) kinds.push_back({special, sparkle});
  for (D special : {D::destroy, D::destroyLight}) kinds.push_back({special, shards});
  return kinds;
}

std::vector<Bunllet::bunlletInfor> BulletKinds() {
  return {{"rainbow", Bunllet::Type::Rainbow, PoolItem::Rainbow},
          {"fireball", Bunllet::Type::Fireball, PoolItem::Fireball},
          {"crusher", Bunllet::Type::Crusher, PoolItem::ColorBubble},
          {"shuriken", Bunllet::Type::Shuriken, PoolItem::Shuriken},
          {"bomb_2", Bunllet::Type::Bomb_2, PoolItem::Bomb_2},
          // The streak panel's power kinds share one sparkling graphic.
          {"power_pop", Bunllet::Type::PowerPop, PoolItem::SuperPop},
          {"super_pop", Bunllet::Type::SuperPop, PoolItem::SuperPop},
          {"blast_pop", Bunllet::Type::BlastPop, PoolItem::SuperPop},
          {"color_pop", Bunllet::Type::ColorPop, PoolItem::SuperPop},
          {"splash_pop", Bunllet::Type::SplashPop, PoolItem::SuperPop}};
}

void BuildMainScene() {
  // The hub first: its Awake registers it before anything else of the scene is created.
  auto* hubObj = eng::GameObject::Create("MainObjControl");
  auto* hub = hubObj->AddComponent<MainObjControl>();

  auto* rig = eng::GameObject::Create("CameraRig");
  auto* camObj = eng::GameObject::Create("Main Camera", rig);
  camObj->SetTag("MainCamera");
  camObj->transform().SetLocalPosition({CAMERA_X, CAMERA_Y, -10});
  auto* cam = camObj->AddComponent<eng::SceneCamera>();
  cam->orthographicSize = CAMERA_SIZE;
  // Off until the fitting, which reads the HUD built below, is attached (it runs in Awake).
  camObj->SetActive(false);

  auto* bgObj = eng::GameObject::Create("Background", camObj);
  bgObj->transform().SetLocalPosition({0, 0, 10});
  auto* bg = bgObj->AddComponent<eng::SpriteRenderer>("", "Background", 0);
  hub->imgBg = bg;
  auto* cover = bgObj->AddComponent<BackgroundCover>();
  cover->view = cam;
  cover->picture = bg;
  // Clouds drift across the open sky between the grid and the launcher, behind every bubble.
  SkyLayers::BuildCloudLayer({.position = {CAMERA_X - 4, 3.2f, 0}, .spacing = 6.5f, .count = 3, .speed = 0.25f,
                              .scale = 0.75f, .alpha = 0.6f});

  // The launcher rests at a fixed place of the scene: the launcher itself derives GameDefine::BOTTOM (the
  // aim path's floor) from where it stands, so the scene must not read it back or every reload would sink it.
  auto* gunObj = eng::GameObject::Create("Gun");
  gunObj->transform().SetLocalPosition({CAMERA_X, GUN_Y, 0});
  auto* bottomObj = eng::GameObject::Create("Bottom");
  bottomObj->transform().SetLocalPosition({CAMERA_X, GUN_Y - 1.5f, 0});
  eng::GameObject* scoringFloor = BuildFloors();

  auto* wallLeft = eng::GameObject::Create("WallLeft");
  wallLeft->transform().SetLocalPosition({GameDefine::LEFT - 0.5f, CAMERA_Y, 0});
  wallLeft->SetActive(false);
  auto* wallRight = eng::GameObject::Create("WallRight");
  wallRight->transform().SetLocalPosition({GameDefine::RIGHT + 0.5f, CAMERA_Y, 0});
  wallRight->SetActive(false);


  auto* registryObj = eng::GameObject::Create("SpriteManager");
  auto* registry = registryObj->AddComponent<SpriteManager>();
  if (std::optional<std::vector<ItemsData>> rows = SpriteManager::LoadTable()) registry->spriteData = std::move(*rows);
  hub->spriteManager = registry;
  // The Dracula's pictures by hits left (it starts at 3).
  registry->bogBubbleLevels = {"dracula_0", "dracula_1", "dracula_2", "dracula_3"};
  // The colour-changing bubble's picture per plain colour (blue_1 .. yellow), and the gold and big-ice
  // bubbles' pictures by hits left (index 4 of the seven-cell ice is its first hit of five).
  registry->changeBubble2Sprs = {"change_blue", "change_cyan",   "change_green", "change_red",
                                 "change_purple", "change_orange", "change_yellow"};
  registry->goldBubbleLevels = {"gold_0", "gold_1", "gold_2", "gold_3"};
  registry->ice3BubbleLevels = {"ice3bubble_0", "ice3bubble_1", "ice3bubble_2", "ice3bubble_3"};
  registry->ice7BubbleLevels = {"ice7bubble_0", "ice7bubble_0", "ice7bubble_1", "ice7bubble_2", "ice7bubble_3"};

  auto* gridObj = eng::GameObject::Create("Map");
  auto* map = gridObj->AddComponent<Map>();
  registry->map = map;
  map->sprites = registry;
  // Quitting or losing a level that is not won costs one life, charged once per level.
  Map::minusLive = [] { LiveHandler::MinusLive(); };
  hub->map = map;
  auto* mover = gridObj->AddComponent<MapMove>();
  mover->map = map;
  map->move = mover;

  auto* poolObj = eng::GameObject::Create("PoolObj");
  auto* pool = poolObj->AddComponent<PoolObj>();
  if (std::optional<std::vector<InputObj>> rows = PoolObj::LoadTable()) pool->listInputObj = std::move(*rows);
  pool->spriteManager = registry;
  pool->ItemParent = gridObj;

  auto* swingObj = eng::GameObject::Create("SwingTop", gridObj);
  auto* swing = swingObj->AddComponent<SwingTop>();
  swing->map = map;
  map->swingTop = swing;

  // The effect player: the registry hands it the particle table when it starts.
  auto* effectObj = eng::GameObject::Create("EffectCtr");
  auto* effect = effectObj->AddComponent<EffectCtr>();
  EffectTemplates::Configure(*effect);
  hub->effect = effect;

  // The HUD is created after the grid, so its panel starts on the loaded level.
  auto* hudObj = eng::GameObject::Create("HandleTop");
  auto* hud = hudObj->AddComponent<HandleTop>();
  const HudCanvas hudCanvas = BuildHudCanvas(*hud);
  BuildBannerBackdrop(&hudCanvas.canvas.Get()->gameObject());
  // The fitting runs in Awake, when the camera object comes on with the references it reads set: on a screen
  // taller than 9:16 it moves the rig, the launcher and the bottom panel down, before the launcher reads where
  // it stands.
  auto* fitter = camObj->AddComponent<CameraControl>();
  fitter->cam = cam;
  fitter->wallLeft = wallLeft;
  fitter->wallRight = wallRight;
  fitter->tfMainCamera = rig;
  fitter->tfGun = gunObj;
  fitter->tfBottom = bottomObj;
  fitter->ui = hudCanvas.canvas;
  fitter->topRec = hudCanvas.topBar;
  fitter->itemSize = HudLayout::VIEW_WIDTH;
  // Then the view is let down below the bottom banner, so nothing the player needs lies under it.
  auto* bannerFit = camObj->AddComponent<BannerCameraFit>();
  bannerFit->cam = cam;
  bannerFit->cameraControl = fitter;
  bannerFit->mapMove = mover;
  camObj->SetActive(true);
  Lower(gunObj, -LauncherLift(*gunObj, *fitter, *bannerFit));
  // The scoring floor stands just below the launcher wherever it now stands.
  Lower(scoringFloor, GUN_Y - gunObj->transform().LocalPosition().y);
  map->cameraControl = fitter;
  map->safeArea = hudCanvas.safeArea;
  map->cheerObj = hudCanvas.cheer;
  if (eng::GameObject* cheer = eng::Templates::Instantiate(CHEER_EFFECT)) {
    cheer->transform().SetPosition(CHEER_POS);
    if (auto* burst = cheer->GetComponentInChildren<eng::ParticleSystem>()) {
      map->cheerEffect = burst;
      burst->gameObject().SetActive(false);
    }
  }
  if (eng::Canvas* canvas = hudCanvas.canvas.Get()) LevelAdsController::Build(&canvas->gameObject());
  auto* popupObj = eng::GameObject::Create("PopupController");
  BuildPopupCanvas(*popupObj->AddComponent<PopupController>());
  BuildEndLevelCanvases(*popupObj->GetComponent<PopupController>(), map);
  BuildPauseCanvases(*popupObj->GetComponent<PopupController>(),
                     hudCanvas.topBar ? &hudCanvas.topBar.Get()->gameObject() : nullptr);
  auto* ui = eng::GameObject::Create("UI")->AddComponent<UI>();
  ui->fader = FaderControl::Create();

  BuildTutorials(*popupObj->GetComponent<PopupController>());

  BuildLauncher(hub, gunObj, cam, map, hud);
  bannerFit->gun = hub->gun;
  if (SafeAreaCanvas* hudSafe = hudCanvas.safeArea.Get()) {
    BuildBoosterBar(hudSafe->gameObject(), hub->bunllet.Get());
    BuildStreakPanel(hudSafe->gameObject());
  }

  // Lives come back while the level is played too.
  eng::GameObject::Create("LiveHandler")->AddComponent<LiveHandler>();
  MainAudio::CreateIfMissing();
  PoolManager::CreateIfMissing();
}

}  // namespace game
