// The special bubbles that go off in their cell: the egg bomb's row sweep with its two rockets, the bomb and
// the big bomb, the meteor's bees and the star bubble's trails. Each operation takes the special off the grid
// the moment it fires, so the same special never fires twice; every later hit acts only on a cell that still
// holds the item it chose.
#include <algorithm>
#include <cmath>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/Wiring.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/foundation/CameraControl.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/ChosenCell.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/grid/ShotServices.h"
#include "game/items/Item.h"
#include "game/items/ItemEffect.h"

namespace game {
namespace {

constexpr float EGG_BOMB_START = 0.25f;
constexpr std::int32_t METEOR_TARGETS = 3;
constexpr float BEE_WAIT = 0.35f;
constexpr float BEE_TURN_MIN = 2.0f, BEE_TURN_MAX = 3.0f;
constexpr float STAR_MAX_MOVE = 0.75f, STAR_MIN_MOVE = 0.25f, STAR_MAX_DISTANCE = 15.0f;
constexpr float STAR_SPREAD = 0.75f;

bool IsUntouchable(TypeItem t) { return t == TypeItem::PigCenter || t == TypeItem::AnimalAir; }

void ShakeCamera(const Map& map) {
  if (CameraControl* camera = map.cameraControl.Get()) camera->ShakeCamera();
}

eng::GameObject* TakeEffect(PoolItem kind) { return PoolObj::main ? PoolObj::main->GetObj(kind) : nullptr; }

void ReturnEffect(const eng::UseRef<eng::GameObject>& obj) {
  if (eng::GameObject* o = obj.Get(); o && PoolObj::main) PoolObj::main->SetObj(o);
}

// What the egg bomb's sweep does to an item it reaches.
void SweepHit(Map& map, const ChosenCell& chosen) {
  Item* item = StillThere(map, chosen);
  if (!item) return;
  switch (item->type) {
    case TypeItem::EggBomb: map.EggBomb(chosen.r, chosen.c); break;
    case TypeItem::Bomb: map.Bomb(chosen.r, chosen.c); break;
    case TypeItem::Bomb_2: map.Bomb_2(chosen.r, chosen.c); break;
    case TypeItem::Meteor: map.ActiveMeteor(chosen.r, chosen.c); break;
    case TypeItem::StarBubble: map.ActiveStarBubble(chosen.r, chosen.c, TypeItem::None); break;
    case TypeItem::ColorBomb:
    case TypeItem::Rainbow: break;
    default:
      item->Effect(false, 0);
      map.Remove(chosen.r, chosen.c, true);
      break;
  }
}

// Sign of the x scale that makes a bee face from `from` toward `to`.
float Facing(float from, float to) { return to < from ? -1.0f : 1.0f; }

void SetScaleX(eng::GameObject* obj, float sign) {
  eng::Vec3 s = obj->transform().LocalScale();
  s.x = std::abs(s.x) * sign;
  obj->transform().SetLocalScale(s);
}

std::vector<ChosenCell> Choose(const std::vector<Item*>& items) {
  std::vector<ChosenCell> out;
  out.reserve(items.size());
  for (Item* item : items) out.emplace_back(item);
  return out;
}

// The targets chosen ahead by the neighbour reactions, while they are still on the board.
std::vector<Item*> PreCached(Item& special) {
  std::vector<Item*> out;
  for (const eng::Ref<Item>& ref : special.listPreCacheBubbles)
    if (Item* item = ref.Get(); item && item->gameObject().ActiveSelf()) out.push_back(item);
  return out;
}

}  // namespace

void Map::EggBomb(std::int32_t r, std::int32_t c) {
  Item* egg = At(r, c);
  if (!egg) return;
  // The sweep runs for the rest of the egg bomb's effect time; a table value below the start delay would
  // give negative steps and a rocket flying backwards in time.
  const float time = std::max(0.0f, egg->dataInfor.additionDelay - EGG_BOMB_START);
  const eng::Vec2 root = egg->Pos();
  const float angle = egg->transform().Rotation();
  speedRotate = 0.0f;
  egg->EffectWithDelayReturnBall(EGG_BOMB_START);
  Remove(r, c, true);
  const std::uint64_t shot = shotNumber;
  const eng::Ref<Map> self(this);
  eng::DelayedCalls::After(EGG_BOMB_START, [self, r, c, time, root, angle, shot] {
    Map* map = self.Get();
    if (!map) return;
    map->StartRoutine(map->HandleEggBomb(r, c, time, root, angle, shot));
    shot::Play(TypeAudio::rocket);
  });
}

eng::Routine Map::HandleEggBomb(std::int32_t r, std::int32_t mainCol, float time, eng::Vec2 root, float angle,
                                std::uint64_t shot) {
  std::vector<ChosenCell> leftSide, rightSide;
  for (std::int32_t j = 0; j < col; ++j) {
    if (j == mainCol) continue;
    Item* item = At(r, j);
    if (!item || IsUntouchable(item->type)) continue;
    (j > mainCol ? rightSide : leftSide).emplace_back(item);
  }
  std::reverse(leftSide.begin(), leftSide.end());
  std::int32_t currentLeft = mainCol - 1;
  std::int32_t currentRight = mainCol + 1;
  const std::int32_t maxLength = std::max(mainCol, col - mainCol);
  time = std::max(0.0f, time);
  const float stepTime = maxLength > 0 ? time / static_cast<float>(maxLength) : 0.0f;

  // The rockets follow the egg bomb's world turn; the sweep follows the grid row.
  eng::GameObject* leftRocket = TakeEffect(PoolItem::Rocket);
  eng::GameObject* rightRocket = TakeEffect(PoolItem::Rocket);
  const float reach = 2.0f * static_cast<float>(maxLength);
  const float flight = 2.0f * time;
  if (leftRocket) {
    leftRocket->transform().SetPosition({root.x, root.y, 0});
    leftRocket->transform().SetRotation(angle);
    eng::Tween::Move(leftRocket, eng::Vec3(root + eng::Rotate({-1, 0}, angle) * reach, 0), flight)
        .SetEase(eng::Ease::Linear);
  }
  if (rightRocket) {
    rightRocket->transform().SetPosition({root.x, root.y, 0});
    rightRocket->transform().SetLocalScale({-1, 1, 1});
    rightRocket->transform().SetRotation(angle);
    const eng::UseRef<eng::GameObject> left(leftRocket), right(rightRocket);
    eng::Tween::Move(rightRocket, eng::Vec3(root + eng::Rotate({1, 0}, angle) * reach, 0), flight)
        .SetEase(eng::Ease::Linear)
        .OnComplete([left, right] {
          if (eng::GameObject* o = right.Get()) o->transform().SetLocalScale({1, 1, 1});
          ReturnEffect(right);
          ReturnEffect(left);
        });
  } else if (leftRocket) {
    const eng::UseRef<eng::GameObject> left(leftRocket);
    eng::DelayedCalls::After(flight, [left] { ReturnEffect(left); });
  }
  ShakeCamera(*this);

  for (std::int32_t step = 0; step < maxLength; ++step) {
    if (currentLeft >= 0)
      for (const ChosenCell& e : leftSide)
        if (e.c == currentLeft) SweepHit(*this, e);
    if (currentRight <= col)
      for (const ChosenCell& e : rightSide)
        if (e.c == currentRight) SweepHit(*this, e);
    if (currentLeft >= 1) --currentLeft;
    if (currentRight < col) ++currentRight;
    co_await eng::Wait(stepTime);
  }
  CheckAloneItem({r, mainCol});
  // The sweep closes only the shot it was fired in: once the next shot has landed, its close is that shot's.
  if (shot == shotNumber) FinishShot(0.0f, {r, mainCol});
}

void Map::Bomb(std::int32_t r, std::int32_t c) {
  Item* bomb = At(r, c);
  if (!bomb) return;
  shot::Play(TypeAudio::booster_power_pop_explode);
  bomb->Effect(false, 0);
  Remove(r, c, true);
  ItemEffect::EffectBubbleBoom(*this, r, c);
  ShakeCamera(*this);
}

void Map::Bomb_2(std::int32_t r, std::int32_t c) {
  Item* bomb = At(r, c);
  if (!bomb) return;
  shot::Play(TypeAudio::booster_power_pop_explode);
  bomb->Effect(false, 0);
  Remove(r, c, true);
  ItemEffect::EffectBubbleBoom_2(*this, r, c);
  ShakeCamera(*this);
}

void Map::ActiveMeteor(std::int32_t r, std::int32_t c) {
  if (!At(r, c)) return;
  shot::Play(TypeAudio::booster_blast_pop_explode);
  StartRoutine(HandleMeteorBubble(r, c));
}

eng::Routine Map::HandleMeteorBubble(std::int32_t r, std::int32_t c) {
  Item* meteor = At(r, c);
  if (!meteor) co_return;
  std::vector<Item*> picked = PreCached(*meteor);
  if (picked.empty()) picked = ItemEffect::GetRandomItems(*this, METEOR_TARGETS, -1);
  const std::vector<ChosenCell> targets = Choose(picked);
  const eng::Vec2 from = meteor->Pos();
  meteor->listPreCacheBubbles.clear();
  meteor->Effect(false, 0);
  Remove(r, c, true);

  eng::Random& random = eng::Random::Global();
  const eng::Ref<Map> self(this);
  for (const ChosenCell& target : targets) {
    Item* item = StillThere(*this, target);
    if (!item) continue;  // the meteor's own cell, or a cell emptied since it was chosen
    const eng::Vec2 turn = from + random.OnUnitCircle() * random.Range(BEE_TURN_MIN, BEE_TURN_MAX);
    const eng::Vec2 to = item->Pos();
    const float d1 = std::clamp(eng::Vec2::Distance(turn, from) / 3.0f * 0.35f, 0.25f, 0.35f);
    const float d2 = std::clamp(eng::Vec2::Distance(to, turn) / 12.0f * 0.75f, 0.25f, 0.75f);
    const eng::UseRef<eng::GameObject> bee(TakeEffect(PoolItem::FlyingBee));
    if (eng::GameObject* b = bee.Get()) {
      b->transform().SetPosition({from.x, from.y, 0});
      SetScaleX(b, turn.x >= from.x ? 1.0f : -1.0f);
      eng::DelayedCalls::After(d1 + BEE_WAIT, [bee, turn, to] {
        if (eng::GameObject* o = bee.Get()) SetScaleX(o, Facing(turn.x, to.x));
      });
      eng::Sequence::Create()
          .AppendInterval(BEE_WAIT)
          .Append(eng::Tween::Move(b, eng::Vec3(turn, 0), d1))
          .Append(eng::Tween::Move(b, eng::Vec3(to, 0), d2));
    }
    // The sting lands with the bee; it is a delayed call so that it happens even without a bee to show.
    eng::DelayedCalls::After(BEE_WAIT + d1 + d2, [self, bee, target] {
      ReturnEffect(bee);
      Map* map = self.Get();
      if (!map) return;
      if (Item* hit = StillThere(*map, target)) {
        hit->Effect(false, 0);
        map->Remove(target.r, target.c, true);
      }
    });
  }
  co_await eng::NextFrame();
}

void Map::ActiveStarBubble(std::int32_t r, std::int32_t c, TypeItem bunlletType) {
  Item* star = At(r, c);
  if (!star) return;
  std::vector<Item*> targets = PreCached(*star);
  if (targets.empty()) targets = ItemEffect::GetListStarBubble(*this, bunlletType, -1);
  shot::Play(TypeAudio::rocket);
  star->listPreCacheBubbles.clear();
  star->Effect(false, 0);
  Remove(r, c, true);
  StartRoutine(HandleStarBubble(bunlletType, std::move(targets)));
}

eng::Routine Map::HandleStarBubble(TypeItem, std::vector<Item*> effectItems) {
  // Chosen before the first wait, while the list's items are where the star bubble found them.
  const std::vector<ChosenCell> targets = Choose(effectItems);
  if (targets.empty()) co_return;
  const float delayStep = std::min(STAR_SPREAD / static_cast<float>(targets.size()), GameDefine::DELAY_EFFECT_ITEM);
  eng::Random& random = eng::Random::Global();
  const eng::Ref<Map> self(this);
  for (const ChosenCell& target : targets) {
    Item* item = StillThere(*this, target);
    if (!item) continue;
    const eng::Vec2 from{random.Range(14.0f, 15.0f), random.Range(17.0f, 18.0f)};
    const eng::Vec2 to = item->Pos();
    const float move =
        std::clamp(eng::Vec2::Distance(from, to) / STAR_MAX_DISTANCE * STAR_MAX_MOVE, STAR_MIN_MOVE, STAR_MAX_MOVE);
    const eng::UseRef<eng::GameObject> trail(TakeEffect(PoolItem::StarBubbleTrail));
    if (eng::GameObject* t = trail.Get()) {
      t->transform().SetPosition({from.x, from.y, 0});
      eng::Tween::Move(t, eng::Vec3(to, 0), move).SetEase(eng::Ease::Linear);
    }
    eng::DelayedCalls::After(move, [self, trail, target] {
      shot::Play(TypeAudio::rocket);
      ReturnEffect(trail);
      Map* map = self.Get();
      if (!map) return;
      if (Item* hit = StillThere(*map, target)) {
        hit->EffectWithSpecificType(TypeItem::StarBubble);
        map->Remove(target.r, target.c, true);
      }
    });
    co_await eng::Wait(delayStep);
  }
}

void Map::DeclareSpecialsWiring(eng::Wiring& w) const {
  const PoolObj* pool = PoolObj::main;
  if (!pool) return;
  for (PoolItem kind : {PoolItem::Rocket, PoolItem::FlyingBee, PoolItem::StarBubbleTrail, PoolItem::ShurikenEffect,
                        PoolItem::Fireball, PoolItem::SuperPop}) {
    const bool hasRow = std::any_of(pool->listInputObj.begin(), pool->listInputObj.end(), [kind](const InputObj& row) {
      return row.type == kind && !row.templateObj.empty();
    });
    w.Check("pool " + eng::EnumNames<PoolItem>::Name(kind), hasRow, "has no pool row with a template");
  }
}

std::vector<Item*> Map::GetListSameColor(TypeItem type, std::int32_t r, std::int32_t c) const {
  std::vector<Item*> out;
  if (Item* origin = At(r, c)) out.push_back(origin);
  for (std::int32_t i = std::clamp(minRow - 8, 0, std::max(0, minRow)); i < row; ++i)
    for (std::int32_t j = 0; j < col; ++j)
      if (Item* item = At(i, j); item && item->type == type) out.push_back(item);
  return out;
}

}  // namespace game
