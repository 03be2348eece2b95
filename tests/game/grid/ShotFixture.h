#pragma once
// A grid fixture that resolves shots: the grid component is disabled (so no frame starts a level over the
// fixture's cells) but hosts the shot's routines; an inactive hub holds the effect player, the bullet, the
// launcher and the HUD, so scores and successes can be read. The shot statics are saved and restored.
#include "game/foundation/EffectCtr.h"
#include "game/foundation/MainObjControl.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"
#include "game/play/HandleTop.h"
#include "game/services/RemoteConfigController.h"
#include "tests/game/grid/MapFixture.h"

class ShotTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    savedCombo = game::GameDefine::NUMBER_SUCCESS;
    savedShots = game::GameDefine::NUMBER_SHOTS;
    map->SetEnabled(false);
    move->SetEnabled(false);
    hubObject = eng::GameObject::Create("Hub");
    hubObject->SetActive(false);
    hub = hubObject->AddComponent<game::MainObjControl>();
    effects = hubObject->AddComponent<game::EffectCtr>();
    bullet = hubObject->AddComponent<game::Bunllet>();
    hud = hubObject->AddComponent<game::HandleTop>();
    gun = hubObject->AddComponent<game::Gun>();
    hub->map = map;
    hub->effect = effects;
    hub->bunllet = bullet;
    hub->gun = gun;
    hub->spriteManager = sprites;
    game::MainObjControl::main = hub;
    game::HandleTop::handleTop = hud;
    game::GameState::state = game::GameState::State::Ingame;
    game::GameDefine::NUMBER_SUCCESS = 0;
    game::GameDefine::NUMBER_SHOTS = 20;
    game::RemoteConfigController::ClearValues();
  }

  void TearDown() override {
    game::MainObjControl::main = nullptr;
    game::HandleTop::handleTop = nullptr;
    game::GameDefine::NUMBER_SUCCESS = savedCombo;
    game::GameDefine::NUMBER_SHOTS = savedShots;
    game::RemoteConfigController::ClearValues();
    MapTest::TearDown();
  }

  // Lands a plain bubble of `type` at (r, c), as the bullet hands it over.
  void Land(game::TypeItem type, std::int32_t r, std::int32_t c) {
    map->InsertBunllet(game::Bunllet::Type::Normal, {r, c}, sprites->GetData(type), {0, 1}, map->GetWorldPos(r, c));
  }

  void Seconds(double s) { Frames(static_cast<int>(s / STEP + 0.5)); }

  std::int32_t Occupied() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < map->row; ++i)
      for (std::int32_t j = 0; j < map->col; ++j) n += map->At(i, j) ? 1 : 0;
    return n;
  }

  eng::GameObject* hubObject = nullptr;
  game::MainObjControl* hub = nullptr;
  game::EffectCtr* effects = nullptr;
  game::Bunllet* bullet = nullptr;
  game::HandleTop* hud = nullptr;
  game::Gun* gun = nullptr;

 private:
  std::int32_t savedCombo = 0;
  std::int32_t savedShots = 0;
};
