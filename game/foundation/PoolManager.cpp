/*
 * Hands out short-lived effect objects and takes them back for reuse. Timed effects leave through
 * ShowTimed or WallRoutine, which make a new instance when the queue has none, wait, and park it
 * again. Score pop-ups are returned by the caller, and GetEffectScore makes no new ones. The two
 * middle effects bypass the queues and are destroyed after use. Delayed steps hold references and
 * test them again when they resume, since the manager or the effect may be gone by then.
 */
#include "game/foundation/PoolManager.h"

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "PoolManager";

// The front instance that still exists; destroyed entries (they went with a scene) are dropped on the way.
eng::GameObject* PopFront(PoolManager::Queue& queue) {
  while (!queue.empty()) {
    eng::GameObject* obj = queue.front().Get();
    // Removed before it is tested, so a queue holding only destroyed instances ends up empty and
    // gives null.
    queue.pop_front();
    if (obj && !obj->IsDestroying()) return obj;
  }
  return nullptr;
}

eng::GameObject* Instantiate(const std::string& templateName, eng::Vec3 position) {
  // An effect with no template name set is simply not shown, and nothing is logged here.
  if (templateName.empty()) return nullptr;
  return eng::Templates::Instantiate(templateName, {.position = position});
}

// Holds the wall routine's own state, so the routine does not depend on the manager object staying alive.
eng::Routine WallRoutine(eng::Ref<PoolManager> self, int index, float x, float y) {
  PoolManager* manager = self.Get();
  if (!manager) co_return;
  PoolManager::Queue* queue = manager->WallQueue(index);
  if (!queue) co_return;
  eng::GameObject* obj = PopFront(*queue);
  if (obj) {
    // Raised before the UseRef below is made, so that reference belongs to this use of the
    // instance and not to an earlier one.
    obj->BumpUseGeneration();
    obj->SetActive(true);
  } else {
    // WallTemplate accepts the same indices as WallQueue, which has just returned a queue, so its
    // result is not null here.
    obj = Instantiate(*manager->WallTemplate(index), {x, y, 0});
    if (!obj) co_return;
  }
  // A new instance already has this position; a reused one still has the place of its last hit.
  obj->transform().SetPosition({x, y, 0});
  eng::UseRef<eng::GameObject> shown(obj);
  co_await eng::Wait(PoolManager::WALL_SECONDS);
  // Both are looked up again because either may have been destroyed during the wait.
  manager = self.Get();
  obj = shown.Get();
  if (!manager || !obj || obj->IsDestroying()) co_return;
  obj->SetActive(false);
  obj->transform().SetParent(&manager->gameObject(), true);
  if (PoolManager::Queue* back = manager->WallQueue(index)) back->push_back(obj);
}

}  // namespace

PoolManager* PoolManager::CreateIfMissing() {
  if (poolManager) return poolManager;
  eng::GameObject* obj = eng::Templates::Instantiate(TEMPLATE);
  if (!obj) return nullptr;
  return obj->GetComponent<PoolManager>();
}

void PoolManager::Awake() {
  // A second copy leaves before it takes the pointer or is made to survive scene loads. Its
  // OnDestroy then finds another manager in poolManager and leaves it alone.
  if (poolManager && poolManager != this) {
    eng::GameObject::Destroy(&gameObject());
    return;
  }
  poolManager = this;
  eng::GameObject::DontDestroyOnLoad(&gameObject());
}

void PoolManager::OnDestroy() {
  if (poolManager == this) poolManager = nullptr;
}

void PoolManager::AddEffectScore(eng::GameObject* obj) {
  if (!obj) {
    eng::Log::Warning(MODULE, "AddEffectScore without an object");
    return;
  }
  listEffectScore.push_back(obj);
  obj->transform().SetParent(&gameObject(), true);
}

eng::GameObject* PoolManager::GetEffectScore() {
  eng::GameObject* obj = PopFront(listEffectScore);
  if (!obj) {
    eng::Log::Error(MODULE, "GetEffectScore on an empty pool");
    return nullptr;
  }
  // Only the use generation and the parent change here; activating and placing the pop-up is left
  // to the caller.
  obj->BumpUseGeneration();
  obj->transform().SetParent(nullptr, true);
  return obj;
}

// Serves both hatching and collect effects. queue is where the instance comes from and collect
// decides where it goes back, so the two arguments must name the same kind. The delayed call
// captures the flag and not the queue, because the queue is a member and goes away with the
// manager.
void PoolManager::ShowTimed(const std::string& templateName, Queue& queue, eng::Vec3 position, bool collect) {
  eng::GameObject* obj = PopFront(queue);
  if (obj) {
    obj->BumpUseGeneration();
    obj->transform().SetParent(nullptr, true);
    obj->transform().SetPosition(position);
    obj->SetActive(true);
  } else {
    obj = Instantiate(templateName, position);
    if (!obj) return;
  }
  eng::UseRef<eng::GameObject> shown(obj);
  eng::Ref<PoolManager> self(this);
  eng::DelayedCalls::After(HATCHING_SECONDS, [self, shown, collect] {
    PoolManager* manager = self.Get();
    eng::GameObject* parked = shown.Get();
    if (!manager || !parked || parked->IsDestroying()) return;
    if (collect) {
      manager->AddEffectCollect(parked);
    } else {
      manager->AddEffectHatching(parked);
    }
  });
}

void PoolManager::GetEffectHatching(eng::Vec3 position) { ShowTimed(effectHatching, listEffectHatching, position, false); }

void PoolManager::CreateEffectCollect(eng::Vec3 position) { ShowTimed(effectCollect, listEffectCollect, position, true); }

void PoolManager::Park(eng::GameObject* obj, Queue& queue) {
  if (!obj) return;
  obj->SetActive(false);
  obj->transform().SetParent(&gameObject(), true);
  // Follows the reparenting, so whatever that did to the local scale is overwritten before the
  // instance is queued.
  obj->transform().SetLocalScale({1, 1, 1});
  queue.push_back(obj);
}

void PoolManager::AddEffectHatching(eng::GameObject* obj) { Park(obj, listEffectHatching); }

void PoolManager::AddEffectCollect(eng::GameObject* obj) { Park(obj, listEffectCollect); }

eng::Routine PoolManager::GetEffectWall(int index, float x, float y) { return WallRoutine(this, index, x, y); }

void PoolManager::ShowEffectPigMiddle(eng::GameObject* obj) {
  if (!obj) {
    eng::Log::Warning(MODULE, "ShowEffectPigMiddle without an object");
    return;
  }
  // Step 1 lives 1 s and step 2 comes after 1.25 s, so neither is on screen for about 0.25 s.
  CreateEffectMiddle_1(obj->transform().Position());
  eng::Ref<PoolManager> self(this);
  eng::Ref<eng::GameObject> target(obj);
  eng::DelayedCalls::After(MIDDLE_GAP_SECONDS, [self, target] {
    eng::GameObject* at = target.Get();
    if (!at || at->IsDestroying()) return;
    // Reads the position before obj is destroyed. Without a manager step 2 is left out, but obj is
    // still destroyed.
    if (PoolManager* manager = self.Get()) manager->CreateEffectMiddle_2(at->transform().Position());
    eng::GameObject::Destroy(at);
  });
}

eng::GameObject* PoolManager::CreateEffectMiddle_1(eng::Vec3 position) {
  eng::GameObject* obj = Instantiate(effectMiddle_1, position);
  // Destroyed and not parked: these effects have no queue, so each call makes a new instance.
  if (obj) eng::GameObject::Destroy(obj, MIDDLE_LIFE_SECONDS);
  return obj;
}

eng::GameObject* PoolManager::CreateEffectMiddle_2(eng::Vec3 position) {
  eng::GameObject* obj = Instantiate(effectMiddle_2, position);
  if (obj) eng::GameObject::Destroy(obj, MIDDLE_LIFE_SECONDS);
  return obj;
}

void PoolManager::GetEffectAddBud(eng::Vec3 /*position*/) {}

// Must keep the same index order as WallQueue. WallRoutine makes an instance from one and parks it
// in the other, so a mismatch would put one colour's effect into another colour's pool.
const std::string* PoolManager::WallTemplate(int index) const {
  switch (index) {
    case 0: return &effectBlueWall;
    case 1: return &effectGreenWall;
    case 2: return &effectPurpleWall;
    case 3: return &effectRedWall;
    case 4: return &effectYellowWall;
    case 5: return &effectSpecialWall;
    default: return nullptr;
  }
}

// The pointer is to a member and lasts only as long as the manager, which is why WallRoutine asks
// for it again after its wait.
PoolManager::Queue* PoolManager::WallQueue(int index) {
  switch (index) {
    case 0: return &listEffectBlueWall;
    case 1: return &listEffectGreenWall;
    case 2: return &listEffectPurpleWall;
    case 3: return &listEffectRedWall;
    case 4: return &listEffectYellowWall;
    case 5: return &listEffectSpecialWall;
    default: return nullptr;
  }
}

}  // namespace game
