/*
 * Holds the next bubble and carries it to the character's hand, where its content passes to the
 * bullet. Awake fixes the resting place and arc direction; Jump then starts JumpRoutine, which
 * checks the colour, flies, calls HandOverTo and refills the slot. With preloadBubbleCount at 2
 * the refill comes from the waiting sub bubble, otherwise from a fresh draw. Draws read the map's
 * live counts through LiveColours, and refill draws share bunlletHistory to break up streaks. A
 * special kind sits in type and chirld until HandOverTo passes it on or SetSprite clears it.
 */
#include "game/play/PreloadBubble.h"

#include "engine/core/Wiring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/play/Gun.h"
#include "game/play/MainCharCtr.h"
#include "game/play/SubPreloadBubble.h"
#include "game/screens/PopupController.h"

namespace game {
namespace {

std::optional<TypeItem> PickRandom(const std::vector<TypeItem>& from) {
  if (from.empty()) return std::nullopt;
  return from[static_cast<std::size_t>(eng::Random::Global().RangeInt(0, static_cast<int>(from.size())))];
}

eng::Vec3 Lerp(eng::Vec3 a, eng::Vec3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

void PreloadBubble::Awake() {
  eng::Transform& t = transform();
  if (eng::GameObject* slot = fakeBubblePos.Get()) t.SetPosition(slot->transform().Position());
  // Read after the move to the slot, because Reset and the jump both start from this local
  // position.
  bubblePos = t.LocalPosition();
  const eng::Vec3 world = t.Position();
  bubblePosWorldPos = {world.x, world.y};
  const float len = std::sqrt(bubblePos.x * bubblePos.x + bubblePos.y * bubblePos.y);
  // A unit vector at right angles to bubblePos, used to bend the jump sideways: (3, 4) gives
  // (-0.8, 0.6). At the origin it stays zero and the path is straight.
  step2 = len > 0.0f ? eng::Vec2{-bubblePos.y / len, bubblePos.x / len} : eng::Vec2{};
  t.SetLocalScale(scale);
  bunlletHistory.clear();
  if (!spriteManager && MainObjControl::main != nullptr) spriteManager = MainObjControl::main->spriteManager;
  if (SubPreloadBubble* sub = subPreloadBubble.Get()) sub->gameObject().SetActive(false);
}

// ---- Colour draws ----

std::vector<TypeItem> PreloadBubble::LiveColours() const {
  std::vector<TypeItem> live;
  const SpriteManager* sprites = spriteManager.Get();
  const Map* grid = map.Get();
  if (sprites == nullptr || grid == nullptr) return live;
  for (TypeItem kind : sprites->listBubble) {
    auto it = grid->bubbleManager.find(kind);
    if (it != grid->bubbleManager.end() && it->second > 0) live.push_back(kind);
  }
  return live;
}

void PreloadBubble::Recount() {
  if (Map* grid = map.Get()) grid->CheckLiveBubbule();
}

ItemsData PreloadBubble::DataOf(TypeItem kind) const {
  if (const SpriteManager* sprites = spriteManager.Get()) return sprites->GetData(kind);
  // Without a sprite manager only the type is filled in, so the colour is still known to the code
  // that compares types.
  ItemsData data;
  data.type = kind;
  return data;
}

TypeItem PreloadBubble::ApplyStreakRule(TypeItem drawn, const std::vector<TypeItem>& candidates) {
  if (type != Bunllet::Type::Normal) return drawn;
  bunlletHistory.push_back(drawn);
  // The rule needs a third entry to compare and a second candidate to change to; with a single one
  // the redraw could never end. After red, red, a drawn red is replaced until another colour comes
  // up: blue is returned, and red, blue stays as the history.
  if (bunlletHistory.size() > 2 && candidates.size() > 1) {
    while (bunlletHistory[0] == bunlletHistory[1] && bunlletHistory[1] == bunlletHistory[2]) {
      bunlletHistory[2] = *PickRandom(candidates);
    }
  }
  const TypeItem result = bunlletHistory.back();
  if (bunlletHistory.size() > 2) bunlletHistory.erase(bunlletHistory.begin());
  return result;
}

// First colour, after a recount: the grid's choice, or a random live colour for None.
void PreloadBubble::CheckLiveOnStart(TypeItem typeItem) {
  if (!spriteManager && MainObjControl::main != nullptr) spriteManager = MainObjControl::main->spriteManager;
  Recount();
  if (typeItem == TypeItem::None) {
    std::optional<TypeItem> pick = PickRandom(LiveColours());
    if (!pick) return;
    typeItem = *pick;
  }
  SetSprite(DataOf(typeItem));
}

// At the start of each reload, after a recount, unless a special kind waits: a colour that left the grid
// is redrawn; with none live the next bubble becomes blue_1.
void PreloadBubble::CheckLiveBubble() {
  // Going on would lose the waiting special, since SetSprite sets type back to Normal and drops
  // the child graphic.
  if (type != Bunllet::Type::Normal) return;
  Recount();
  const std::vector<TypeItem> live = LiveColours();
  if (live.empty()) {
    SetSprite(DataOf(TypeItem::blue_1));
    return;
  }
  if (std::find(live.begin(), live.end(), myData.type) != live.end()) return;
  // This redraw bypasses ApplyStreakRule and leaves no entry in the history.
  SetSprite(DataOf(*PickRandom(live)));
}

// The new next bubble after a two-bubble reload, without a recount. In the level-3 tutorial the loaded
// colour is left out, so the swap it teaches changes something.
void PreloadBubble::CheckAvalibleBubble() {
  std::vector<TypeItem> candidates = LiveColours();
  if (GameManager::HELP_GAME && map && map.Get()->mapID == SWAP_TUTORIAL_LEVEL) {
    Gun* g = gun.Get();
    Bunllet* bullet = g != nullptr ? g->bunllet : nullptr;
    // If the loaded colour was the sole candidate, the list is now empty and the draw below falls
    // back to blue_1.
    if (bullet != nullptr) std::erase(candidates, bullet->myData.type);
  }
  const TypeItem drawn = PickRandom(candidates).value_or(TypeItem::blue_1);
  SetSprite(DataOf(ApplyStreakRule(drawn, candidates)));
}

// The new third bubble after a three-bubble reload, without a recount.
ItemsData PreloadBubble::GetAvalibleBubble() {
  const std::vector<TypeItem> candidates = LiveColours();
  const TypeItem drawn = PickRandom(candidates).value_or(TypeItem::blue_1);
  return DataOf(ApplyStreakRule(drawn, candidates));
}

// The third bubble's first colour, after a recount; nothing when no colour is live.
void PreloadBubble::CheckStartSecondPreloadBubble() {
  Recount();
  std::optional<TypeItem> pick = PickRandom(LiveColours());
  SubPreloadBubble* sub = subPreloadBubble.Get();
  if (!pick || sub == nullptr) return;
  sub->SetSprite(DataOf(*pick));
}

void PreloadBubble::ActiveSecondPreloadBubble() {
  CheckStartSecondPreloadBubble();
  if (SubPreloadBubble* sub = subPreloadBubble.Get()) {
    sub->gameObject().SetActive(true);
    sub->Init();
  }
  // Switches later jumps to the three-bubble path. A jump already in flight read this count at
  // take-off and finishes in the mode it began with.
  preloadBubbleCount = 2;
}

// ---- Content and placement ----

void PreloadBubble::SetSprite(const ItemsData& data) {
  myData = data;
  type = Bunllet::Type::Normal;
  if (eng::SpriteRenderer* r = render.Get()) r->SetSprite(data.sprite);
  RemoveChirld();
}

void PreloadBubble::RemoveChirld() {
  eng::GameObject* c = chirld.Get();
  if (c == nullptr) return;
  // Detached from this bubble before it goes to the pool. The Ref is cleared last, so a second
  // call does nothing.
  c->transform().SetParent(nullptr);
  if (PoolObj::main != nullptr) PoolObj::main->SetObj(c);
  chirld = nullptr;
}

void PreloadBubble::Reset() {
  transform().SetLocalPosition(bubblePos);
  transform().SetLocalScale(scale);
}

void PreloadBubble::ResetLive() {
  Reset();
  gameObject().SetActive(true);
}

void PreloadBubble::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void PreloadBubble::PopIn() {
  // Starts at half size, and OutBack overshoots the resting scale before settling. JumpRoutine
  // calls Reset first, as Reset writes the full scale at once.
  transform().SetLocalScale({scale.x * 0.5f, scale.y * 0.5f, scale.z * 0.5f});
  eng::Tween::Scale(&gameObject(), scale, POP_IN_TIME).SetEase(eng::Ease::OutBack);
}

eng::Vec3 PreloadBubble::HandPointLocal() const {
  Gun* g = gun.Get();
  MainCharCtr* ch = g != nullptr ? g->mainCharCtr : nullptr;
  if (ch == nullptr) return bubblePos;
  eng::GameObject* parent = transform().Parent();
  // ballPos is taken as a world point, while the jump is interpolated in the parent's space. The z
  // of bubblePos is kept so that the depth does not change on the way.
  const eng::Vec3 local = parent != nullptr ? parent->transform().InverseTransformPoint(ch->ballPos) : ch->ballPos;
  return {local.x, local.y, bubblePos.z};
}

// The bullet takes what the next bubble holds: a special kind travels with its graphic.
void PreloadBubble::HandOverTo(Bunllet& bullet) {
  bullet.state = Bunllet::State::Stop;
  bullet.Reset();
  if (type != Bunllet::Type::Normal) {
    bullet.SetSpecialBunllet(type, false, false);
    if (eng::GameObject* c = chirld.Get()) {
      c->transform().SetParent(&bullet.gameObject(), false);
      c->transform().SetLocalPosition({0, 0, 0});
      c->transform().SetLocalScale({1, 1, 1});
      bullet.chirld = c;
    }
    if (eng::SpriteRenderer* r = bullet.render.Get()) r->SetSprite(nullptr);
    // The graphic now belongs to the bullet. Were the Ref kept, the next SetSprite would call
    // RemoveChirld and send the bullet's graphic to the pool.
    chirld = nullptr;
    type = Bunllet::Type::Normal;
  } else {
    bullet.SetSpriteData(myData);
  }
  if (bullet.checkTarget) {
    if (eng::GameObject* ring = bullet.circleRotate.Get()) ring->SetActive(true);
  }
  if (!bullet.gameObject().ActiveSelf()) bullet.gameObject().SetActive(true);
}

void PreloadBubble::Jump(float delay) {
  gameObject().SetActive(true);
  state = State::Move;
  StartRoutine(JumpRoutine(delay));
}

eng::Routine PreloadBubble::JumpRoutine(float delay) {
  // Jumps queue up: a later one waits until the earlier has landed. The colour check comes after
  // both waits, so it judges the grid as it is at take-off.
  if (delay > 0.0f) co_await eng::Wait(delay);
  while (jumping) co_await eng::NextFrame();

  CheckLiveBubble();
  jumping = true;
  const eng::Vec3 target = HandPointLocal();
  const bool three = preloadBubbleCount == 2;
  SubPreloadBubble* sub = three ? subPreloadBubble.Get() : nullptr;
  if (sub != nullptr && GameDefine::NUMBER_SHOTS > 1) {
    if (eng::GameObject* slot = fakeBubblePos.Get()) sub->MoveToPrePos(slot->transform().Position(), duration);
  }

  // The floor keeps elapsed / len defined when duration is zero; the flight then takes about one
  // frame.
  const float len = std::max(duration, 1e-4f);
  float elapsed = 0.0f;
  while (elapsed < len) {
    const float t = elapsed / len;
    const float c = std::clamp(t, 0.0f, 1.0f);
    const float a = ac.Evaluate(t);
    eng::Vec3 p = Lerp(bubblePos, target, c);
    p.x += ARC_SIDE * a * step2.x;
    p.y += ARC_SIDE * a * step2.y;
    transform().SetLocalPosition(p);
    transform().SetLocalScale(Lerp(scale, {1, 1, 1}, c));
    co_await eng::NextFrame();
    elapsed += eng::Time::DeltaTime();
  }
  // The sub bubble has to arrive before its content is copied below. Its Ref is read again on each
  // pass, as the object may go away during the wait.
  if (three) {
    while ((sub = subPreloadBubble.Get()) != nullptr && sub->isMoving) co_await eng::NextFrame();
  }

  // The last step of the loop used a t below 1, so the exact end point is set here.
  transform().SetLocalPosition(target);
  jumping = false;
  state = State::Stop;
  // Read before HandOverTo, which sets type back to Normal.
  const bool heldSpecial = type != Bunllet::Type::Normal;
  Gun* g = gun.Get();
  Bunllet* bullet = g != nullptr ? g->bunllet : nullptr;
  if (bullet != nullptr) HandOverTo(*bullet);

  if (!three) {
    // The root position is recorded on the first landing and kept from then on, from the gun's
    // transform if there is one, else from the bullet itself.
    if (bullet != nullptr && !bullet->isInitedRootPos) {
      eng::GameObject* bt = g->bunletTranform.Get();
      const eng::Vec3 root = bt != nullptr ? bt->transform().Position() : bullet->transform().Position();
      bullet->rootBunllet = {root.x, root.y};
      bullet->isInitedRootPos = true;
    }
    // With one move left, a plain bubble just handed over is the last one and the slot is hidden.
    // After a special the slot is refilled even then.
    if (GameDefine::NUMBER_SHOTS > 1 || heldSpecial) {
      Reset();
      CheckAvalibleBubble();
      PopIn();
    } else {
      SetActive(false);
    }
    if (Map* grid = map.Get(); grid != nullptr && bullet != nullptr) {
      // Old highlights are cleared before the loaded colour is marked, otherwise those of the
      // previous colour would remain.
      grid->DisableAllHighlightBubbles(TypeItem::None);
      grid->HighlightBubbles(bullet->myData.type);
    }
    // Tested for equality, so the warning is tied to that exact count and does not repeat at lower
    // ones.
    if (GameDefine::NUMBER_SHOTS == WARNING_MOVES && PopupController::instance != nullptr) {
      PopupController::instance->ShowWarningPopup();
    }
    co_return;
  }

  sub = subPreloadBubble.Get();
  if (GameDefine::NUMBER_SHOTS > 1) {
    Reset();
    // The sub bubble's content moves up before SetNewBubbleType replaces it. With 3 moves left the
    // sub bubble is refilled; with 2, the bullet and this bubble cover both moves and it is
    // hidden.
    if (sub != nullptr) SetSprite(sub->myData);
    if (sub != nullptr) {
      if (GameDefine::NUMBER_SHOTS > 2) {
        sub->SetNewBubbleType(GetAvalibleBubble());
      } else {
        sub->gameObject().SetActive(false);
      }
    }
  } else if (heldSpecial) {
    Reset();
    CheckAvalibleBubble();
    PopIn();
  } else {
    SetActive(false);
  }
}

void PreloadBubble::DeclareWiring(eng::Wiring& w) const {
  w.Ref("render", render);
  w.Ref("gun", gun);
  w.Ref("map", map);
  w.Ref("fakeBubblePos", fakeBubblePos);
  w.Ref("spriteManager", spriteManager);
  w.Ref("subPreloadBubble", subPreloadBubble);
}

}  // namespace game
