/*
 * Draws the moving row of dots along the aim path and keeps the move counter's text, colour and
 * effects in step with GameDefine::NUMBER_SHOTS. SetDotPath turns a world path into launcher-local
 * points, lays a row of dots on it when none is active, and on later calls slides the row forward.
 * Dots that run past the end go to listDotDisable, where GetDot picks them up again. listDotActive
 * is ordered from the launcher outward, and the adding and trimming at its back rely on that. The
 * shot count may change before the label does: a token flies to the counter, and its landing
 * callback refreshes the text.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameState.h"
#include "game/items/Item.h"
#include "game/play/Gun.h"

#include "engine/core/Random.h"
#include "game/play/PreloadBubble.h"
#include "game/play/SubPreloadBubble.h"

namespace game {
namespace {

// Reaching exactly this count starts the blink; rising above it turns the counter white again.
constexpr std::int32_t LOW_MOVES = 3;
constexpr float BLINK_STEP = 0.15f;
constexpr float DOT_SCALE = 1.2f;
constexpr float PULSE_HALF = 0.2f;
constexpr const char* DOT_SPRITE = "aim_dot";
constexpr eng::Color WHITE{1, 1, 1, 1};
constexpr eng::Color RED{1.0f, 0.2f, 0.2f, 1};

// Booster bullets that hit along their whole path show the dots on every segment.
bool WholePath(Bunllet::Type type) {
  return type == Bunllet::Type::Rainbow || type == Bunllet::Type::Shuriken || type == Bunllet::Type::Bomb_2;
}

}  // namespace

// Picks the plain or the light variant of a kind, depending on aimBooster. When `keep` reports
// true the returned kind is just the blue default and must not be applied.
Gun::DotType Gun::DotTypeFor(Bunllet::Type type, TypeItem colour, bool aimBooster, bool* keep) {
  bool unchanged = false;
  DotType result = DotType::blue;
  auto pick = [&](DotType off, DotType on) { result = aimBooster ? on : off; };
  switch (type) {
    case Bunllet::Type::Normal:
      switch (colour) {
        case TypeItem::blue_1: pick(DotType::blue, DotType::blueLight); break;
        // This colour has no light variant, so with aimBooster set the dot keeps its present look.
        case TypeItem::blue_2: result = DotType::blue_1; unchanged = aimBooster; break;
        case TypeItem::green: pick(DotType::green, DotType::greenLight); break;
        case TypeItem::red: pick(DotType::red, DotType::redLight); break;
        case TypeItem::purple_1: pick(DotType::purple, DotType::purpleLight); break;
        case TypeItem::purple_2: result = DotType::purple_1; unchanged = aimBooster; break;
        case TypeItem::yellow: pick(DotType::yellow, DotType::yellowLight); break;
        default: unchanged = true; break;
      }
      break;
    case Bunllet::Type::PowerPop:
    case Bunllet::Type::SuperPop:
    case Bunllet::Type::BlastPop:
    case Bunllet::Type::ColorPop:
    case Bunllet::Type::SplashPop: pick(DotType::special, DotType::specialLight); break;
    case Bunllet::Type::Rainbow: pick(DotType::color, DotType::colorLight); break;
    case Bunllet::Type::Fireball: pick(DotType::color, DotType::hukLight); break;
    case Bunllet::Type::Crusher:
    case Bunllet::Type::Shuriken:
    case Bunllet::Type::Bomb_2: pick(DotType::destroy, DotType::destroyLight); break;
    default: unchanged = true; break;
  }
  if (keep != nullptr) *keep = unchanged;
  return result;
}

eng::Color Gun::DotColour(DotType type) {
  switch (type) {
    case DotType::blue: return {0.25f, 0.55f, 1.0f, 1};
    case DotType::green: return {0.3f, 0.85f, 0.3f, 1};
    case DotType::red: return {0.95f, 0.25f, 0.25f, 1};
    case DotType::purple: return {0.7f, 0.35f, 0.95f, 1};
    case DotType::yellow: return {1.0f, 0.88f, 0.2f, 1};
    case DotType::blueLight: return {0.6f, 0.8f, 1.0f, 1};
    case DotType::greenLight: return {0.65f, 1.0f, 0.65f, 1};
    case DotType::redLight: return {1.0f, 0.6f, 0.6f, 1};
    case DotType::purpleLight: return {0.88f, 0.7f, 1.0f, 1};
    case DotType::yellowLight: return {1.0f, 1.0f, 0.65f, 1};
    case DotType::color: return {1.0f, 0.5f, 0.85f, 1};
    case DotType::colorLight: return {1.0f, 0.8f, 0.95f, 1};
    case DotType::huk: return {1.0f, 0.55f, 0.15f, 1};
    case DotType::hukLight: return {1.0f, 0.75f, 0.45f, 1};
    case DotType::destroy: return {0.6f, 0.6f, 0.65f, 1};
    case DotType::destroyLight: return {0.85f, 0.85f, 0.9f, 1};
    case DotType::special: return {1.0f, 0.8f, 0.3f, 1};
    case DotType::specialLight: return {1.0f, 0.92f, 0.65f, 1};
    case DotType::blue_1: return {0.3f, 0.9f, 0.95f, 1};
    case DotType::purple_1: return {1.0f, 0.6f, 0.25f, 1};
  }
  return WHITE;
}

void Gun::CreateDotPool() {
  for (std::int32_t i = 0; i < sizeDot; ++i) {
    Dot d = GetDot(TypeItem::blue_1, Bunllet::Type::Normal);
    if (eng::GameObject* o = d.dot.Get()) o->SetActive(false);
    listDotDisable.push_back(d);
  }
}

// Reuses a parked dot before asking the pool, and builds a plain sprite object if the pool gives
// none. The dot comes back switched on at distance 0, but its position is left for the caller to
// set.
Gun::Dot Gun::GetDot(TypeItem typeItem, Bunllet::Type type) {
  Dot d;
  // Parked entries whose object has been destroyed are dropped here until a live one turns up.
  while (!listDotDisable.empty() && !d.dot) {
    d = listDotDisable.back();
    listDotDisable.pop_back();
  }
  if (!d.dot) {
    eng::GameObject* o = PoolObj::main != nullptr ? PoolObj::main->GetObj(PoolItem::dot) : nullptr;
    if (o == nullptr) {
      o = eng::GameObject::Create("dot");
      o->AddComponent<eng::SpriteRenderer>(DOT_SPRITE, std::string(GameDefine::SL_EFFECT), 10);
    }
    // As a child of the launcher the dot takes local positions, which is why the path is stored
    // relative to gunPos.
    o->transform().SetParent(&gameObject(), false);
    o->transform().SetLocalScale({DOT_SCALE, DOT_SCALE, 1.0f});
    d.dot = o;
    d.render = o->GetComponent<eng::SpriteRenderer>();
  }
  if (eng::GameObject* o = d.dot.Get()) o->SetActive(true);
  d.distance = 0.0f;
  SetDotSprite(d, typeItem, type);
  return d;
}

void Gun::SetDotSprite(Dot& dot, TypeItem typeItem, Bunllet::Type bulletType) {
  bool keep = false;
  const DotType kind = DotTypeFor(bulletType, typeItem, bunllet != nullptr && bunllet->checkTarget, &keep);
  // Leaving early keeps both sprite and tint, so a recycled dot shows whatever it last had.
  if (keep) return;
  eng::SpriteRenderer* r = dot.render.Get();
  if (r == nullptr) return;
  r->color = DotColour(kind);
  for (const DotData& d : dotData) {
    // An entry with an empty list is passed over, so a later entry of the same kind can still
    // supply the sprite; the first usable one wins.
    if (d.type != kind || d.listSprite.empty()) continue;
    const bool special = bulletType != Bunllet::Type::Normal;
    const std::size_t pick =
        special ? static_cast<std::size_t>(eng::Random::Global().RangeInt(0, static_cast<int>(d.listSprite.size()))) : 0;
    r->SetSprite(d.listSprite[pick]);
    break;
  }
}

void Gun::SetSpriteAllDot() {
  if (bunllet == nullptr) return;
  for (Dot& d : listDotActive) SetDotSprite(d, bunllet->myData.type, bunllet->type);
}

// The dots are switched off but stay in listDotActive with their distances. SetDotPath lays a
// fresh row only when that list is empty.
void Gun::HideAllAimingDots() {
  for (Dot& d : listDotActive)
    if (eng::GameObject* o = d.dot.Get()) o->SetActive(false);
}

// Measures from the launcher's local origin, not from dotPath[0], which holds the world position
// gunPos while the later points are relative to it.
float Gun::DrawnLength(Bunllet::Type type) const {
  if (dotPath.size() < 3) return 0.0f;
  const bool whole = WholePath(type);
  float length = dotPath[1].Length();
  // Other bullets show two segments: launcher to the first point, and from there to the second.
  // PointAt must use the same limit, or dots would be placed on a different path from the one
  // measured.
  const std::size_t last = whole ? dotPath.size() - 1 : 2;
  for (std::size_t k = 1; k < last; ++k) length += eng::Vec2::Distance(dotPath[k], dotPath[k + 1]);
  return length;
}

// Walks the segments, with `start` holding the length already passed. With segments of 3 and 2
// units, distance 4 fails the first test (4 < 3), start becomes 3, and the dot lands 1 unit into
// the second.
eng::Vec2 Gun::PointAt(float distance, Bunllet::Type type) const {
  if (dotPath.size() < 3) return {};
  const bool whole = WholePath(type);
  const std::size_t last = whole ? dotPath.size() - 1 : 2;
  eng::Vec2 from{};
  float start = 0.0f;
  for (std::size_t k = 0; k < last; ++k) {
    const eng::Vec2 to = dotPath[k + 1];
    const float length = eng::Vec2::Distance(from, to);
    // The last segment also takes distances beyond its end, so the result then lies on its
    // extension.
    if (distance < start + length || k + 1 == last) {
      // A zero-length segment gets a zero direction instead of a division by zero, which leaves
      // the dot on the segment's start point.
      const eng::Vec2 dir = length > 0.0f ? (to - from) * (1.0f / length) : eng::Vec2{};
      return from + dir * (distance - start);
    }
    start += length;
    from = to;
  }
  return from;
}

void Gun::PlaceDot(Dot& dot, Bunllet::Type type) {
  if (eng::GameObject* o = dot.dot.Get()) {
    const eng::Vec2 p = PointAt(dot.distance, type);
    o->transform().SetLocalPosition({p.x, p.y, 0.0f});
  }
}

void Gun::SetDotPath(const std::vector<eng::Vec2>& listDotPath, TypeItem typeItem, Bunllet::Type type) {
  // A path needs a start and one more point; anything shorter leaves the current dots where they
  // are.
  if (listDotPath.size() < 2) return;
  aimColour_ = typeItem;
  aimType_ = type;
  if (listDotPath.size() >= 3) {
    dotPath.resize(listDotPath.size());
    dotPath[0] = gunPos;
    for (std::size_t i = 1; i < listDotPath.size(); ++i) dotPath[i] = listDotPath[i] - gunPos;
  } else {
    // The end point is doubled so that a straight shot also has the three points DrawnLength and
    // PointAt require; the extra segment has no length.
    dotPath = {gunPos, listDotPath[1] - gunPos, listDotPath[1] - gunPos};
  }
  const float length = DrawnLength(type);
  if (listDotActive.empty()) {
    // A length of 5 at spacing 0.55 gives floor(9.09) = 9 dots, at 0 to 4.4. A spacing of zero or
    // less lays none.
    const int n = dotDistance > 0.0f ? static_cast<int>(std::floor(length / dotDistance)) : 0;
    for (int k = 0; k < n; ++k) {
      Dot d = GetDot(typeItem, type);
      d.distance = static_cast<float>(k) * dotDistance;
      PlaceDot(d, type);
      listDotActive.push_back(d);
    }
    // The old feeder must end first, or two routines would insert dots at the launcher at once.
    StopRoutine(WaitAddDot);
    WaitAddDot = gameObject().ActiveInHierarchy() ? StartRoutine(AddDotRoutine(typeItem, type)) : eng::RoutineHandle{};
    return;
  }
  // Movement happens per call, so the row flows only while this is called each frame: at 60 frames
  // per second a dot advances 1.6 / 60, about 0.027 units.
  const float step = speedDot * eng::Time::DeltaTime();
  for (Dot& d : listDotActive) {
    d.distance += step;
    PlaceDot(d, type);
  }
  // Fills the far end when the path has grown or the row has left a gap. With length 5 and the
  // last dot at 4.43, which is below 4.45, one more goes in at 4.98.
  while (!listDotActive.empty() && listDotActive.back().distance < length - dotDistance) {
    Dot d = GetDot(typeItem, type);
    d.distance = listDotActive.back().distance + dotDistance;
    PlaceDot(d, type);
    listDotActive.push_back(d);
  }
  // Trims from the back, the farthest dots first, when they pass the end or the path gets shorter.
  while (!listDotActive.empty() && listDotActive.back().distance > length) {
    Dot d = listDotActive.back();
    listDotActive.pop_back();
    if (eng::GameObject* o = d.dot.Get()) o->SetActive(false);
    listDotDisable.push_back(d);
  }
}

// Feeds new dots in at the launcher while SetDotPath moves the others away. A wait of dotDistance
// / speedDot, 0.55 / 1.6 or about 0.34 s, would match the spacing of the laid row.
eng::Routine Gun::AddDotRoutine(TypeItem typeItem, Bunllet::Type type) {
  // Without a positive wait there is nothing to pace the endless loop, so no feeding takes place.
  if (timeWaitAddDot <= 0.0f) co_return;
  while (true) {
    co_await eng::Wait(timeWaitAddDot);
    Dot d = GetDot(typeItem, type);
    // A reused dot still sits where it was parked, so it is moved to the launcher until the next
    // SetDotPath places it.
    if (eng::GameObject* o = d.dot.Get()) o->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Distance 0 belongs at the front, which keeps the list in ascending order.
    listDotActive.insert(listDotActive.begin(), d);
  }
}

// ---- Move counter ----

void Gun::SetCounterColour(eng::Color colour) {
  counterColor = colour;
  if (eng::TextLabel* t = txtNumberShot.Get()) t->color = colour;
}

void Gun::RefreshCounter() {
  if (eng::TextLabel* t = txtNumberShot.Get()) t->text = std::to_string(GameDefine::NUMBER_SHOTS);
}

// Six steps of 0.15 s alternate red and white for 0.9 s, then the counter stays red.
eng::Routine Gun::BlinkRoutine() {
  coutRunning = true;
  for (int i = 0; i < 6; ++i) {
    SetCounterColour(i % 2 == 0 ? RED : WHITE);
    co_await eng::Wait(BLINK_STEP);
  }
  SetCounterColour(RED);
  coutRunning = false;
}

// Grows the label to 1.5 times its scale and back in 0.4 s. Callers test txtNumberShotBusy first,
// since a second pulse begun midway would take the enlarged scale as its base.
eng::Routine Gun::PulseRoutine() {
  txtNumberShotBusy = true;
  if (eng::TextLabel* t = txtNumberShot.Get()) {
    eng::GameObject& label = t->gameObject();
    eng::Tween::Scale(&label, label.transform().LocalScale().x * 1.5f, PULSE_HALF).SetLoops(2, eng::LoopType::Yoyo);
  }
  co_await eng::Wait(2.0f * PULSE_HALF);
  txtNumberShotBusy = false;
}

// Changes the count and the label together, and never lets the count drop below zero.
void Gun::UpdateMove(std::int32_t value) {
  const std::int32_t before = GameDefine::NUMBER_SHOTS;
  if (before <= LOW_MOVES && before + value > LOW_MOVES) {
    StopRoutine(countIE);
    // A stopped routine does not reach its own last line, so the flag is cleared by hand;
    // otherwise the next blink would be blocked.
    coutRunning = false;
    SetCounterColour(WHITE);
  }
  GameDefine::NUMBER_SHOTS = std::max(0, before + value);
  RefreshCounter();
  if (GameDefine::NUMBER_SHOTS == LOW_MOVES && !coutRunning && GameState::state != GameState::State::GameWin &&
      gameObject().ActiveInHierarchy())
    countIE = StartRoutine(BlinkRoutine());
}

void Gun::UpdateOutOfMoveBonus(std::int32_t value) {
  // The count must be updated first, because the check for the third bubble below reads the new
  // total.
  UpdateMove(value);
  if (!txtNumberShotBusy && gameObject().ActiveInHierarchy()) StartRoutine(PulseRoutine());
  // Extra moves bring the third queue bubble back when the queue is three deep.
  if (preloadBubble != nullptr && preloadBubble->preloadBubbleCount == 2 && GameDefine::NUMBER_SHOTS > 2) {
    if (SubPreloadBubble* third = preloadBubble->subPreloadBubble.Get()) third->ResetLive();
  }
}

// For callers that have already changed the count: with no earlier value to compare, it resets the
// colour whenever the total is above the limit.
void Gun::BeforeAnimUpdateMove() {
  if (GameDefine::NUMBER_SHOTS > LOW_MOVES) {
    StopRoutine(countIE);
    coutRunning = false;
    SetCounterColour(WHITE);
  }
  RefreshCounter();
  if (GameDefine::NUMBER_SHOTS == LOW_MOVES && !coutRunning && GameState::state != GameState::State::GameWin &&
      gameObject().ActiveInHierarchy())
    countIE = StartRoutine(BlinkRoutine());
}

// The count changes at once while the label waits for the token to land. A value of 5 flies as
// "+5", and -2 carries its own sign.
void Gun::UpdateMoveWithEffect(Item* bubble, std::int32_t value) {
  GameDefine::NUMBER_SHOTS = std::max(0, GameDefine::NUMBER_SHOTS + value);
  std::string text = std::to_string(value);
  if (value > 0) text.insert(text.begin(), '+');
  FlyToCounter(bubble != nullptr ? bubble->Pos() : gunPos, value >= 0 ? PoolItem::NumberPositive : PoolItem::NumberNegative,
               std::move(text), value >= 0);
}

// `value` is the number of moves taken away, given as a positive number; `showValue` is only the
// text on the token.
void Gun::UpdateMoveByTimePoison(Item* bubble, std::int32_t value, std::int32_t showValue) {
  GameDefine::NUMBER_SHOTS = std::max(0, GameDefine::NUMBER_SHOTS - value);
  FlyToCounter(bubble != nullptr ? bubble->Pos() : gunPos, PoolItem::TimePoisonFly, std::to_string(showValue), false);
}

void Gun::FlyToCounter(eng::Vec2 from, PoolItem kind, std::string text, bool positive) {
  eng::TextLabel* counter = txtNumberShot.Get();
  eng::GameObject* token = PoolObj::main != nullptr ? PoolObj::main->GetObj(kind) : nullptr;
  const eng::Vec3 target = counter != nullptr ? counter->transform().Position() : eng::Vec3{gunPos.x, gunPos.y, 0};
  // The callback runs after the flight, so it holds weak references and checks them before use.
  // The label shows the count at landing time, including changes made by other tokens still in
  // flight.
  auto land = [self = eng::Ref<Gun>(this), token = eng::Ref<eng::GameObject>(token), text, positive] {
    Gun* gun = self.Get();
    if (gun == nullptr) return;
    MainAudio::Play(TypeAudio::bubble_shoot_match);
    if (eng::GameObject* t = token.Get(); t != nullptr && PoolObj::main != nullptr) PoolObj::main->SetObj(t);
    if (!gun->txtNumberShotBusy && gun->gameObject().ActiveInHierarchy()) gun->StartRoutine(gun->PulseRoutine());
    gun->ShowCounterLabel(text, positive);
    gun->BeforeAnimUpdateMove();
  };
  // With no token to fly, the landing steps run immediately so the counter still gets refreshed.
  if (token == nullptr) {
    land();
    return;
  }
  token->transform().SetPosition({from.x, from.y, 0.0f});
  if (auto* label = token->GetComponent<eng::TextLabel>()) {
    label->text = text;
    label->SetSortingLayer(std::string(GameDefine::SL_EFFECT));
  }
  if (kind == PoolItem::TimePoisonFly) {
    eng::Tween::Move(token, target, 0.75f).SetEase(eng::Ease::InSine).OnComplete(land);
  } else {
    eng::Tween::Jump(token, target, 6.0f, 1, 1.0f).SetEase(eng::Ease::InSine).OnComplete(land);
  }
}

void Gun::ShowCounterLabel(const std::string& text, bool positive) {
  eng::TextLabel* counter = txtNumberShot.Get();
  eng::GameObject* o = PoolObj::main != nullptr ? PoolObj::main->GetObj(PoolItem::NumberColor) : nullptr;
  if (o == nullptr || counter == nullptr) return;
  auto* label = o->GetComponent<eng::TextLabel>();
  if (label == nullptr) return;
  label->text = text;
  label->color = positive ? eng::Color{0.3f, 0.9f, 0.3f, 1} : RED;
  const eng::Vec3 at = counter->transform().Position();
  o->transform().SetPosition(at);
  eng::Tween::MoveY(o, at.y + 1.5f, 0.75f);
  // Up and back takes 0.7 s, so the scale is restored before the 0.75 s fade ends and hands the
  // label back to the pool.
  eng::Tween::Scale(o, 1.5f, 0.35f).SetLoops(2, eng::LoopType::Yoyo);
  eng::Ref<eng::TextLabel> ref(label);
  eng::Tween::Fade(
      o, [ref] { return ref ? ref.Get()->color.a : 0.0f; },
      [ref](float a) {
        if (eng::TextLabel* l = ref.Get()) l->color.a = a;
      },
      0.0f, 0.75f)
      .OnComplete([ref] {
        if (eng::TextLabel* l = ref.Get()) {
          // The label goes back opaque, or its next user would get an invisible one.
          l->color.a = 1.0f;
          if (PoolObj::main != nullptr) PoolObj::main->SetObj(&l->gameObject());
        }
      });
}

// Changes the count alone, with no clamp at zero; the label keeps its old text until something
// refreshes it.
void Gun::PreUpdateMove(std::int32_t value) { GameDefine::NUMBER_SHOTS += value; }

// Writes the label alone and leaves the count as it is, so the next RefreshCounter replaces this
// text.
void Gun::PreApplyMove(std::int32_t value) {
  if (eng::TextLabel* t = txtNumberShot.Get()) t->text = std::to_string(value);
}

}  // namespace game
