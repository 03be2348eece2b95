/*
 * Alternates the player's shots with the boss's answer as a chain of timed steps. SettingBoss
 * stores the record and loads the first threshold, and has to come first, since CheckBossTurn does
 * nothing without a record. Once the successes reach the threshold, CheckBossTurn flips
 * GameState::playerBossSate and asks Fade for EnableBoss. That starts BossTurn, whose Fly routines
 * change the map through ReplateItem; it then loads the next turn's values and fades to
 * DisableBoss, which hands the turn back. The meter runs beside this as its own routine, sharing
 * currentShot, processFill and running.
 */
#include "game/play/ObjectiveBossCtr.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Wiring.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/FaderControl.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/items/Item.h"
#include "game/screens/UI.h"

namespace game {
namespace {

constexpr const char* MODULE = "ObjectiveBossCtr";

// TABLE is filled by position, so the order of these fields and the order inside its rows must
// change together.
struct ColourRow {
  TypeItem colour, cloudy, honey, dust;
};
constexpr ColourRow TABLE[] = {
    {TypeItem::blue_1, TypeItem::BlueCloudy, TypeItem::HoneyBlue, TypeItem::Dust_Evils_Blue},
    {TypeItem::green, TypeItem::GreenCloudy, TypeItem::HoneyGreen, TypeItem::Dust_Evils_Green},
    {TypeItem::red, TypeItem::RedCloudy, TypeItem::HoneyRed, TypeItem::Dust_Evils_Red},
    {TypeItem::purple_1, TypeItem::PurpleCloudy, TypeItem::HoneyPurple, TypeItem::Dust_Evils_Purple},
    {TypeItem::yellow, TypeItem::YellowCloudy, TypeItem::HoneyYellow, TypeItem::Dust_Evils_Yellow},
};

const ColourRow* RowOf(TypeItem target) {
  for (const ColourRow& r : TABLE)
    if (r.colour == target) return &r;
  return nullptr;
}

// The value of turn t of a record's array: element 0 for every turn when randomised, else t modulo its length.
std::int32_t TurnValue(const std::vector<std::int32_t>& values, bool first, std::int32_t turn) {
  // Besides giving 0 for an empty array, this keeps the modulo below from dividing by zero. With
  // {3, 5}, turns 0, 1 and 2 give 3, 5 and 3.
  if (values.empty()) return 0;
  if (first) return values.front();
  return values[static_cast<std::size_t>(turn) % values.size()];
}

Map* TheMap() { return MainObjControl::main != nullptr ? MainObjControl::main->map.Get() : nullptr; }

void Puff(PoolItem kind, eng::Vec2 at) {
  if (PoolObj::main == nullptr) return;
  eng::GameObject* fx = PoolObj::main->GetObj(kind);
  if (fx == nullptr) return;
  fx->transform().SetPosition({at.x, at.y, 0});
  // The Ref is read again when the delayed call fires, so an effect destroyed in the meantime is
  // skipped.
  eng::Ref<eng::GameObject> ref(fx);
  eng::DelayedCalls::After(ObjectiveBossCtr::CLOUD_SECONDS, [ref] {
    if (eng::GameObject* o = ref.Get(); o != nullptr && PoolObj::main != nullptr) PoolObj::main->SetObj(o);
  });
}

// A projectile shows what it will make of its target: the lava and dust kinds carry their overlay, as
// those cells do on the grid. The pool takes the overlay back with the projectile.
void DecorateProjectile(Item& projectile, TypeItem kind) {
  if (kind == TypeItem::Lava_Broken) {
    projectile.AddChirld(PoolItem::Lava_Broken, {0, 0, 0});
  } else if (kind == TypeItem::Lava_Broken_Hit) {
    projectile.AddChirld(PoolItem::Lava_Broken_Hit, {0, 0, 0});
  } else if (kind == TypeItem::Dust_Evils_Blue) {
    projectile.AddChirld(PoolItem::Dust_Evils, {0, 0, 0});
  } else if (projectile.dataInfor.group == GroupItem::Lava) {
    projectile.AddChirld(PoolItem::Lava, {0, 0, 0});
  }
}

}  // namespace

// Cloudy, honey and dust projectiles take their colour from the target, not from their own name:
// BlueCloudy or Cloudy_bomb on red gives RedCloudy. For them a target without a colour row keeps
// its kind; other projectiles impose their own kind.
TypeItem ObjectiveBossCtr::ReplacementKind(TypeItem projectile, TypeItem target) {
  const ColourRow* row = RowOf(target);
  switch (projectile) {
    case TypeItem::BlueCloudy:
    case TypeItem::Cloudy_bomb: return row ? row->cloudy : target;
    case TypeItem::HoneyBlue:
    case TypeItem::Honey_bomb: return row ? row->honey : target;
    case TypeItem::Dust_Evils_Blue: return row ? row->dust : target;
    default: return projectile;
  }
}

void ObjectiveBossCtr::Trigger(const char* name) {
  if (eng::Animator* a = anim.Get()) a->SetTrigger(name);
}

void ObjectiveBossCtr::PlayFire() { Trigger("Fire"); }
void ObjectiveBossCtr::PlaySee() { Trigger("See"); }
void ObjectiveBossCtr::PlayCare() { Trigger("Care"); }
void ObjectiveBossCtr::PlayHope() { Trigger("Hope"); }
void ObjectiveBossCtr::PlayHappy() {
  Trigger("Happy");
  HideMeter();
}
void ObjectiveBossCtr::PlaySad() {
  Trigger("Sad");
  HideMeter();
}
void ObjectiveBossCtr::PlayHappyLost() { Trigger("HappyLost"); }
void ObjectiveBossCtr::PlayHappyWin() { Trigger("HappyWin"); }
void ObjectiveBossCtr::PlayHappyStart() { Trigger("HappyStart"); }
void ObjectiveBossCtr::SetActive(bool active) { gameObject().SetActive(active); }

void ObjectiveBossCtr::HideMeter() {
  if (eng::GameObject* c = counter.Get()) c->SetActive(false);
}

void ObjectiveBossCtr::SetFill(float v) {
  processFill = v;
  if (eng::GameObject* img = processImg.Get()) {
    const eng::Vec3 s = img->transform().LocalScale();
    img->transform().SetLocalScale({std::clamp(v, 0.0f, 1.0f), s.y, s.z});
  }
}

void ObjectiveBossCtr::SettingBoss(GameBossBehaviour behaviour) {
  // A refused record returns before anything changes, so a boss set earlier stays in force with
  // its turn count.
  if (const std::string problem = behaviour.Problem(); !problem.empty()) {
    eng::Log::Error(MODULE, "boss behaviour refused: " + problem);
    return;
  }
  boss = std::move(behaviour);
  playerShots = 0;
  SettupNextTurn();
  if (eng::GameObject* d = dask.Get()) d->SetActive(false);
}

void ObjectiveBossCtr::SettupNextTurn() {
  if (!boss) return;
  player_shots_before_turn = TurnValue(boss->player_shots_before_turn, boss->randomise_player_shots, playerShots);
  number_shots_fired = TurnValue(boss->number_shots_fired, boss->randomise_shots_fired, playerShots);
  // Advanced after both reads, so the counter runs one ahead of the values in use. With thresholds
  // {3, 4}, not randomised, the first call loads 3 and the call at the end of the boss's turn
  // loads 4.
  ++playerShots;
}

void ObjectiveBossCtr::CheckBossTurn(std::int32_t shootSucsses, Bunllet::Type oldType) {
  if (!boss) return;
  if (shootSucsses >= player_shots_before_turn) {
    // Set before the fade is requested, so the delay until EnableBoss already belongs to the
    // boss's turn.
    GameState::playerBossSate = GameState::PlayerBossState::bossShoot;
    PlayFire();
    Fade(FIRE_FADE_AFTER, &ObjectiveBossCtr::EnableBoss);
  } else if (oldType != Bunllet::Type::Normal) {
    PlayCare();
  } else if (eng::Random::Global().Value() > 0.5f) {
    PlaySee();
  }
  UpdateProcess(shootSucsses);
}

// Without a fader the same call runs after the same delay, so the turn still moves on. The Ref
// drops the call if the boss object is gone by then.
void ObjectiveBossCtr::Fade(float delay, void (ObjectiveBossCtr::*atDark)()) {
  eng::Ref<ObjectiveBossCtr> self(this);
  auto call = [self, atDark] {
    if (ObjectiveBossCtr* b = self.Get()) (b->*atDark)();
  };
  FaderControl* fader = UI::main != nullptr ? UI::main->fader.Get() : nullptr;
  if (fader != nullptr) {
    fader->Fade(delay, call);
  } else {
    eng::DelayedCalls::After(delay, call);
  }
}

void ObjectiveBossCtr::UpdateProcess(std::int32_t shots) {
  // Moves the meter one step per call, however far ahead shots is. With currentShot 0 and shots 2,
  // it goes to step 1 and fills to listTarget[1], 0.2.
  if (currentShot >= shots) return;
  if (eng::GameObject* c = counter.Get()) c->SetActive(true);
  // running stays set through the waits at the end of FillRoutine, so this also cancels a pending
  // HideMeter that would hide the meter during the new fill.
  if (running) StopRoutine(fill_);
  ++currentShot;
  const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(currentShot), listTarget.size() - 1);
  fill_ = StartRoutine(FillRoutine(listTarget.empty() ? 0.0f : listTarget[index]));
}

eng::Routine ObjectiveBossCtr::FillRoutine(float to) {
  running = true;
  // Starting from the current value lets an interrupted fill continue without a jump. Going from
  // 0.2 to 0.4 in 0.3 seconds, t = 0.15 shows 0.3.
  const float from = processFill;
  for (float t = 0; t < duration; t += eng::Time::DeltaTime()) {
    SetFill(from + (to - from) * (duration > 0 ? t / duration : 1.0f));
    co_await eng::NextFrame();
  }
  SetFill(to);
  // Step 5 shows the result for a second and then clears the meter for a new round. Step 4 leaves
  // it on screen, and lower steps hide it but keep the fill.
  if (currentShot >= 5) {
    co_await eng::Wait(1.0f);
    HideMeter();
    SetFill(0);
    currentShot = 0;
  } else if (currentShot < 4) {
    co_await eng::Wait(1.5f);
    HideMeter();
  }
  running = false;
}

void ObjectiveBossCtr::EnableBoss() {
  if (eng::GameObject* d = dask.Get()) d->SetActive(true);
  if (eng::SpriteRenderer* r = bossRender.Get()) r->SetSortingOrder(0);
  StartRoutine(BossTurn());
}

void ObjectiveBossCtr::DisableBoss() {
  GameState::playerBossSate = GameState::PlayerBossState::playerShoot;
  if (eng::SpriteRenderer* r = bossRender.Get()) r->SetSortingOrder(-10);
  if (eng::GameObject* d = dask.Get()) d->SetActive(false);
}

eng::Routine ObjectiveBossCtr::BossTurn() {
  co_await eng::Wait(TURN_WAIT);
  Map* map = TheMap();
  std::vector<Item*> targets = map != nullptr ? map->GetRandomBossShotBubbles() : std::vector<Item*>{};
  // The smallest of the cap, the record's number and the targets found: 3 shots with 2 targets
  // make 2. A negative number is raised to 0 before the cast, which would turn it into a huge
  // count.
  const std::size_t n = std::min({MAX_PROJECTILES, static_cast<std::size_t>(std::max(0, number_shots_fired)),
                                  targets.size()});
  const std::vector<TypeItem>& kinds = boss->possible_bubble_types;
  const TypeItem kind = kinds[static_cast<std::size_t>(eng::Random::Global().RangeInt(0, static_cast<int>(kinds.size())))];
  SpriteManager* sprites = MainObjControl::main != nullptr ? MainObjControl::main->spriteManager.Get() : nullptr;
  std::vector<std::pair<eng::Ref<Item>, eng::Ref<Item>>> shots;
  for (std::size_t i = 0; i < n && sprites != nullptr && PoolObj::main != nullptr; ++i) {
    Item* p = PoolObj::main->GetItem(sprites->GetID(kind), false);
    if (p == nullptr) continue;
    p->transform().SetPosition({startShot.x, startShot.y, 0});
    // The whole volley is taken from the pool before the first launch, so zero scale hides each
    // projectile until Fly gives it startFlyScale.
    p->transform().SetLocalScale({0, 0, 1});
    DecorateProjectile(*p, kind);
    shots.emplace_back(p, targets[i]);
  }
  for (auto& [projectile, target] : shots) {
    MainAudio::Play(TypeAudio::booster_shoot);
    // Fly is not awaited, so flights overlap: launches are half a second apart, while 9 units at
    // speed 9 take a second.
    StartRoutine(Fly(projectile, target, kind));
    co_await eng::Wait(SHOT_GAP);
  }
  co_await eng::Wait(TURN_END_WAIT);
  if (MainObjControl::main != nullptr) {
    if (Bunllet* b = MainObjControl::main->bunllet.Get()) b->numberShootSucsses = 0;
  }
  SettupNextTurn();
  Fade(END_FADE_AFTER, &ObjectiveBossCtr::DisableBoss);
}

eng::Routine ObjectiveBossCtr::Fly(eng::Ref<Item> projectile, eng::Ref<Item> target, TypeItem kind) {
  Item* p = projectile.Get();
  Item* t = target.Get();
  if (p == nullptr || t == nullptr) co_return;
  p->transform().SetLocalScale(startFlyScale);
  p->SetLayer(SpriteManager::bossItemLayer);
  const eng::Vec3 from = p->transform().Position();
  const eng::Vec2 to2 = t->Pos();
  const eng::Vec3 to{to2.x, to2.y, 0};
  // A speed of zero or less gives a flight of 0, which skips the loop with its divisions by flight
  // and lands the hit at once.
  const float flight = speed > 0 ? std::hypot(to.x - from.x, to.y - from.y) / speed : 0.0f;
  for (float e = 0; e < flight; e += eng::Time::DeltaTime()) {
    Item* q = projectile.Get();
    if (q == nullptr) co_return;
    const float k = e / flight;
    q->transform().SetPosition({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, 0});
    // Full size comes after a fifth of the flight: from 0.3, a tenth of the way gives 0.3 + 0.7 *
    // 0.5 = 0.65. startFlyScale.x must not exceed 1, because std::clamp needs its bounds in order.
    const float s = std::clamp(startFlyScale.x + (1.0f - startFlyScale.x) * (e * 5.0f / flight), startFlyScale.x, 1.0f);
    q->transform().SetLocalScale({s, s, 1});
    co_await eng::NextFrame();
  }
  // The target may have left play during the flight, so it is looked up again and changed only
  // while Active. The projectile goes back to the pool either way.
  if (Item* target2 = target.Get(); target2 != nullptr && target2->status == ItemStatus::Active) ReplateItem(*target2, kind);
  if (Item* q = projectile.Get(); q != nullptr && PoolObj::main != nullptr) PoolObj::main->SetBall(q);
}

void ObjectiveBossCtr::ReplateItem(Item& target, TypeItem kind) {
  Map* map = TheMap();
  if (map == nullptr) return;
  const std::int32_t r = target.row, c = target.col;
  const TypeItem becomes = ReplacementKind(kind, target.type);
  const bool big = kind == TypeItem::Cloudy_bomb || kind == TypeItem::Honey_bomb;
  if (kind != TypeItem::Dust_Evils_Blue) Puff(big ? PoolItem::CloudyEffect_Big : PoolItem::CloudyEffect_Small, target.Pos());
  map->SwitchItem(r, c, becomes);
  if (!big) return;
  for (Item* near : map->GetListNear(Vec2{r, c})) {
    // Neighbours take the kind worked out for the centre: a Cloudy_bomb on green turns adjacent
    // red bubbles into GreenCloudy too.
    if (near != nullptr && near->dataInfor.group == GroupItem::Bubble) map->SwitchItem(near->row, near->col, becomes);
  }
}

void ObjectiveBossCtr::DeclareWiring(eng::Wiring& w) const {
  w.Ref("dask", dask);
  w.Ref("bossRender", bossRender);
  w.Ref("anim", anim);
  w.Ref("counter", counter);
  w.Ref("processImg", processImg);
}

}  // namespace game
