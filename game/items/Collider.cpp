/*
 * Gives a grid cell its physics body and carries it through a fall. Drop makes the body dynamic
 * and pushes it, a contact with a floor or a time limit ends the fall through DestroyBall or plain
 * parking, and Reset returns the body to a still, kinematic state with its shapes off. `isDisable`
 * marks a fall that has ended, so later contacts and timers are ignored, and `fallNumber` tells
 * the falls of a reused cell apart.
 */
#include "game/items/Collider.h"

#include "engine/core/Wiring.h"

#include <vector>

#include "engine/core/Contact2D.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Body2D.h"
#include "engine/scene/Physics2D.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "game/foundation/EffectCtr.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameState.h"
#include "game/grid/ShotServices.h"
#include "game/items/Item.h"
#include "game/services/QBLib.h"

namespace game {
namespace {

constexpr float MIN_GRAVITY_SCALE = 0.5f;
constexpr float MAX_GRAVITY_SCALE = 1.0f;
constexpr eng::Vec3 SWELL_SCALE{1.2f, 1.2f, 1.2f};
constexpr eng::Vec3 SHRINK_SCALE{0.5f, 0.5f, 0.5f};

// The physics layers of cells: a falling cell passes through the grid and the other falling cells, and
// meets only the bottoms.
void RegisterLayers() {
  eng::PhysicsLayers& layers = eng::Physics2D::World().Layers();
  // The layers belong to the shared physics world, so only the first cell to wake sets them up.
  if (layers.IndexOf(Collider::LAYER_FALLING) >= 0 && layers.IndexOf(Collider::LAYER_IN_GRID) >= 0) return;
  layers.Add(Collider::LAYER_IN_GRID);
  layers.Add(Collider::LAYER_FALLING);
  layers.SetCollision(Collider::LAYER_FALLING, Collider::LAYER_IN_GRID, false);
  layers.SetCollision(Collider::LAYER_FALLING, Collider::LAYER_FALLING, false);
  layers.SetCollision(Collider::LAYER_IN_GRID, Collider::LAYER_IN_GRID, false);
}

// The clamp makes a timer that runs past the duration land exactly on `b`, and a duration of zero
// gives `b` at once. Halfway from 1 to 1.2 is 1.1.
eng::Vec3 Blend(eng::Vec3 a, eng::Vec3 b, float timer, float duration) {
  float t = duration > 0 ? timer / duration : 1.0f;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Relies on the plain colours being numbered 0 to 6 in TypeItem.
bool IsPlainColour(TypeItem t) { return static_cast<std::int32_t>(t) >= 0 && static_cast<std::int32_t>(t) <= 6; }

// Both ends are included, so the kinds of a family must stay next to each other in TypeItem; a
// kind inserted between them joins the family.
bool InRange(TypeItem t, TypeItem first, TypeItem last) {
  const auto v = static_cast<std::int32_t>(t);
  return v >= static_cast<std::int32_t>(first) && v <= static_cast<std::int32_t>(last);
}

}  // namespace

void Collider::Awake() {
  RegisterLayers();
  // Body() may have run this already, and a second pass would add another body.
  if (rb) return;
  eng::BodyDef def;
  def.type = eng::BodyType::Kinematic;
  // Drawn once for each body, so cells released together fall at different rates.
  def.gravityScale = eng::Random::Global().Range(MIN_GRAVITY_SCALE, MAX_GRAVITY_SCALE);
  def.layer = std::string(LAYER_IN_GRID);
  def.awake = false;
  auto* body = gameObject().AddComponent<eng::Body2D>(def);
  rb = body;
  eng::ShapeDef circle = eng::ShapeDef::Circle(circleRadius);
  circle.enabled = circleEnabled;
  circle.restitution = bounce;
  circle.friction = friction;
  circleShape_ = body->AddShape(circle);
  SetShapes(circleEnabled, boxEnabled);
}

// Builds the body on demand for an active cell whose Awake has not run yet. An inactive cell
// without a body gives null, which callers must check.
eng::Body2D* Collider::Body() {
  if (!rb && gameObject().ActiveInHierarchy()) Awake();
  return rb;
}

Item* Collider::Owner() const { return gameObject().GetComponent<Item>(); }

void Collider::SetShapes(bool circle, bool box) {
  eng::Body2D* body = rb;
  if (!body) return;
  if (circleShape_ >= 0) body->SetShapeEnabled(circleShape_, circle);
  // Box shapes are kept by width and added on first use. Going from width 1 to 2 and back to 1
  // leaves two shapes, and the loop below turns on only the one that matches `boxSize`.
  if (box && !boxShapes_.count(boxSize.x)) {
    eng::ShapeDef def = eng::ShapeDef::Box(boxSize);
    def.enabled = false;
    boxShapes_[boxSize.x] = body->AddShape(def);
  }
  for (const auto& [width, index] : boxShapes_) body->SetShapeEnabled(index, box && width == boxSize.x);
}

// Also clears `isDisable`, so code that ends a fall must set the flag again after calling this.
void Collider::Reset() {
  dynamicBody = false;
  circleEnabled = false;
  boxEnabled = false;
  isDisable = false;
  if (eng::Body2D* body = rb) {
    body->SetType(eng::BodyType::Kinematic);
    body->SetVelocity({0, 0});
    body->SetAwake(false);
    body->SetLayer(LAYER_IN_GRID);
  }
  SetShapes(false, false);
  SetEnabled(false);
}

// Adds to the shapes already on: enabling the box leaves an enabled circle as it was.
void Collider::EnableCollider(bool isCircle) {
  if (isCircle) {
    circleEnabled = true;
  } else {
    boxEnabled = true;
  }
  SetShapes(circleEnabled, boxEnabled);
  SetEnabled(true);
}

void Collider::SetActiveRigitbody(bool on) {
  dynamicBody = on;
  eng::Body2D* body = Body();
  if (!body) return;
  body->SetType(on ? eng::BodyType::Dynamic : eng::BodyType::Kinematic);
  body->SetAwake(on);
}

void Collider::Drop(float, float) {
  // A timed destroy still waiting from an earlier fall sees a different number and does nothing.
  ++fallNumber;
  // A kinematic body takes its transform's place only at the next physics step, and a dynamic one never
  // does: a cell placed and released in the same frame (the pieces of a creature burst, a reused cell) would
  // otherwise fall from wherever its body was left.
  if (eng::Body2D* body = Body()) body->Teleport(transform().Position().XY());
  SetActiveRigitbody(true);
  gameObject().SetLayer(eng::Layers::NameToLayer(LAYER_FALLING));
  // The body's layer is what the collision pairs of RegisterLayers act on; left on the grid layer,
  // the cell would not pass through the cells still in place under the falling rules.
  if (eng::Body2D* body = rb) body->SetLayer(LAYER_FALLING);
  SetEnabled(true);
  Item* item = Owner();
  if (item) {
    if (eng::SpriteRenderer* sprite = item->render.Get()) sprite->SetSortingLayer(std::string(GameDefine::SL_EFFECT));
    const GroupItem group = item->dataInfor.group;
    // Labels and the shield are separate renderers, so they have to change sorting layer along
    // with the cell's own sprite.
    const bool counter = group == GroupItem::PoisonBubble || group == GroupItem::AddStepBubble ||
                         item->type == TypeItem::PlasterBubble;
    if (counter)
      if (eng::TextLabel* label = item->textMesh.Get()) label->SetSortingLayer(std::string(GameDefine::SL_EFFECT));
    if (group == GroupItem::DoubleBubble)
      if (eng::SpriteRenderer* shield = item->bubbleDoubleShield.Get())
        shield->SetSortingLayer(std::string(GameDefine::SL_EFFECT));
  }
  // A cell that had a box in the grid falls with the circle as well.
  if (boxEnabled) {
    circleEnabled = true;
    SetShapes(true, true);
  }
  eng::Random& random = eng::Random::Global();
  // The sideways factor can be negative, zero or positive, while the vertical one is at least 7,
  // so the push is mainly vertical. Factors of -3 and 8 give a push of (-3 * force, 8 * force).
  const int a = random.RangeInt(-5, 5);
  const int b = random.RangeInt(7, 12);
  lastPush = {force * static_cast<float>(a), force * static_cast<float>(b)};
  if (eng::Body2D* body = rb) body->ApplyForce(lastPush);
}

void Collider::DropWithMaxTimeDestroy(float x, float y, float time) {
  Drop(x, y);
  const eng::UseRef<Collider> self(this);
  const std::uint64_t fall = fallNumber;
  eng::DelayedCalls::After(time, [self, fall] {
    Collider* collider = self.Get();
    // Skips a cell that is gone, has been dropped again since, or has already ended this fall.
    if (!collider || collider->fallNumber != fall || collider->isDisable) return;
    if (!collider->gameObject().ActiveInHierarchy()) return;
    collider->DestroyBall();
  });
}

void Collider::OnCollisionEnter2D(const eng::Contact2D& contact) {
  // Only a cell that is falling and has not ended may react, so a second floor contact cannot
  // score or park it again.
  if (GameState::state == GameState::State::Waiting || isDisable || !dynamicBody) return;
  // A bud's moves are still flying from it: parking it would stop them, so it ends as on the scoring
  // bottom and its own routine parks it once they have arrived.
  const Item* item = Owner();
  const bool bud = item && item->type == TypeItem::Bud;
  if (contact.otherTag == TAG_SCORING_BOTTOM || (bud && contact.otherTag == TAG_PARKING_BOTTOM)) {
    DestroyBall();
  } else if (contact.otherTag == TAG_PARKING_BOTTOM) {
    Reset();
    // Set after Reset, which clears it. This floor gives no sound, particle or score.
    isDisable = true;
    if (Item* item = Owner()) shot::Park(*item);
  }
}

void Collider::DestroyBall() {
  Item* item = Owner();
  if (!item) return;
  const TypeItem type = item->type;
  // Uses the cell's position at the time of the call, so the branches below show the particle
  // before they park the cell.
  const auto particle = [&](TypeItem kind) { shot::Particle(*item, kind); };
  const auto park = [&] { shot::Park(*item); };
  isDisable = true;
  if (IsPlainColour(type)) {
    shot::Play(TypeAudio::bubble_bounce);
    // The routine does its own Reset and parks the cell when the animation is over, hence the
    // early return. Parking here would hide the ball before it swells.
    StartRoutine(SwellAndShrink());
    // Only plain colours count towards the pop_bubbles quest.
    if (QBLib::qbLib)
      if (DailyQuests* quests = QBLib::qbLib->dailyQuest.Get()) quests->SetValueQuest(TypeQuest::pop_bubbles);
    return;
  }
  if (type == TypeItem::colorless) {
    shot::Play(TypeAudio::colorless);
    particle(type);
    Reset();
    park();
  } else if (type == TypeItem::PigCenter || type == TypeItem::AnimalAir3) {
    Reset();
    park();
  } else if (InRange(type, TypeItem::Ice1, TypeItem::Ice3)) {
    particle(type);
    shot::Play(TypeAudio::ice_destroyed);
    Reset();
    park();
  } else if (InRange(type, TypeItem::Stone1, TypeItem::Stone3) || type == TypeItem::Dracula ||
             type == TypeItem::TimePoisonBubble) {
    shot::Play(TypeAudio::rock_destroyed);
    particle(type);
    Reset();
    park();
  } else if (InRange(type, TypeItem::BlueCloudy, TypeItem::YellowCloudy)) {
    Reset();
    item->RemoveChild();
    park();
  } else if (type == TypeItem::EggBomb || type == TypeItem::RandomCloudy || type == TypeItem::ColorBomb) {
    if (type == TypeItem::EggBomb) shot::Play(TypeAudio::bubble_bounce);
    particle(TypeItem::blue_1);
    Reset();
    park();
  } else if (InRange(type, TypeItem::HoneyRandom, TypeItem::HoneyYellow) || type == TypeItem::Honey_bomb ||
             type == TypeItem::IceToxin || type == TypeItem::IceBuddyBubble) {
    shot::Play(TypeAudio::honey_comb);
    particle(item->dataInfor.type);
    park();
  } else if (type == TypeItem::Bud) {
    particle(type);
    Reset();
  } else if (InRange(type, TypeItem::Dust_Evils_Red, TypeItem::Dust_Evils_Yellow)) {
    Reset();
    item->RemoveChild();
    particle(TypeItem::BlueCloudy);
    park();
  } else if (InRange(type, TypeItem::Double_blue_1, TypeItem::Double_yellow)) {
    shot::Play(TypeAudio::wood_destroyed_3);
    shot::ShowDoubleNormal(item->Pos());
    Reset();
    park();
  } else if (type == TypeItem::StarBubble) {
    shot::Play(TypeAudio::rocket);
    particle(type);
    Reset();
    park();
  } else if (type == TypeItem::BogBubble2) {
    shot::Play(TypeAudio::bog_bubble_2_break);
    particle(type);
    Reset();
    park();
  } else if (type == TypeItem::GoldBubble) {
    shot::Play(TypeAudio::wood_damaged_1);
    particle(type);
    Reset();
    park();
  } else {
    shot::Play(TypeAudio::bubble_bounce);
    particle(type);
    Reset();
    park();
  }
  // Raised again because the Reset in the branches above has cleared it.
  isDisable = true;
}

eng::Routine Collider::SwellAndShrink() {
  // Stops the fall and turns the shapes off, so the ball stays where it landed while it changes
  // size.
  Reset();
  isDisable = true;
  const eng::Vec3 one{1, 1, 1};
  float timer = 0;
  // Time is added before the blend, so the last pass goes beyond the duration and Blend holds it
  // at full size. With a duration of 0.1 and frames of 0.04 the passes use 0.04, 0.08 and 0.12,
  // the last one clamped.
  while (timer <= durationEffectOut) {
    timer += eng::Time::DeltaTime();
    transform().SetLocalScale(Blend(one, SWELL_SCALE, timer, durationEffectOut));
    co_await eng::NextFrame();
  }
  // Looked up again after the wait. The score and particle appear at the moment the ball is
  // largest.
  if (Item* item = Owner()) {
    if (EffectCtr* effects = shot::Effects()) effects->CreatEffectScore(item->Pos(), BOTTOM_SCORE, false);
    shot::Particle(*item, item->type);
  }
  // Shrinks from the scale actually reached, so the two phases join without a jump.
  const eng::Vec3 from = transform().LocalScale();
  timer = 0;
  while (timer <= durationEffectIn) {
    timer += eng::Time::DeltaTime();
    transform().SetLocalScale(Blend(from, SHRINK_SCALE, timer, durationEffectIn));
    co_await eng::NextFrame();
  }
  if (Item* item = Owner()) shot::Park(*item);
}

void Collider::DeclareWiring(eng::Wiring& w) const {
  // The two floors that end a fall.
  w.Tag(TAG_SCORING_BOTTOM);
  w.Tag(TAG_PARKING_BOTTOM);
}

}  // namespace game
