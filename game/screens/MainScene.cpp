#include "game/screens/MainScene.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "game/foundation/CameraControl.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/EffectTemplates.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"
#include "game/play/HandleTop.h"
#include "game/play/MainCharCtr.h"
#include "game/play/MapMove.h"
#include "game/play/PreloadBubble.h"
#include "game/play/SwingTop.h"
#include "game/screens/LevelCanvases.h"
#include "game/screens/PopupController.h"
#include "game/screens/UI.h"

namespace game {
namespace {

// World placement of the play field: the grid's 11 columns span x 0..11, the camera looks at its middle.
constexpr float CAMERA_X = 5.5f;
constexpr float CAMERA_Y = 4.6f;
constexpr float CAMERA_SIZE = 9.8f;

// The launcher under the Gun object: the character with its hand point, the bullet in the hand, the next
// bubble to its lower left, the swap circle around the hand, the move counter, the landing shadows.
void BuildLauncher(MainObjControl* hub, eng::GameObject* gunObj, eng::SceneCamera* cam, Map* map,
                   SpriteManager* registry) {
  auto* charObj = eng::GameObject::Create("MainChar", gunObj);
  auto* character = charObj->AddComponent<MainCharCtr>();
  auto* hand = eng::GameObject::Create("BallPos", charObj);
  character->ballPos = hand;

  auto* bulletObj = eng::GameObject::Create("Bunllet", gunObj);
  bulletObj->SetActive(false);
  auto* bullet = bulletObj->AddComponent<Bunllet>();
  bullet->render = bulletObj->AddComponent<eng::SpriteRenderer>("", std::string(GameDefine::SL_EFFECT), 5);
  auto* shadow = eng::GameObject::Create("Shadow");
  auto* shadowRender = shadow->AddComponent<eng::SpriteRenderer>("bubble_empty", "Default", 1);
  shadowRender->color = {1, 1, 1, 0.5f};
  bullet->shadow = shadow;
  auto* shadowBomb = eng::GameObject::Create("ShadowBomb_2");
  shadowBomb->AddComponent<eng::SpriteRenderer>("bubble_empty", "Default", 1);
  bullet->shadowBomb_2 = shadowBomb;
  bullet->map = map;
  bullet->listBunlletInfor = {{"rainbow", Bunllet::Type::Rainbow, PoolItem::Rainbow},
                              {"fireball", Bunllet::Type::Fireball, PoolItem::Fireball},
                              {"crusher", Bunllet::Type::Crusher, PoolItem::Rainbow},
                              {"shuriken", Bunllet::Type::Shuriken, PoolItem::Shuriken},
                              {"bomb_2", Bunllet::Type::Bomb_2, PoolItem::Bomb_2}};
  hub->bunllet = bullet;

  auto* nextObj = eng::GameObject::Create("PreloadBubble", gunObj);
  nextObj->transform().SetLocalPosition({-1.6f, -0.7f, 0});
  nextObj->transform().SetLocalScale({0.8f, 0.8f, 1});
  auto* queue = nextObj->AddComponent<PreloadBubble>();
  queue->render = nextObj->AddComponent<eng::SpriteRenderer>("", std::string(GameDefine::SL_EFFECT), 5);
  queue->bunllet = bullet;
  queue->map = map;
  queue->sprites = registry;

  auto* circleObj = eng::GameObject::Create("SwitchCircle", gunObj);
  auto* counterObj = eng::GameObject::Create("TxtNumberShot", gunObj);
  counterObj->transform().SetLocalPosition({1.7f, -0.6f, 0});
  auto* counter = counterObj->AddComponent<eng::TextLabel>();
  counter->fontSize = 56;
  counter->SetSortingLayer(std::string(GameDefine::SL_UI));

  auto* gun = gunObj->AddComponent<Gun>();
  gun->preloadBubble = queue;
  gun->map = map;
  gun->bunllet = bullet;
  gun->mainCharCtr = character;
  gun->cam = cam;
  gun->bunletTranform = bulletObj;
  gun->preloadTranform = nextObj;
  gun->circle = circleObj;
  gun->txtNumberShot = counter;
  bullet->gun = gun;
  hub->gun = gun;
  bulletObj->SetActive(true);
}

}  // namespace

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

  auto* bgObj = eng::GameObject::Create("Background", camObj);
  bgObj->transform().SetLocalPosition({0, 0, 10});
  auto* bg = bgObj->AddComponent<eng::SpriteRenderer>("", "Background", 0);
  hub->imgBg = bg;

  auto* gunObj = eng::GameObject::Create("Gun");
  gunObj->transform().SetLocalPosition({CAMERA_X, GameDefine::BOTTOM, 0});
  auto* bottomObj = eng::GameObject::Create("Bottom");
  bottomObj->transform().SetLocalPosition({CAMERA_X, GameDefine::BOTTOM - 1.5f, 0});

  auto* wallLeft = eng::GameObject::Create("WallLeft");
  wallLeft->transform().SetLocalPosition({GameDefine::LEFT - 0.5f, CAMERA_Y, 0});
  wallLeft->SetActive(false);
  auto* wallRight = eng::GameObject::Create("WallRight");
  wallRight->transform().SetLocalPosition({GameDefine::RIGHT + 0.5f, CAMERA_Y, 0});
  wallRight->SetActive(false);

  // The fitting runs in Awake: the camera object is off while the references it reads are set.
  camObj->SetActive(false);
  auto* fitter = camObj->AddComponent<CameraControl>();
  fitter->cam = cam;
  fitter->wallLeft = wallLeft;
  fitter->wallRight = wallRight;
  fitter->tfMainCamera = rig;
  fitter->tfGun = gunObj;
  fitter->tfBottom = bottomObj;
  camObj->SetActive(true);

  auto* registryObj = eng::GameObject::Create("SpriteManager");
  auto* registry = registryObj->AddComponent<SpriteManager>();
  if (std::optional<std::vector<ItemsData>> rows = SpriteManager::LoadTable()) registry->spriteData = std::move(*rows);
  hub->spriteManager = registry;

  auto* gridObj = eng::GameObject::Create("Map");
  auto* map = gridObj->AddComponent<Map>();
  registry->map = map;
  map->sprites = registry;
  hub->map = map;

  auto* poolObj = eng::GameObject::Create("PoolObj");
  auto* pool = poolObj->AddComponent<PoolObj>();
  if (std::optional<std::vector<InputObj>> rows = PoolObj::LoadTable()) pool->listInputObj = std::move(*rows);
  pool->spriteManager = registry;
  pool->ItemParent = gridObj;

  map->move = gridObj->AddComponent<MapMove>();
  auto* swingObj = eng::GameObject::Create("SwingTop", gridObj);
  auto* swing = swingObj->AddComponent<SwingTop>();
  swing->map = map;
  map->swingTop = swing;

  // The effect player: the registry hands it the particle table when it starts.
  auto* effectObj = eng::GameObject::Create("EffectCtr");
  auto* effect = effectObj->AddComponent<EffectCtr>();
  EffectTemplates::Configure(*effect);
  hub->effect = effect;

  auto* hudObj = eng::GameObject::Create("HandleTop");
  BuildHudCanvas(*hudObj->AddComponent<HandleTop>());
  auto* popupObj = eng::GameObject::Create("PopupController");
  BuildPopupCanvas(*popupObj->AddComponent<PopupController>());
  eng::GameObject::Create("UI")->AddComponent<UI>();

  BuildLauncher(hub, gunObj, cam, map, registry);

  MainAudio::CreateIfMissing();
  PoolManager::CreateIfMissing();
}

}  // namespace game
