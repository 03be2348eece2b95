// Popping a cell (Item::Effect and its variants) and the start of a fall (Item::Drop).
#include <cmath>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/Map.h"
#include "game/grid/ShotServices.h"
#include "game/items/Collider.h"
#include "game/items/Item.h"
#include "game/play/Gun.h"
#include "game/foundation/MainObjControl.h"

namespace game {
namespace {

// Score shown for an ordinary pop. The winning pop in Effect passes its own scoreWin instead.
constexpr std::int32_t PLAIN_SCORE = 10;
constexpr std::int32_t STEP_BUBBLE_MOVES = 3;

Map* Grid() { return MainObjControl::main ? MainObjControl::main->map.Get() : nullptr; }

// Does not clamp t: a value above 1 would overshoot b, so ScaleAndDisable passes it the result of
// Fraction.
eng::Vec3 Blend(eng::Vec3 a, eng::Vec3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Share of the duration elapsed, held within 0..1, e.g. 0.5 of 2 seconds gives 0.25. A duration of
// zero or less counts as finished, which also avoids the division by zero.
float Fraction(float timer, float duration) {
  if (duration <= 0) return 1.0f;
  const float t = timer / duration;
  return t < 0 ? 0 : (t > 1 ? 1 : t);
}

// Sizes other than 1 and 2, zero included, get the third sound.
TypeAudio BySize(std::int32_t size, TypeAudio one, TypeAudio two, TypeAudio other) {
  return size == 1 ? one : size == 2 ? two : other;
}

}  // namespace


// Pops the cell in two stages: dataInfor.group decides first, and only groups without a case there
// fall through to the switch on type. A new group case therefore hides any type case for its
// cells. The shake is stopped up front, since its routine would otherwise go on moving the icon of
// a cell that is being removed.
void Item::Effect(bool bubbleWin, int scoreWin) {
  StopShake();
  const auto particle = [this] { shot::Particle(*this, type); };
  const auto park = [this] { shot::Park(*this); };
  // Does not park the cell: ScaleAndDisable does so when the shrink ends, and also plays the
  // particle and the sound then. bubbleWin changes only the score effect.
  const auto plainPop = [&] {
    if (EffectCtr* effects = shot::Effects()) {
      if (bubbleWin) effects->CreatEffectScore(Pos(), scoreWin, false);
      else effects->CreatEffectScore(Pos(), PLAIN_SCORE, true);
    }
    if (gameObject().ActiveInHierarchy()) StartRoutine(ScaleAndDisable());
  };
  switch (dataInfor.group) {
    case GroupItem::Ice: shot::Play(TypeAudio::ice_destroyed); particle(); park(); return;
    case GroupItem::Wood:
      shot::Play(BySize(dataInfor.size, TypeAudio::wood_damaged_1, TypeAudio::wood_damaged_2, TypeAudio::wood_damaged_3));
      particle();
      park();
      return;
    case GroupItem::Stone: shot::Play(TypeAudio::rock_destroyed); particle(); park(); return;
    case GroupItem::Bubble: plainPop(); return;
    case GroupItem::WoodHit:
      shot::Play(BySize(dataInfor.size, TypeAudio::wood_destroyed_1, TypeAudio::wood_destroyed_2,
                        TypeAudio::wood_destroyed_3));
      particle();
      park();
      return;
    case GroupItem::Cloudy: shot::Particle(*this, TypeItem::blue_1); RemoveChild(); park(); return;
    case GroupItem::Honey:
      if (dataInfor.type == TypeItem::IceBuddyBubble) {
        shot::Play(TypeAudio::ice_buddy_bubble);
        // With a map the cell is handed over to it and not parked here; parking is the fallback
        // without one.
        if (Map* map = Grid()) map->IceBuddy_Collect(this);
        else park();
      } else {
        shot::Particle(*this, dataInfor.type);
        park();
      }
      return;
    case GroupItem::Dust_Evils: particle(); RemoveChild(); park(); return;
    case GroupItem::Dragon:
      if (Map* map = Grid()) map->Dragon_Big_Collect(this);
      else park();
      return;
    case GroupItem::PoisonBubble:
    case GroupItem::AddStepBubble: {
      particle();
      park();
      // Truncation drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. The value is
      // read after the park, so this relies on Park leaving dataInfor as it was.
      const auto moves = static_cast<std::int32_t>(std::trunc(dataInfor.valueBad));
      if (Gun* gun = shot::Launcher()) gun->UpdateMoveWithEffect(this, moves);
      return;
    }
    case GroupItem::DoubleBubble: shot::ShowDoubleNormal(Pos()); park(); return;
    case GroupItem::BubbleAddBubble2:
      particle();
      shot::Play(TypeAudio::bubble_add_bubble_2);
      park();
      if (Map* map = Grid()) map->AddTwoRandomBubble();
      return;
    case GroupItem::GroupColorBubble:
      // An inactive cell is skipped, so it gets neither a particle nor another park.
      if (gameObject().ActiveInHierarchy()) {
        particle();
        park();
      }
      return;
    // Groups not handled above are told apart by type below.
    default: break;
  }
  switch (type) {
    case TypeItem::colorless: particle(); park(); shot::Play(TypeAudio::colorless); return;
    case TypeItem::EggBomb: shot::Play(TypeAudio::booster_blast_pop_explode); particle(); park(); return;
    // The bud stays in place here; StepBud, started by BudItem, parks it once its flights are over
    // and MOVE_BONUS is back to 0.
    case TypeItem::Bud: particle(); return;
    case TypeItem::Power_Flower:
    case TypeItem::Splash_Flower: particle(); RemoveChild(); park(); return;
    case TypeItem::Dragon_small:
      if (Map* map = Grid()) map->AnimalAir(row, col);
      shot::Play(TypeAudio::pet_free);
      return;
    case TypeItem::Dragon_small_3:
    case TypeItem::Dragon_small_7:
      if (Map* map = Grid()) map->DragonSmall3And7(row, col);
      particle();
      shot::Play(TypeAudio::pet_free);
      return;
    case TypeItem::TimePoisonBubble: shot::Play(TypeAudio::rock_destroyed); particle(); park(); return;
    case TypeItem::SkyBubble2: shot::Play(TypeAudio::big_buddy_bubble); particle(); park(); return;
    case TypeItem::BogBubble2: particle(); shot::Play(TypeAudio::bog_bubble_2_break); park(); return;
    case TypeItem::GoldBubble: particle(); shot::Play(TypeAudio::wood_damaged_1); park(); return;
    case TypeItem::ChangeBubble2: plainPop(); return;
    case TypeItem::StepBubble:
      particle();
      park();
      if (Gun* gun = shot::Launcher()) gun->UpdateMoveWithEffect(this, STEP_BUBBLE_MOVES);
      return;
    default: particle(); park(); return;
  }
}

// The particle shows at once and only the park waits. The delayed call holds a UseRef instead of a
// bare pointer, because the cell may be gone when the delay ends.
void Item::EffectWithDelayReturnBall(float delay) {
  shot::Particle(*this, type);
  const eng::UseRef<Item> self(this);
  eng::DelayedCalls::After(delay, [self] {
    if (Item* item = self.Get()) shot::Park(*item);
  });
}

// Variant of Effect in which `kind` picks the particle while the cell's own group still picks the
// behaviour. Plain bubbles are parked at once, without the shrink of ScaleAndDisable, and groups
// with no case here just show the particle and park, with no sound.
void Item::EffectWithSpecificType(TypeItem kind) {
  StopShake();
  switch (dataInfor.group) {
    case GroupItem::Bubble:
      if (EffectCtr* effects = shot::Effects()) effects->CreatEffectScore(Pos(), PLAIN_SCORE, true);
      shot::Particle(*this, kind);
      shot::Park(*this);
      return;
    case GroupItem::Dragon:
      if (Map* map = Grid()) map->Dragon_Big_Collect(this);
      else shot::Park(*this);
      return;
    case GroupItem::PoisonBubble:
    case GroupItem::AddStepBubble: {
      shot::Particle(*this, kind);
      shot::Park(*this);
      const auto moves = static_cast<std::int32_t>(std::trunc(dataInfor.valueBad));
      if (Gun* gun = shot::Launcher()) gun->UpdateMoveWithEffect(this, moves);
      return;
    }
    case GroupItem::BubbleAddBubble2:
      shot::Particle(*this, kind);
      shot::Play(TypeAudio::bubble_add_bubble_2);
      shot::Park(*this);
      if (Map* map = Grid()) map->AddTwoRandomBubble();
      return;
    case GroupItem::GroupColorBubble:
      if (gameObject().ActiveInHierarchy()) {
        // Uses the cell's own type; `kind` is ignored for this group.
        shot::Particle(*this, type);
        shot::Park(*this);
      }
      return;
    default: shot::Particle(*this, kind); shot::Park(*this); return;
  }
}

// Shrinks or grows the cell from scale 1 to targetScaleOut, then bursts it. The park comes last
// because it gives the cell up, so nothing may touch the cell after it.
eng::Routine Item::ScaleAndDisable() {
  const eng::Vec3 one{1, 1, 1};
  transform().SetLocalScale(one);
  float timer = 0;
  // With `<=` a duration of 0 still runs one pass, which sets the final scale. For a duration of
  // 0.5 and frames of 0.25 the fractions are 0.5, 1 and 1 again, the last one clamped.
  while (timer <= durationEffectOut) {
    timer += eng::Time::DeltaTime();
    transform().SetLocalScale(Blend(one, targetScaleOut, Fraction(timer, durationEffectOut)));
    co_await eng::NextFrame();
  }
  shot::Particle(*this, type);
  shot::Play(TypeAudio::bubble_break);
  shot::Park(*this);
}

// Fades only the alpha, since `to` copies the other channels from the starting colour. The alpha
// stays at 0 afterwards. Callers must keep the cell unparked for the whole duration: StepPod waits
// 1.5 seconds after starting a 1.25 second fade. A duration of 0 leaves the colour untouched.
eng::Routine Item::FadeOutRender(float duration) {
  eng::SpriteRenderer* sprite = render.Get();
  if (!sprite) co_return;
  const eng::Color from = sprite->color;
  eng::Color to = from;
  to.a = 0;
  float timer = 0;
  while (timer < duration) {
    timer += eng::Time::DeltaTime();
    const float t = Fraction(timer, duration);
    // Fetched again on each pass, as the renderer may have gone while the routine was waiting for
    // the next frame.
    if (eng::SpriteRenderer* r = render.Get())
      r->color = {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                  from.a + (to.a - from.a) * t};
    co_await eng::NextFrame();
  }
}

// Hands the fall to the cell's Collider, passing x and y through unchanged. The two AnimalAir
// types never fall and are parked straight away.
void Item::Drop(float x, float y, float maxDropTime) {
  if (type == TypeItem::AnimalAir3 || type == TypeItem::AnimalAir6) {
    shot::Park(*this);
    return;
  }
  StopShake();
  Collider* body = collider.Get();
  if (!body) {
    // A cell without its physics wrapper cannot fall; it leaves the board at once.
    shot::Park(*this);
    return;
  }
  // Exactly 0 means no time limit is passed on; any other value goes to the variant with a maximum
  // time.
  if (maxDropTime == 0) body->Drop(x, y);
  else body->DropWithMaxTimeDestroy(x, y, maxDropTime);
}

}  // namespace game
