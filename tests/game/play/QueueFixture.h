#pragma once
// A launcher without a scene: the shipped item-data table, a Map whose live-colour table the test sets
// directly (no grid is built, so recounts leave it alone), a Gun with its bullet and a skeleton-less
// launcher character whose hand point the test places, and the queue under the launcher.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"
#include "game/play/MainCharCtr.h"
#include "game/play/PreloadBubble.h"
#include "game/play/SubPreloadBubble.h"
#include "game/screens/PopupController.h"
#include "tests/support/WorldFixture.h"

class QueueTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Random::SetGlobalSeed(7);
    savedShots = game::GameDefine::NUMBER_SHOTS;
    savedHelp = game::GameManager::HELP_GAME;
    auto table = game::SpriteManager::LoadTable();
    ASSERT_TRUE(table.has_value());
    sprites = eng::GameObject::Create("Sprites")->AddComponent<game::SpriteManager>();
    sprites->spriteData = *table;
    ASSERT_TRUE(sprites->Setup());
    map = eng::GameObject::Create("Map")->AddComponent<game::Map>();
    map->sprites = sprites;
    map->ResetBubbleManager();
    // No level is built: the grid must not start one by itself.
    map->SetEnabled(false);

    gunObj = eng::GameObject::Create("Gun");
    gunObj->transform().SetPosition({5.5f, -3.8f, 0});
    gun = gunObj->AddComponent<game::Gun>();
    bullet = eng::GameObject::Create("Bunllet")->AddComponent<game::Bunllet>();
    // The special kinds the scene's bullet table carries.
    bullet->listBunlletInfor = {{"rainbow", game::Bunllet::Type::Rainbow, game::PoolItem::Rainbow},
                                {"fireball", game::Bunllet::Type::Fireball, game::PoolItem::Fireball},
                                {"crusher", game::Bunllet::Type::Crusher, game::PoolItem::Rainbow},
                                {"shuriken", game::Bunllet::Type::Shuriken, game::PoolItem::Shuriken},
                                {"bomb_2", game::Bunllet::Type::Bomb_2, game::PoolItem::Bomb_2}};
    bullet->BuildTable();
    bullet->gun = gun;
    gun->bunllet = bullet;
    gun->bunletTranform = &bullet->gameObject();
    character = eng::GameObject::Create("Character")->AddComponent<game::MainCharCtr>();
    character->ballPos = {5.5f, -3.8f, 0};
    gun->mainCharCtr = character;
    popups = eng::GameObject::Create("Popups")->AddComponent<game::PopupController>();

    auto* slot = eng::GameObject::Create("Slot", gunObj);
    slot->transform().SetLocalPosition({-1.5f, -0.5f, 0});
    auto* subSlot = eng::GameObject::Create("SubSlot", gunObj);
    subSlot->transform().SetLocalPosition({-2.5f, -0.7f, 0});
    auto* subObj = eng::GameObject::Create("Sub", gunObj);
    subObj->SetActive(false);
    sub = subObj->AddComponent<game::SubPreloadBubble>();
    sub->fakeBubblePos = subSlot;
    auto* nextObj = eng::GameObject::Create("Next", gunObj);
    nextObj->SetActive(false);
    queue = nextObj->AddComponent<game::PreloadBubble>();
    queue->gun = gun;
    queue->map = map;
    queue->spriteManager = sprites;
    queue->fakeBubblePos = slot;
    queue->subPreloadBubble = sub;
    queue->duration = 0.3f;
    nextObj->SetActive(true);
    gun->preloadBubble = queue;
  }

  void TearDown() override {
    game::GameDefine::NUMBER_SHOTS = savedShots;
    game::GameManager::HELP_GAME = savedHelp;
    WorldTest::TearDown();
  }

  // Exactly these colours are live, one bubble each.
  void Live(std::initializer_list<game::TypeItem> kinds) {
    map->ResetBubbleManager();
    for (game::TypeItem k : kinds) map->bubbleManager[k] = 1;
  }

  game::SpriteManager* sprites = nullptr;
  game::Map* map = nullptr;
  eng::GameObject* gunObj = nullptr;
  game::Gun* gun = nullptr;
  game::Bunllet* bullet = nullptr;
  game::MainCharCtr* character = nullptr;
  game::PopupController* popups = nullptr;
  game::SubPreloadBubble* sub = nullptr;
  game::PreloadBubble* queue = nullptr;
  std::int32_t savedShots = 0;
  bool savedHelp = false;
};
