/*
 * Loads the launcher's bullet, flies it and hands it to the grid. SetSpecialBunllet and
 * SetSpriteData decide what is loaded and raise loadSerial. Go takes the traced path, ends it on a
 * free cell when one is near, and starts Fly, which moves the bullet frame by frame and finishes
 * in StopRun. StopRun inserts the bullet into the grid or, on a miss, goes to UpdateNewBubble.
 * `state` is Move from Go until StopRun sets Wait, and Update pops colourless cells only during
 * Move.
 */
#include "game/play/Bunllet.h"

#include "engine/core/Wiring.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/items/Item.h"
#include "game/play/Gun.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/MainCharCtr.h"
#include "game/play/MapMove.h"
#include "game/play/ObjectiveBossCtr.h"
#include "game/play/PreloadBubble.h"
#include "game/screens/PopupController.h"

namespace game {
namespace {

constexpr std::int32_t CENTRE_MODE = 5;
constexpr std::int32_t BOSS_MODE = 3;

// The kinds that the boosters, the free booster and the rewards load onto the bullet.
constexpr Bunllet::Type LOADED_KINDS[] = {Bunllet::Type::Rainbow, Bunllet::Type::Fireball, Bunllet::Type::Crusher,
                                          Bunllet::Type::Shuriken, Bunllet::Type::Bomb_2};

}  // namespace

void Bunllet::Awake() {
  main = this;
  // The time after which something thrown with bunlletForce against G is back where it began: a
  // force of 5 with G at -20 gives 0.5. A G of 0 gives 0 instead of a division by zero.
  timeShake = G != 0.0f ? -2.0f * bunlletForce / G : 0.0f;
  // Needed before any special load, because SetSpecialBunllet looks its kinds up in this table.
  BuildTable();
  if (effectFireBubble.empty()) BuildTrails();
  transform().SetLocalPosition({GameDefine::HIDE_POS.x, GameDefine::HIDE_POS.y, 0.0f});
  if (eng::GameObject* ring = circleRotate.Get()) ring->SetActive(false);
  HideBunlletShadow();
  HideBunlletShadowBomb_2();
}

void Bunllet::OnDestroy() {
  if (main == this) main = nullptr;
}

std::vector<Bunllet::Type> Bunllet::BuildTable() {
  data.clear();
  // When two rows share a type, the later one wins.
  for (const bunlletInfor& row : listBunlletInfor) data[row.type] = row;
  std::vector<Type> missing;
  for (Type kind : LOADED_KINDS) {
    if (data.count(kind) != 0) continue;
    missing.push_back(kind);
    eng::Log::Error(MODULE, "listBunlletInfor has no row for bullet kind " +
                                std::to_string(static_cast<int>(kind)) + "; it will load as a plain bubble");
  }
  // Remembered so that SetSpecialBunllet does not log the same kind again.
  reportedMissing_ = missing;
  return missing;
}

void Bunllet::Update() {
  if (state == State::Move) PopColorless();
}

void Bunllet::SetSpecialBunllet(Type newType, bool addChirld, bool playSound) {
  const auto row = data.find(newType);
  // Normal needs no row, as its picture comes from the bubble's own sprite.
  if (newType != Type::Normal && row == data.end()) {
    // Reported once when the scene started (BuildTable); the kind falls back to a plain bubble.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), newType) == reportedMissing_.end()) {
      reportedMissing_.push_back(newType);
      eng::Log::Error(MODULE, "no listBunlletInfor row for bullet kind " + std::to_string(static_cast<int>(newType)));
    }
    // The caller sees the failure in `type`, which is not the kind it asked for;
    // Booster::LoadOrCancel relies on this to spend nothing.
    type = Type::Normal;
    Reset();
    return;
  }
  // Marks a new load, so that a booster bar holding an earlier serial no longer takes this one for
  // its own.
  ++loadSerial;
  type = newType;
  if (addChirld && type != Type::Normal && PoolObj::main != nullptr) {
    // The graphic of the kind being replaced goes back to its pool, or it would be left hanging on the bullet.
    // (Without addChirld the caller has moved the right graphic onto the bullet already, as the swap does.)
    RemoveChirldObject();
    if (eng::GameObject* child = PoolObj::main->GetObj(row->second.typeChirld)) {
      child->transform().SetParent(&gameObject(), false);
      child->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
      child->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
      // It stands in for the bubble, so it is drawn where the bubble is: a pooled graphic keeps the sorting its
      // last user gave it (the sidekick's throw parks it behind the characters).
      if (auto* sr = child->GetComponent<eng::SpriteRenderer>(); sr != nullptr && render.Get() != nullptr) {
        sr->SetSortingLayer(render.Get()->SortingLayerName());
        sr->SetSortingOrder(render.Get()->SortingOrder());
      }
      chirld = child;
    }
    // The bubble's sprite is cleared so that it does not show together with the child graphic.
    if (eng::SpriteRenderer* r = render.Get()) r->SetSprite(static_cast<const eng::Sprite*>(nullptr));
  }
  if (playSound) MainAudio::Play(TypeAudio::booster_active);
  Reset();
}

void Bunllet::SetSpriteData(const ItemsData& newData) {
  ++loadSerial;
  myData = newData;
  // Must run before `type` becomes Normal, because RemoveChirld does nothing for a Normal bullet
  // and the graphic would stay attached.
  RemoveChirld();
  type = Type::Normal;
  if (eng::SpriteRenderer* r = render.Get()) r->SetSprite(newData.sprite);
}

void Bunllet::Reset() {
  if (gun == nullptr || gun->mainCharCtr == nullptr) return;
  transform().SetPosition(gun->mainCharCtr->ballPos);
}

void Bunllet::RemoveChirldObject() {
  if (eng::GameObject* child = chirld.Get()) {
    // Detached first, so that the pooled graphic no longer moves with the bullet.
    child->transform().SetParent(nullptr, true);
    if (PoolObj::main != nullptr) PoolObj::main->SetObj(child);
  }
  // Forgotten here, so a second call cannot hand the same graphic to the pool again.
  chirld.Reset();
}

void Bunllet::RemoveChirld() {
  if (type != Type::Normal) RemoveChirldObject();
}

void Bunllet::EnableDirect() {
  checkTarget = true;
  if (eng::GameObject* ring = circleRotate.Get()) ring->SetActive(true);
}

void Bunllet::DisableDirect() {
  checkTarget = false;
  if (eng::GameObject* ring = circleRotate.Get()) ring->SetActive(false);
}

void Bunllet::HideBunlletShadow() {
  if (eng::GameObject* s = shadow.Get()) s->SetActive(false);
}

void Bunllet::HideBunlletShadowBomb_2() {
  if (eng::GameObject* s = shadowBomb_2.Get()) s->SetActive(false);
}

void Bunllet::Go(eng::Vec2 directBall) {
  // From here on Update looks for colourless cells, and Booster refuses taps because the state is
  // not Stop.
  state = State::Move;
  if (checkTarget) {
    if (eng::GameObject* ring = circleRotate.Get()) ring->SetActive(false);
  }
  eng::Vec2 lastDirect;
  std::vector<eng::Vec2> path = TracePath(directBall, &lastDirect);
  // The traced path must hold at least one point. Its last one is replaced below: {A, wall, E}
  // becomes {A, wall, C} when C is the centre of a free cell near E, and stays as it was
  // otherwise.
  const eng::Vec2 endPoint = path.back();
  path.pop_back();
  std::optional<Vec2> cell;
  if (map != nullptr && map->IsHaveNearCell(endPoint)) cell = map->GetFreeGridInRadius(endPoint);
  if (cell) {
    path.push_back(map->GetWorldPos(cell->R, cell->C));
  } else {
    path.push_back(endPoint);
  }
  flightPath_ = path;
  flightHasTarget_ = cell.has_value();
  flightCell_ = cell.value_or(Vec2{});

  if (type == Type::Normal) {
    // Only a plain bubble costs a move, and not in Beat_The_Clock; boosters fly without that
    // charge.
    if (GameManager::modeGame != GameManager::ModGame::Beat_The_Clock && gun != nullptr) gun->UpdateMove(-1);
    GameDefine::PLAYED = true;
    MainAudio::Play(TypeAudio::bubble_shoot);
  } else {
    MainAudio::Play(TypeAudio::booster_shoot);
  }
  if (GameDefine::NUMBER_SHOTS + GameDefine::MOVE_BONUS == 0 && gun != nullptr && gun->preloadBubble != nullptr)
    gun->preloadBubble->SetActive(false);
  if (gameObject().ActiveInHierarchy()) {
    Run = StartRoutine(Fly(std::move(path), flightHasTarget_, flightCell_, lastDirect, endPoint));
  }
}

// Every special shares index 5. A plain bubble outside the five listed kinds, such as blue_2,
// gives -1, and ShowWallEffect then shows nothing.
int Bunllet::EffectIndex() const {
  if (type != Type::Normal) return 5;
  switch (myData.type) {
    case TypeItem::blue_1: return 0;
    case TypeItem::green: return 1;
    case TypeItem::purple_1: return 2;
    case TypeItem::red: return 3;
    case TypeItem::yellow: return 4;
    default: return -1;
  }
}

void Bunllet::ShowWallEffect(eng::Vec2 point) const {
  if (point.x == 5.5f) return;
  // The flash sits half a unit beyond the bounce, away from the middle line at 5.5: a bounce at
  // 10.5 shows it at 11, one at 0.5 shows it at 0.
  const float x = point.x > 5.5f ? point.x + 0.5f : point.x - 0.5f;
  const int index = EffectIndex();
  if (index < 0) return;
  // Hosted by the persistent effect pools, which park the effect again: a bullet put away at the end of
  // play does not leave a flash on screen.
  if (PoolManager* pools = PoolManager::poolManager) pools->StartRoutine(pools->GetEffectWall(index, x, point.y));
}

eng::Routine Bunllet::Fly(std::vector<eng::Vec2> path, bool hasTarget, Vec2 cell, eng::Vec2 lastDirect,
                          eng::Vec2 lastPos) {
  if (hasTarget) SetTrail(true);
  // Time left over from one segment counts towards the next, so a bounce does not slow the bullet.
  // At speed 10 a 2-unit segment takes 0.2 s; if the timer stands at 0.21, the next one starts at
  // 0.01.
  float carry = 0.0f;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const eng::Vec2 a = path[i], b = path[i + 1];
    const float duration = speed > 0.0f ? eng::Vec2::Distance(a, b) / speed : 0.0f;
    float timer = carry;
    while (true) {
      // A segment without length, or a speed of 0, counts as finished at once and avoids dividing
      // by zero.
      const float t = duration > 0.0f ? std::clamp(timer / duration, 0.0f, 1.0f) : 1.0f;
      const eng::Vec2 p = eng::Vec2::Lerp(a, b, t);
      transform().SetPosition({p.x, p.y, 0.0f});
      if (timer >= duration) break;
      co_await eng::NextFrame();
      timer += eng::Time::DeltaTime();
    }
    carry = timer - duration;
    // Only inner points are bounces. With three points the flash comes after the first segment,
    // and the second ends at the landing point.
    if (i + 2 < path.size()) ShowWallEffect(b);
  }
  if (hasTarget) SetTrail(false);
  StopRun(cell, lastDirect, hasTarget, lastPos);
  UpCount();
}

void Bunllet::StopRun(Vec2 cell, eng::Vec2 lastDirect, bool isHaveTarget, eng::Vec2 lastPos) {
  state = State::Wait;
  if (isHaveTarget) GameState::stateIngame = GameState::StateIngame::Wait;
  // Has to happen while `type` still names the special, or its graphic would not be returned.
  RemoveChirld();
  // Taken before the bullet is moved to its hiding place, because a miss shows its effect here.
  const eng::Vec3 at = transform().Position();
  transform().SetPosition({GameDefine::HIDE_POS.x, GameDefine::HIDE_POS.y, 0.0f});
  if (!isHaveTarget) {
    // The miss ends where the bubble stopped, with the pop effect of its kind only: nothing scores.
    if (MainObjControl* hub = MainObjControl::main) {
      if (EffectCtr* effects = hub->effect.Get()) effects->Show(at.x, at.y, myData.type);
    }
    // UpdateNewBubble sends the queue on only for a Normal bullet, so a special that missed must
    // be reset first.
    type = Type::Normal;
    UpdateNewBubble();
    return;
  }
  if (map == nullptr) return;
  // The grid clears the kind as it starts resolving; the boss reacts to the kind that was fired.
  const Type fired = type;
  map->InsertBunllet(type, cell, myData, lastDirect, lastPos);
  if (GameManager::mode == CENTRE_MODE && GameState::state == GameState::State::Ingame)
    map->RotateMap(cell, lastDirect, map->LocalPos[cell.R][cell.C]);
  if (GameManager::mode == BOSS_MODE) {
    if (ObjectiveBossCtr* boss = map->bossCtr.Get()) boss->CheckBossTurn(numberShootSucsses, fired);
  }
  // A miss has returned above, so only a shot that reached a cell refills the bar.
  if (InGameBoosterAds* bar = InGameBoosterAds::Instance) bar->RefillBoosterBar(1);
}

void Bunllet::PopColorless() {
  if (map == nullptr || !colliderEnabled) return;
  const eng::Vec3 p3 = transform().Position();
  const eng::Vec2 p{p3.x, p3.y};
  // Only the cell under the bullet and its neighbours are tested, not the whole grid.
  const Vec2 under = map->WorldToCell(p);
  std::vector<Vec2> cells{under};
  for (const Vec2& n : map->GetListNearVec2IncludeNull(under, {})) cells.push_back(n);
  // The flying bubble touches a cell when their circles overlap.
  const float touch = 2.0f * map->radius;
  for (const Vec2& c : cells) {
    Item* item = map->At(c.R, c.C);
    if (item == nullptr || item->type != TypeItem::colorless) continue;
    // With a radius of 0.5 the limit is 1.0, and a centre exactly 1.0 away does not count as
    // touched.
    if (eng::Vec2::Distance(map->GetWorldPos(c.R, c.C), p) >= touch) continue;
    map->Remove(item->row, item->col, true);
    item->Effect(false, 0);
  }
}

// Shakes the bubble that landed, or, when its cell is empty by now, the neighbours around that
// cell.
void Bunllet::Forces(Vec2 cell, eng::Vec2 lastDirect) {
  if (map == nullptr) return;
  if (Item* landed = map->At(cell.R, cell.C)) {
    landed->Force(bunlletForce, lastDirect, timeShake, false);
    return;
  }
  const eng::Vec2 centre = map->GetWorldPos(cell.R, cell.C);
  for (Item* near : map->GetListNear(cell)) {
    // A neighbour that is already running is left to finish.
    if (near->running) continue;
    // The shot's direction weighs twice the way outwards: a shot straight up, (0, 1), with a
    // neighbour one unit to the right gives (1, 2), about (0.45, 0.89) once normalised.
    const eng::Vec2 direction = (lastDirect * 2.0f + (near->Pos() - centre)).Normalized();
    near->Force(bunlletForce, direction, timeShake, true);
  }
}

void Bunllet::UpdateNewBubble() {
  PreloadBubble* queue = gun != nullptr ? gun->preloadBubble : nullptr;
  // With no shots left, a special still loaded or no queue, the bullet comes to rest; otherwise
  // `state` is left alone and the queue jumps.
  if (GameDefine::NUMBER_SHOTS + GameDefine::MOVE_BONUS <= 0 || type != Type::Normal || queue == nullptr) {
    state = State::Stop;
  } else {
    queue->Jump(0.0f);
  }
  // Runs in both cases, so the end of the game is also checked after the last shot.
  PopupController::CheckGameOver(false);
}

void Bunllet::DeclareWiring(eng::Wiring& w) const {
  w.Ref("map", map);
  w.Ref("gun", gun);
  w.Ref("render", render);
  w.Ref("shadow", shadow);
  w.Ref("shadowBomb_2", shadowBomb_2);
  w.Ref("circleRotate", circleRotate);
}

}  // namespace game
