/*
 * Gives the grid and cell code short calls to the scene's bullet, effects, launcher, sound and
 * cell pool. Everything is looked up through MainObjControl::main or PoolObj::main at the time of
 * the call, so nothing here goes stale when a scene changes, and the effect and pool calls cope
 * with a missing service.
 */
#include "game/grid/ShotServices.h"

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/items/Item.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"

namespace game::shot {
namespace {

constexpr float DOUBLE_NORMAL_SECONDS = 0.75f;

}  // namespace


Bunllet* Bullet() { return MainObjControl::main ? MainObjControl::main->bunllet.Get() : nullptr; }
EffectCtr* Effects() { return MainObjControl::main ? MainObjControl::main->effect.Get() : nullptr; }
Gun* Launcher() { return MainObjControl::main ? MainObjControl::main->gun.Get() : nullptr; }

void Play(TypeAudio sound) { MainAudio::Play(sound); }

// Shows the double bubble's burst object at `at` and gives it back 0.75 s later.
void ShowDoubleNormal(eng::Vec2 at) {
  if (!PoolObj::main) return;
  eng::GameObject* burst = PoolObj::main->GetObj(PoolItem::DoubleNormal);
  if (!burst) return;
  burst->transform().SetPosition({at.x, at.y, 0});
  // The callback runs later, so it holds a reference instead of the raw pointer and checks both
  // the object and the pool again.
  const eng::UseRef<eng::GameObject> ref(burst);
  eng::DelayedCalls::After(DOUBLE_NORMAL_SECONDS, [ref] {
    if (eng::GameObject* obj = ref.Get(); obj && PoolObj::main) PoolObj::main->SetObj(obj);
  });
}

// Parks a cell in the cell pool once: an inactive cell is already parked.
void Park(Item& item) {
  // Without this test a second call would hand the same cell to the pool twice.
  if (!item.gameObject().ActiveSelf()) return;
  if (PoolObj::main) {
    PoolObj::main->SetBall(&item);
  } else {
    item.SetActive(false);
  }
}

void Particle(const Item& item, TypeItem kind) {
  if (EffectCtr* effects = Effects()) {
    const eng::Vec2 p = item.Pos();
    effects->Show(p.x, p.y, kind);
  }
}

}  // namespace game::shot
