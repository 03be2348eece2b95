/*
 * Builds and changes the look of one grid cell from its item-data record. SetSpriteData stores the
 * record and shows a flat sprite or a pooled graphic; AddChirld and the Init methods then read
 * that record and graphic, and SetInfor picks the collision shape and binds controllers from what
 * is already attached. Pooled objects go back through Park when they are replaced or removed.
 * Colour changes choose a colour first and then animate it, so the cell's data is already new
 * while the old look fades.
 */
#include "game/items/Item.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/MyMatth.h"
#include "game/items/BogBubble2Ctr.h"
#include "game/items/BubbleAddBubble2Ctr.h"
#include "game/items/Collider.h"
#include "game/items/CreateBubbleCtr.h"
#include "game/items/DragonCenterCtr.h"
#include "game/items/DragonColorCtr.h"
#include "game/items/GroupBubbleCtr.h"
#include "game/items/PowerFlowerCtr.h"
#include "game/items/SmallDragonCtr.h"
#include "game/items/SplashFlowerCtr.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "Item";
constexpr float PULSE_SCALE = 1.25f;
constexpr float PULSE_SECONDS = 0.125f;
constexpr float COLOR_FADE_SECONDS = 0.35f;
constexpr float LOWERED_ICON_Z = 0.1f;
constexpr float GRAPHIC_IN_FRONT_Z = -0.05f;

// Takes a pooled object out of the cell's tree and gives it back. Detached first, so the pool's scale and
// hide position are not changed by the cell's transform afterwards.
void Park(eng::Ref<eng::GameObject>& slot) {
  eng::GameObject* obj = slot.Get();
  // The slot is emptied before the object is handed back, so the cell keeps no reference to
  // something another cell may take next.
  slot.Reset();
  if (!obj) return;
  obj->transform().SetParent(nullptr);
  if (PoolObj::main) {
    PoolObj::main->SetObj(obj);
  } else {
    eng::Log::Warning(MODULE, "no object pool in the scene; a pooled child is left where it is");
  }
}

// Returns null when the scene has no pool, so callers check the result before they attach it.
eng::GameObject* TakeFromPool(PoolItem kind) {
  if (!PoolObj::main) {
    eng::Log::Warning(MODULE, "no object pool in the scene; the cell gets no pooled object");
    return nullptr;
  }
  return PoolObj::main->GetObj(kind);
}

SpriteManager* Registry() {
  return MainObjControl::main ? MainObjControl::main->spriteManager.Get() : nullptr;
}

// The plain colour (blue_1 .. yellow) of a group colour kind, or nullopt for another kind.
std::optional<TypeItem> GroupPlainColor(TypeItem kind) {
  // Guards the conversion, which is only asked for kinds of the 7-colour and 3-colour families.
  if (!MyMatth::IsGroup7ColorBubbles(kind) && !MyMatth::IsGroup3ColorBubbles(kind)) return std::nullopt;
  return MyMatth::ConvertGroupColorBubbleToNormal(kind);
}

// The colour-change choice shared by the colour-changing and the group colour bubbles: blue_1 with no
// colour on the board, the only colour when there is one, otherwise a colour other than `last` when the
// current one repeats it or is no longer on the board, else the current one. A bubble never keeps a colour
// that has left the board: it could then never be matched again.
TypeItem ChooseColor(const std::vector<TypeItem>& colors, TypeItem current, TypeItem last) {
  if (colors.empty()) return TypeItem::blue_1;
  if (colors.size() == 1) return colors.front();
  const bool currentLive = std::find(colors.begin(), colors.end(), current) != colors.end();
  // A caller that stored its last choice in both values arrives here with current equal to last,
  // so it moves on to a different colour whenever the board offers one.
  if (current != last && currentLive) return current;
  bool hasOther = false;
  // The list may hold the same colour more than once. With {blue_1, blue_1} and last blue_1
  // nothing differs, and without this check the draw below would loop forever.
  for (TypeItem c : colors) hasOther = hasOther || c != last;
  if (!hasOther) return colors.front();
  // Starting from `last` makes the loop draw at least once. Each entry is equally likely, so a
  // colour listed twice comes up twice as often as one listed once.
  TypeItem draw = last;
  while (draw == last) draw = colors[static_cast<std::size_t>(eng::Random::Global().RangeInt(0, static_cast<int>(colors.size())))];
  return draw;
}

// `levels` is a pointer to member that selects which of the registry's sprite lists to read, so
// one function serves all the level graphics.
void ShowLevelSprite(Item& item, const std::vector<std::string> SpriteManager::*levels, int level,
                     std::string_view what) {
  SpriteManager* registry = Registry();
  eng::SpriteRenderer* renderer = item.render.Get();
  if (!registry || !renderer) return;
  const std::vector<std::string>& names = registry->*levels;
  // A list of three sprites accepts levels 0 to 2. Other levels are logged and the current sprite
  // stays.
  if (level < 0 || level >= static_cast<int>(names.size())) {
    eng::Log::Error(MODULE, std::string(what) + " has no sprite for level " + std::to_string(level));
    return;
  }
  renderer->SetSprite(names[static_cast<std::size_t>(level)]);
}

void Pulse(Item& item) {
  eng::GameObject* icon = item.icon.Get();
  if (!icon) return;
  // Two yoyo loops are one way out and one way back: the icon grows to 1.25 and returns to its
  // starting scale, 0.25 seconds in all.
  eng::Tween::Scale(icon, PULSE_SCALE, PULSE_SECONDS).SetEase(eng::Ease::OutQuart).SetLoops(2, eng::LoopType::Yoyo);
}

}  // namespace

// %g drops trailing zeros, so 5 gives "5" and 2.5 gives "2.5"; with signPrefix 3 gives "+3", while
// 0 and negative values get no plus. It keeps six significant digits, so 1000000 would read
// "1e+06".
std::string Item::CounterText(float value, bool signPrefix) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  std::string text = buffer;
  // A negative zero prints as "-0", which must not appear on a counter.
  if (text == "-0") text = "0";
  return signPrefix && value > 0 ? "+" + text : text;
}

namespace {

// The flights' default easings, fitted once: every cell of a tall level starts with copies of them.
const eng::AnimationCurve& DefaultBudCurve() {
  // The value dips to -0.12 at 35 percent of the time, so the motion first backs away from its
  // target and then runs to it.
  static const eng::AnimationCurve curve = eng::AnimationCurve::FromPairs({{0.0f, 0.0f}, {0.35f, -0.12f}, {1.0f, 1.0f}});
  return curve;
}

const eng::AnimationCurve& DefaultPodCurve() {
  // The value reaches 1.12 at 60 percent of the time, so the motion overshoots its end by 12
  // percent and settles back.
  static const eng::AnimationCurve curve = eng::AnimationCurve::FromPairs({{0.0f, 0.0f}, {0.6f, 1.12f}, {1.0f, 1.0f}});
  return curve;
}

}  // namespace

Item::Item() : ac(DefaultBudCurve()), ac2(DefaultPodCurve()) {}
Item::~Item() = default;

// Must come before AddChirld, AddAnimation and the Init methods, which read `dataInfor`, `type` or
// `specialGraphic`.
void Item::SetSpriteData(const ItemsData& data) {
  dataInfor = data;
  type = data.type;
  // The previous graphic goes back to its pool whichever way the new record is drawn; otherwise a
  // cell turned into a plain sprite would still show it.
  RemoveSpecialGraphic();
  eng::SpriteRenderer* renderer = render.Get();
  if (data.useSpecialGraphics) {
    // The flat sprite is cleared so that it does not show together with the special graphic.
    if (renderer && renderer->GetSprite()) renderer->SetSprite(nullptr);
    eng::GameObject* graphic = TakeFromPool(static_cast<PoolItem>(data.graphicType));
    meshRender.Reset();
    if (!graphic) return;
    // Hung under the icon when there is one, so the graphic follows the icon's pulses and moves.
    eng::GameObject* parent = icon.Get() ? icon.Get() : &gameObject();
    graphic->transform().SetParent(parent, false);
    graphic->transform().SetLocalPosition({0, 0, 0});
    specialGraphic = graphic;
    // Kept so that SetLayer can order the graphic as it does the flat sprite.
    meshRender = graphic->GetComponentInChildren<eng::Renderer>(true);
  } else if (renderer) {
    renderer->SetSprite(data.sprite);
  }
}

void Item::Reset() {
  useFixDirect = false;
  euler = {};
  transform().SetLocalRotation(0);
  timeHitDust = 0;
}

// Run this after the graphic and the child are attached, because the creature controllers are
// looked up on them. EnableCollider does not turn the other shape off, so a reused cell also needs
// its collider reset first, or circle and box could both be on.
void Item::SetInfor(TypeItem kind) {
  Collider* body = collider.Get();
  const auto circle = [&] {
    if (!body) return;
    // The cell's own bounce and friction are handed over before the circle is switched on.
    body->bounce = ballPhysicBounce;
    body->friction = ballPhysicFriction;
    body->EnableCollider(true);
  };
  const auto box = [&](float width) {
    if (!body) return;
    // The size is set first because EnableCollider(false) enables the box of the current boxSize.
    // Ice2 gives a box 2 wide and 1 high.
    body->boxSize = {width, 1};
    body->EnableCollider(false);
  };
  switch (kind) {
    case TypeItem::PigCenter: {
      circle();
      if (eng::GameObject* graphic = specialGraphic.Get()) {
        // Moved from the icon to the cell's root, so that shifting the icon below does not carry
        // the graphic along.
        graphic->transform().SetParent(&gameObject(), false);
        graphic->transform().SetLocalPosition({0, 0, GRAPHIC_IN_FRONT_Z});
        dragonCenterCtr = graphic->GetComponentInChildren<DragonCenterCtr>(true);
      }
      if (eng::GameObject* i = icon.Get()) {
        eng::Vec3 p = i->transform().LocalPosition();
        i->transform().SetLocalPosition({p.x, p.y, p.z - LOWERED_ICON_Z});
      }
      break;
    }
    case TypeItem::Ice2:
    case TypeItem::Stone2: box(2); break;
    case TypeItem::Ice3:
    case TypeItem::Stone3: box(3); break;
    case TypeItem::AnimalAir:
    case TypeItem::Dragon_small:
      // Here the controller is expected on the child object itself; the two kinds below also
      // search its children, inactive ones included.
      smallDragonCtr = chirld.Get() ? chirld.Get()->GetComponent<SmallDragonCtr>() : nullptr;
      circle();
      break;
    case TypeItem::Dragon_small_3:
    case TypeItem::Dragon_small_7:
      smallDragonCtr = chirld.Get() ? chirld.Get()->GetComponentInChildren<SmallDragonCtr>(true) : nullptr;
      circle();
      break;
    default: circle(); break;
  }
}

// The angle is kept in `euler` as well as applied, because SetRotation adds its z to later
// rotations.
void Item::SetEuler(float x, float y, float z) {
  euler = {x, y, z};
  useFixDirect = true;
  transform().SetLocalRotation(z);
}

// A cell draws through its flat sprite or through its graphic's renderer, so both receive the
// order.
void Item::SetLayer(int order) {
  if (eng::SpriteRenderer* renderer = render.Get()) renderer->SetSortingOrder(order);
  if (eng::Renderer* mesh = meshRender.Get()) mesh->SetSortingOrder(order);
}

void Item::SetLocalPos(float x, float y) { transform().SetLocalPosition({x, y, 0}); }

eng::Vec2 Item::Pos() const { return transform().Position().XY(); }

// The cell's fixed angle is added on top: with euler.z at 30, a call with 90 turns the cell to 120
// in world space.
void Item::SetRotation(float degrees) { transform().SetRotation(degrees + euler.z); }

void Item::SetActive(bool on) {
  if (gameObject().ActiveSelf() != on) gameObject().SetActive(on);
  // Cleared even if the object was already inactive, so a later StopShake does not try to stop an
  // old routine.
  if (!on) running = false;
}

void Item::AddChirld(PoolItem kind, eng::Vec3 offset) {
  // One child at a time: a decoration the cell still carries (a kind switched away from, a creature kept by
  // a parked cell of group Air) goes back to its pool rather than staying under the new one.
  RemoveChild();
  eng::GameObject* child = TakeFromPool(kind);
  if (!child) return;
  eng::GameObject* parent = icon.Get() ? icon.Get() : &gameObject();
  child->transform().SetParent(parent, false);
  child->transform().SetLocalPosition(offset);
  chirld = child;
  // Shared by the number decorations. The text comes from the record's valueBad, so the record
  // must be stored before the child is added; `textMesh` is kept for later updates of the number.
  const auto bindLabel = [&](bool signPrefix) {
    // The number starts with no rotation of its own, whatever its last use left.
    child->transform().SetLocalRotation(0);
    eng::TextLabel* label = child->GetComponentInChildren<eng::TextLabel>(true);
    textMesh = label;
    if (!label) return;
    label->SetSortingLayer("Default");
    label->text = CounterText(dataInfor.valueBad, signPrefix);
  };
  switch (kind) {
    // A pooled flower decoration keeps its stage from its last use: a new flower starts at the first one.
    case PoolItem::Power_Flower:
      powerFlower = child->GetComponentInChildren<PowerFlowerCtr>(true);
      if (PowerFlowerCtr* ctr = powerFlower.Get()) ctr->StartAtFirstStage();
      break;
    case PoolItem::Splash_Flower:
      splashFlower = child->GetComponentInChildren<SplashFlowerCtr>(true);
      if (SplashFlowerCtr* ctr = splashFlower.Get()) ctr->StartAtFirstStage();
      break;
    case PoolItem::NumberNegative:
    case PoolItem::NumberPositive: bindLabel(true); break;
    case PoolItem::NumberPlaster:
    case PoolItem::NumberTimePoison: bindLabel(false); break;
    case PoolItem::DoubleNormalShield: {
      eng::SpriteRenderer* shield = child->GetComponentInChildren<eng::SpriteRenderer>(true);
      bubbleDoubleShield = shield;
      if (shield) shield->SetSortingLayer("Default");
      break;
    }
    default: break;
  }
  if (dataInfor.group == GroupItem::Lava) {
    // Only pieces that have both a child object and a flag are switched: six children and four
    // flags set the first four. Both on and off are written, since a pooled child still carries
    // the pattern of its last cell.
    const int count = std::min(child->transform().ChildCount(), static_cast<int>(dataInfor.lava.size()));
    for (int i = 0; i < count; ++i)
      child->transform().GetChild(i)->SetActive(dataInfor.lava[static_cast<std::size_t>(i)]);
  }
}

void Item::AddAnimation() {
  eng::GameObject* host = icon.Get() ? icon.Get() : &gameObject();
  // Drops the player added by an earlier call, so that the cell does not run two clips at once.
  RemoveAnimation();
  auto* player = host->AddComponent<eng::ClipPlayer>();
  animation = player;
  // When the clip is not found the player stays attached and RemoveAnimation still removes it.
  if (!player->Play(dataInfor.animClip))
    eng::Log::Warning(MODULE, "no clip \"" + dataInfor.animClip + "\" for " + TypeItemName(type));
}

void Item::RemoveAnimation() {
  if (eng::ClipPlayer* added = animation.Get()) eng::GameObject::Destroy(added);
  animation.Reset();
}

void Item::RemoveSpecialGraphic() {
  meshRender.Reset();
  Park(specialGraphic);
}

void Item::RemoveChild() { Park(chirld); }

// The skin is chosen from `type`, so this belongs after SetSpriteData has stored the new kind and
// attached its graphic.
void Item::InitAnimSkin() {
  if (eng::GameObject* graphic = specialGraphic.Get()) {
    dragonColorCtr = graphic->GetComponentInChildren<DragonColorCtr>(true);
    if (DragonColorCtr* ctr = dragonColorCtr.Get()) ctr->InitSkinData(type);
  }
}

void Item::InitUfoSkin() {
  if (eng::GameObject* graphic = specialGraphic.Get()) {
    bubbleAddBubble2Ctr = graphic->GetComponentInChildren<BubbleAddBubble2Ctr>(true);
    if (BubbleAddBubble2Ctr* ctr = bubbleAddBubble2Ctr.Get()) ctr->InitSkinData(type);
  }
}

void Item::InitBogBubble2Anim() {
  if (eng::GameObject* graphic = specialGraphic.Get()) {
    bogBubble2Ctr = graphic->GetComponentInChildren<BogBubble2Ctr>(true);
    if (BogBubble2Ctr* ctr = bogBubble2Ctr.Get()) ctr->PlayIdleAnim();
  }
}

void Item::InitCreateBubble() {
  if (eng::GameObject* graphic = specialGraphic.Get()) {
    createBubbleCtr = graphic->GetComponentInChildren<CreateBubbleCtr>(true);
    if (CreateBubbleCtr* ctr = createBubbleCtr.Get()) ctr->PlayIdleAnimation();
  }
}

// With `init` the colour appears at once, as for a newly built cell; without it the graphic
// cross-fades from the colour it shows.
void Item::InitGroupColorBubble(bool init) {
  eng::GameObject* graphic = specialGraphic.Get();
  if (!graphic) return;
  groupBubbleCtr = graphic->GetComponentInChildren<GroupBubbleCtr>(true);
  GroupBubbleCtr* ctr = groupBubbleCtr.Get();
  if (!ctr) return;
  ctr->UpdateBubbleColor(type, init);
}

// The pulse plays even when the level has no sprite.
void Item::UpdateDraculaGraphic(int level) {
  ShowLevelSprite(*this, &SpriteManager::bogBubbleLevels, level, "bogBubbleLevels");
  Pulse(*this);
}

void Item::UpdateGoldBubbleGraphic(int level) {
  ShowLevelSprite(*this, &SpriteManager::goldBubbleLevels, level, "goldBubbleLevels");
  Pulse(*this);
}

void Item::UpdateIce3BubbleGraphic(int level) {
  ShowLevelSprite(*this, &SpriteManager::ice3BubbleLevels, level, "ice3BubbleLevels");
}

void Item::UpdateIce7BubbleGraphic(int level) {
  ShowLevelSprite(*this, &SpriteManager::ice7BubbleLevels, level, "ice7BubbleLevels");
}

// Cross-fades the cell to another colour. The choice is recorded immediately; the old sprite then
// fades out while a pooled effect with the new sprite fades in over it, and `finish` puts the new
// sprite on the cell and returns the effect.
void Item::ChangeToRandomColor(const std::vector<TypeItem>& colors) {
  const TypeItem choice = ChooseColor(colors, changeBubbleType, lastChangeBubbleType);
  changeBubbleType = choice;
  // Storing the choice as the last one makes the next call look for a different colour.
  lastChangeBubbleType = choice;
  std::string sprite;
  const auto v = static_cast<std::int32_t>(choice);
  // The colour's enum value is the index into the sprite list, so it must be one of the seven
  // plain colours and within the list's length.
  if (SpriteManager* registry = Registry(); registry && v >= 0 && v < 7 &&
                                            v < static_cast<std::int32_t>(registry->changeBubble2Sprs.size()))
    sprite = registry->changeBubble2Sprs[static_cast<std::size_t>(v)];
  eng::SpriteRenderer* renderer = render.Get();
  eng::GameObject* effectObj = TakeFromPool(PoolItem::ChangeColorEffect);
  // Held as a reference because `finish` may run after the effect object is gone.
  eng::Ref<eng::GameObject> effectRef(effectObj);
  if (effectObj) {
    effectObj->transform().SetParent(icon.Get() ? icon.Get() : &gameObject(), false);
    effectObj->transform().SetLocalPosition({0, 0, GRAPHIC_IN_FRONT_Z});
    if (eng::SpriteRenderer* fx = effectObj->GetComponentInChildren<eng::SpriteRenderer>(true)) {
      fx->SetSprite(sprite);
      // Starts fully transparent, so the new colour does not cover the old one on the first frame.
      fx->color = {1, 1, 1, 0};
      eng::Ref<eng::SpriteRenderer> fxRef(fx);
      eng::Tween::Fade(
          fx, [fxRef] { return fxRef.Get() ? fxRef.Get()->color : eng::Color{}; },
          [fxRef](eng::Color c) {
            if (eng::SpriteRenderer* r = fxRef.Get()) r->color = c;
          },
          1.0f, COLOR_FADE_SECONDS);
    }
  }
  // Captures its own references and a copy of the sprite name, because it normally runs after this
  // method has returned.
  const auto finish = [rendererRef = eng::Ref<eng::SpriteRenderer>(renderer), effectRef, sprite] {
    if (eng::SpriteRenderer* r = rendererRef.Get()) {
      // The sprite is swapped while the renderer is faded out, and full opacity is restored with
      // it; otherwise the cell would stay invisible.
      r->SetSprite(sprite);
      r->color = {1, 1, 1, 1};
    }
    if (eng::GameObject* fx = effectRef.Get()) {
      // Its fade-in may still be running when the change is cut short by a park: it must not follow the
      // effect object into the pool.
      if (eng::SpriteRenderer* shown = fx->GetComponentInChildren<eng::SpriteRenderer>(true))
        eng::Tween::KillTarget(shown);
      fx->transform().SetParent(nullptr);
      if (PoolObj::main) PoolObj::main->SetObj(fx);
    }
  };
  // With nothing to fade there is no tween to call `finish`, so it runs now and the effect goes
  // straight back to its pool.
  if (!renderer) {
    finish();
    return;
  }
  // Begins from full opacity even if an earlier fade left the renderer half transparent.
  renderer->color = {1, 1, 1, 1};
  eng::Ref<eng::SpriteRenderer> rRef(renderer);
  eng::Tween::Fade(
      renderer, [rRef] { return rRef.Get() ? rRef.Get()->color : eng::Color{}; },
      [rRef](eng::Color c) {
        if (eng::SpriteRenderer* r = rRef.Get()) r->color = c;
      },
      0.0f, COLOR_FADE_SECONDS)
      .OnComplete(finish);
}

void Item::ChangeGroupBubbleToRandomColor(const std::vector<TypeItem>& colors) {
  const std::optional<TypeItem> plain = GroupPlainColor(type);
  if (!plain) return;
  // Remembers the family, so that the chosen plain colour is converted back to a bubble of the
  // same family.
  const std::int32_t groupNum = MyMatth::IsGroup3ColorBubbles(type) ? 3 : 7;
  // The current colour is taken from the cell's kind, not from the stored value, which may be
  // older than the last kind switch.
  changeBubbleType = *plain;
  const TypeItem choice = ChooseColor(colors, changeBubbleType, lastChangeBubbleType);
  changeBubbleType = choice;
  lastChangeBubbleType = choice;
  const TypeItem kind = MyMatth::ConvertNormalToGroupBubble(choice, groupNum);
  // The kind switch in place: the cell keeps its object, graphic pool and place, and takes the new record.
  if (SpriteManager* registry = Registry()) {
    const eng::Ref<eng::GameObject> graphic = specialGraphic;
    dataInfor = registry->GetData(kind);
    type = kind;
    specialGraphic = graphic;
  } else {
    // Without a registry only the kind changes; the other fields of the record remain those of the
    // old colour.
    type = kind;
    dataInfor.type = kind;
  }
  // Must follow the change of `type`, which InitGroupColorBubble reads. Passing false gives the
  // cross-fade.
  InitGroupColorBubble(false);
}

void Item::CompleteTweens() {
  // The tweens of the cell's own parts: its object and this component (the colour-bomb pulse, the pod's
  // gulp), the icon (level pulses, the creator's and the add-two bubble's entry moves) and the sprite
  // renderer (colour changes and tints). Completed rather than dropped, so their ends still run: a pulse
  // clears isScaling, a colour change gives its effect object back.
  eng::Tween::KillTarget(&gameObject(), true);
  eng::Tween::KillTarget(this, true);
  if (eng::GameObject* i = icon.Get()) eng::Tween::KillTarget(i, true);
  // Completing the renderer's fade runs `finish` from ChangeToRandomColor, which also ends the
  // effect sprite's own fade, a tween with a different target that these calls do not reach.
  if (eng::SpriteRenderer* r = render.Get()) eng::Tween::KillTarget(r, true);
}

void Item::StopShake() {
  // The handle is used only while `running` is set; OnDisable and SetActive(false) clear the flag
  // without touching the handle.
  if (running) StopRoutine(shake);
  running = false;
  shake = {};
  // Puts the icon back at the cell's origin, so a shake stopped midway leaves no offset.
  if (eng::GameObject* i = icon.Get()) i->transform().SetLocalPosition({0, 0, 0});
}

void Item::OnDisable() { running = false; }

}  // namespace game
