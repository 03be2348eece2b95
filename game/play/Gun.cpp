/*
 * Turns pointer input into aiming, shots and swaps. Each frame Update lets InputOpen decide
 * whether HandleInput runs; that moves firstState from None to In, Up or Down while the button is
 * held and passes a release to HandleRelease, which swaps, uses a booster, shoots or cancels. A
 * shot goes through Throw, whose delayed call runs Go before ResetDirector, because Go reads
 * firstState and ResetDirector clears it. A swap is a routine that animates the objects and
 * exchanges their contents only at the end.
 */
#include "game/play/Gun.h"

#include "engine/core/Wiring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/Physics2D.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/play/GunNeighbours.h"
#include "game/play/MainCharCtr.h"
#include "game/play/PreloadBubble.h"
#include "game/play/SubPreloadBubble.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;
constexpr eng::Vec2 UP{0.0f, 1.0f};
constexpr eng::Vec2 DOWN{0.0f, -1.0f};
constexpr std::int32_t LEVEL_TUTORIAL_SWAP = 3;

float Angle(eng::Vec2 a, eng::Vec2 b) {
  const float la = a.Length(), lb = b.Length();
  // A zero vector has no direction, so 0 is returned instead of dividing by zero. The clamp below
  // is needed because rounding can push the quotient just past 1, where acos gives NaN.
  if (la == 0.0f || lb == 0.0f) return 0.0f;
  const float c = std::clamp(eng::Vec2::Dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) / DEG;
}

eng::Vec2 Xy(eng::Vec3 v) { return {v.x, v.y}; }

float Now() { return static_cast<float>(eng::Time::TimeSinceStart()); }

bool IsSwapRefusedKind(Bunllet::Type type) {
  return type == Bunllet::Type::Rainbow || type == Bunllet::Type::Shuriken || type == Bunllet::Type::Bomb_2;
}

}  // namespace

eng::Vec2 Gun::ScreenToWorld(eng::Vec2 screen) const {
  // The wired camera comes first, then the main one. With neither, the point comes back unchanged,
  // so callers need no null test.
  const eng::SceneCamera* camera = cam != nullptr ? cam : eng::SceneCamera::Main();
  return camera != nullptr ? Xy(camera->ScreenToWorldPoint(screen)) : screen;
}

eng::Vec2 Gun::WorldToScreen(eng::Vec2 world) const {
  const eng::SceneCamera* camera = cam != nullptr ? cam : eng::SceneCamera::Main();
  return camera != nullptr ? Xy(camera->WorldToScreenPoint({world.x, world.y, 0.0f})) : world;
}

void Gun::RefreshScreenAnchors() {
  // Both anchors are in screen pixels, to be compared with the pointer directly. They are
  // snapshots: after the camera, the gun or the circle moves, they are stale until this runs
  // again.
  gunUIPos = WorldToScreen(gunPos + gunUIPosOffset);
  if (eng::GameObject* c = circle.Get()) circleUIPos = WorldToScreen(Xy(c->transform().Position()));
}

void Gun::Start() {
  dotPath.assign(3, eng::Vec2{});
  listDotDisable.clear();
  listDotActive.clear();
  // Must come before RefreshScreenAnchors, which works out the gun's screen anchor from it.
  gunPos = Xy(transform().Position());
  GameDefine::BOTTOM = gunPos.y - 0.5f;
  RefreshScreenAnchors();
  CreateDotPool();
  ResetDirector(false, true, false);
  // The time a dot takes to travel one gap: a gap of 0.5 at a speed of 5 gives 0.1 seconds. A
  // speed of zero gives 0 instead of a division by zero.
  timeWaitAddDot = speedDot > 0.0f ? dotDistance / speedDot : 0.0f;
  UpdateMove(0);
  if (eng::GameObject* p = preloadTranform.Get()) preloadLocalPos = Xy(p->transform().LocalPosition());
  // The next slot's position turned by 90 degrees, from (x, y) to (-y, x), at length one. A slot
  // at (-2, 0) gives (0, -1). SwitchRoutine bends the swap paths along it.
  step2 = eng::Vec2{-preloadLocalPos.y, preloadLocalPos.x}.Normalized();
  // Counts the start as a shot, so input opens only after SHOT_GAP has passed.
  lastShotTime = Now();
  gunInited_ = true;
}

void Gun::OnDestroy() { eng::DelayedCalls::Kill(fire_); }

bool Gun::InputOpen() const {
  if (GunNeighbours::TutorialHighlightAnimating() || GameManager::HELP_GAME || GameState::state != GameState::State::Ingame ||
      GameState::playerBossSate == GameState::PlayerBossState::bossShoot ||
      GameState::stateIngame == GameState::StateIngame::Wait)
    return false;
  if (preloadBubble != nullptr && preloadBubble->state != PreloadBubble::State::Stop) return false;
  if (bunllet != nullptr && bunllet->state != Bunllet::State::Stop) return false;
  // Aiming reacts to a held button, not just to a fresh press, so a button pressed during this gap
  // and kept down starts an aim on the first open frame.
  if (Now() - lastShotTime < SHOT_GAP) return false;
  if (GameDefine::MOVE_BONUS != 0) return false;
  if ((mainCharCtr != nullptr && mainCharCtr->state == MainCharCtr::CharacterState::Throw) || isSwitchingBooster) return false;
  return true;
}

void Gun::Update() {
  if (gunInited_ && !GunNeighbours::TutorialHighlightAnimating()) {
    const bool playing = !GameManager::HELP_GAME && GameState::state == GameState::State::Ingame &&
                         GameState::playerBossSate != GameState::PlayerBossState::bossShoot &&
                         GameState::stateIngame != GameState::StateIngame::Wait;
    if (!playing) {
      // HELP_GAME closes the normal input, so taps during the tutorial are read by a branch of
      // their own.
      if (GameManager::HELP_GAME && GameState::state != GameState::State::Pause) TutorialBranch();
    } else if (InputOpen()) {
      HandleInput();
    }
  }
  // Runs whether or not input is open, so a resting bullet follows the character's ball position
  // each frame. In other states the bullet is left alone, which lets a shot or a swap move it.
  if (bunllet != nullptr && bunllet->state == Bunllet::State::Stop && mainCharCtr != nullptr) {
    bunllet->transform().SetPosition(mainCharCtr->ballPos);
  }
}

void Gun::HandleInput() {
  const eng::Vec2 pointer = eng::Input::MousePosition();
  const bool down = eng::Input::GetMouseButtonDown(0);
  const bool held = eng::Input::GetMouseButton(0);
  const bool up = eng::Input::GetMouseButtonUp(0);
  switch (firstState) {
    case FirstTouchState::None: {
      // Leaves the whole method, release included, so the top band of the screen can neither start
      // an aim nor swap. An aim already begun is not cut off there.
      if (pointer.y >= eng::Graphics::ScreenSize().y - TOP_BAND_PIXELS) return;
      if (down) {
        firstPressPos = pointer;
        // Remembers that the press began on the booster, which blocks aiming below even when the
        // pointer slides off it.
        if (IsBoosterTriggerArea(pointer)) preTriggerBooster = true;
      }
      if (held && pointer.y > gunUIPos.y && CheckSpeedRotate() && !preTriggerBooster) {
        GunNeighbours::RemoveTutorialFinger();
        pressPos = pointer;
        GetDirect();
        // Tested before the angles: close to the circle no direction is chosen yet, and the choice
        // waits until the pointer leaves it.
        if (IsSwithchArea(pointer)) {
          firstState = FirstTouchState::In;
          if (mainCharCtr != nullptr) mainCharCtr->StartAiming();
        } else if (pressPos.y >= circleUIPos.y && Angle(UP, direct) < maxAnlge) {
          firstState = FirstTouchState::Up;
          SetSpriteAllDot();
          if (mainCharCtr != nullptr) mainCharCtr->StartAiming();
        } else if (Angle(DOWN, direct) < maxAnlge) {
          firstState = FirstTouchState::Down;
          SetSpriteAllDot();
          if (mainCharCtr != nullptr) mainCharCtr->StartAiming();
        }
      }
      break;
    }
    case FirstTouchState::In:
      if (!IsSwithchArea(pointer))
        firstState = pointer.y >= circleUIPos.y ? FirstTouchState::Up : FirstTouchState::Down;
      break;
    case FirstTouchState::Up:
    case FirstTouchState::Down: {
      GetDirect();
      const bool isUp = firstState == FirstTouchState::Up;
      if (Angle(isUp ? UP : DOWN, direct) < maxAnlge) {
        // Pulling back reverses the aim: with direct at (0.6, -0.8) in Down, the target is checked
        // along (-0.6, 0.8). Go reverses it by the same rule, so preview and shot agree.
        if (bunllet != nullptr) bunllet->PreCheckTarget(isUp ? direct : direct * -1.0f);
      } else {
        // Leaving the allowed cone drops the aim back to None. With the button still held, a later
        // frame can begin a new one.
        ResetDirector(false, true, false);
      }
      break;
    }
  }
  // Comes after the switch so that the release sees this frame's state: a pointer that leaves the
  // circle in the frame of its release can still shoot.
  if (up) HandleRelease(pointer);
}

void Gun::HandleRelease(eng::Vec2 pointer) {
  // Press and release must both be on the booster, and it must be ready; otherwise the release is
  // judged by the tests below.
  if (IsBoosterTriggerArea(pointer) && preTriggerBooster && GunNeighbours::FreeBoosterReady()) {
    ResetDirector(false, true, false);
    preTriggerBooster = false;
    GunNeighbours::UseFreeBooster();
    return;
  }
  // A gesture that begins and ends below the gun is a swap. It is tested before the shot, so it
  // does not throw, even if the pointer went higher in between.
  if (firstPressPos.y < gunUIPos.y && pointer.y < gunUIPos.y) {
    Switch();
    ResetDirector(false, true, false);
    return;
  }
  if (firstState == FirstTouchState::Up || firstState == FirstTouchState::Down) {
    GetDirect();
    const eng::Vec2 axis = firstState == FirstTouchState::Up ? UP : DOWN;
    if (Angle(axis, direct) < maxAnlge) {
      Throw();
      return;
    }
  }
  // Reached by a release while the state is None or In, or with the angle outside the cone: the
  // aim is cancelled without a shot.
  ResetDirector(false, true, false);
  preTriggerBooster = false;
}

void Gun::Throw() {
  HideAllAimingDots();
  float delay = 0.3f;
  if (mainCharCtr != nullptr) {
    mainCharCtr->ThrowBall();
    // The bullet leaves when the character's throw gets that far; without a character the 0.3
    // seconds above apply. Until then firstState keeps Up or Down, which Go needs.
    delay = mainCharCtr->throwBallTime;
  }
  eng::Ref<Gun> self(this);
  // At most one shot may be pending, so an earlier call is cancelled before its handle is
  // overwritten.
  eng::DelayedCalls::Kill(fire_);
  fire_ = eng::DelayedCalls::After(delay, [self] {
    if (Gun* gun = self.Get()) {
      gun->Go();
      // keepAiming is true so that this reset does not call StopAiming on a character that has
      // just thrown.
      gun->ResetDirector(false, false, true);
    }
  });
}

void Gun::TutorialBranch() {
  if (!eng::Input::GetMouseButtonUp(0)) return;
  const eng::Vec2 pointer = eng::Input::MousePosition();
  // The tutorial steps are keyed by the stored level, the one the player opened.
  const std::int32_t level = Settings::GetLevel();
  if (IsBoosterTriggerArea(pointer) && level == GameDefine::INGAME_BOOSTER_LEVEL) {
    GunNeighbours::UseFreeBooster();
    return;
  }
  if (pointer.y < gunUIPos.y && GunNeighbours::TutorialMasking() && level == LEVEL_TUTORIAL_SWAP) {
    // Switch ends the highlight itself, and only after its own checks pass, so a refused swap
    // leaves the tutorial step open.
    Switch();
    ResetDirector(false, true, false);
    return;
  }
  // Ending the highlight ends the tutorial step.
  if (pointer.y < eng::Graphics::ScreenSize().y - TOP_BAND_PIXELS) GunNeighbours::HideTutorialHighlight();
}

void Gun::ResetDirector(bool /*isResetBunllet*/, bool /*isResetCharacter*/, bool keepAiming) {
  // The routine is stopped before the lists are emptied, so that it cannot add dots to them
  // afterwards. The dots are switched off and handed back to listDotDisable for the next aim.
  StopRoutine(WaitAddDot);
  WaitAddDot = {};
  for (Dot& d : listDotActive) {
    if (eng::GameObject* o = d.dot.Get()) o->SetActive(false);
    d.distance = 0.0f;
    listDotDisable.push_back(d);
  }
  listDotActive.clear();
  if (bunllet != nullptr) {
    bunllet->HideBunlletShadow();
    if (bunllet->type == Bunllet::Type::Bomb_2) bunllet->HideBunlletShadowBomb_2();
    if (IsPreviewKind(bunllet->type)) {
      if (map != nullptr) {
        map->ReSetSelectItem();
        map->SetHideObjShuriken();
      }
      // The map's preview has just been cleared, so the flag must fall with it, or the bullet
      // would still count its markers as built.
      bunllet->markersBuilt = false;
    }
  }
  firstState = FirstTouchState::None;
  if (!keepAiming && mainCharCtr != nullptr) mainCharCtr->StopAiming();
}

void Gun::ResetFinishGame() {
  if (bunllet != nullptr && bunllet->checkTarget) {
    if (eng::GameObject* ring = bunllet->circleRotate.Get()) ring->SetActive(false);
  }
  ResetDirector(false, false, false);
  if (bunllet != nullptr) bunllet->gameObject().SetActive(false);
  if (eng::GameObject* p = preloadTranform.Get()) p->SetActive(false);
  if (preloadBubble != nullptr) {
    if (SubPreloadBubble* third = preloadBubble->subPreloadBubble.Get()) third->gameObject().SetActive(false);
  }
}

void Gun::Go() {
  const eng::Vec2 d = firstState == FirstTouchState::Up ? direct : direct * -1.0f;
  if (bunllet != nullptr) bunllet->Go(d);
  // SHOT_GAP is counted from the moment the bullet leaves, not from the release of the button.
  lastShotTime = Now();
}

TypeItem Gun::GetNexttypeBubble() const { return preloadBubble != nullptr ? preloadBubble->myData.type : TypeItem::None; }

bool Gun::IsBoosterTriggerArea(eng::Vec2 pos) const {
  const eng::Vec2 world = ScreenToWorld(pos);
  // The camera looks along +z; in the plane a ray along it is a probe of the point. The test is on the
  // object's layer, not on the physics layer of its body.
  const std::optional<eng::PhysicsHit2D> hit = eng::Physics2D::OverlapPoint(world);
  return hit && hit->object != nullptr && hit->object->Layer() == eng::Layers::NameToLayer(BOOSTER_LAYER);
}

bool Gun::IsSwithchArea(eng::Vec2 pos) const {
  const eng::GameObject* c = circle.Get();
  if (c == nullptr) return false;
  // Measured in world units, so the area grows and shrinks with the field on screen instead of
  // covering a fixed number of pixels.
  return eng::Vec2::Distance(ScreenToWorld(pos), Xy(c->transform().Position())) < SWITCH_RADIUS;
}

bool Gun::CheckSpeedRotate() const {
  if (GameManager::modeGame != GameManager::ModGame::Piggy_Middle || map == nullptr) return true;
  // The absolute value makes the limit the same for both directions of rotation.
  return std::fabs(map->speedRotate) < maxRotate;
}

// Measured in screen pixels but used as a world direction, which holds while the camera is upright
// and scales both axes alike.
void Gun::GetDirect() { direct = (eng::Input::MousePosition() - gunUIPos).Normalized(); }

void Gun::Switch() {
  // Each refusal returns before anything is changed. The switching flag keeps a second swap from
  // starting while the routine still moves the objects.
  if (switching || GameDefine::NUMBER_SHOTS < 2 || bunllet == nullptr || IsSwapRefusedKind(bunllet->type) ||
      isSwitchingBooster || preloadBubble == nullptr)
    return;
  if (GameManager::HELP_GAME) GunNeighbours::HideTutorialHighlight();
  // Any state but Stop closes InputOpen and keeps Update from putting the bullet back at the ball
  // position, so the routine alone moves it.
  bunllet->state = Bunllet::State::Wait;
  if (bunllet->checkTarget) {
    if (eng::GameObject* ring = bunllet->circleRotate.Get()) ring->SetActive(false);
  }
  StartRoutine(SwitchRoutine());
}

bool Gun::SwapRotatesThree() const {
  if (preloadBubble == nullptr || preloadBubble->preloadBubbleCount != 2 || bunllet == nullptr) return false;
  if (!preloadBubble->subPreloadBubble) return false;
  // The rotation carries plain data only. A special kind on either side keeps the pair exchange, whose
  // graphic travels with it, so an owned booster is never lost to the pool by a swap.
  return bunllet->type == Bunllet::Type::Normal && preloadBubble->type == Bunllet::Type::Normal;
}

eng::Routine Gun::SwitchRoutine() {
  switching = true;
  const bool three = SwapRotatesThree();
  eng::GameObject* next = preloadTranform.Get();
  eng::GameObject* rotator = switchRotate.Get();
  const float rotation0 = rotator != nullptr ? rotator->transform().LocalRotation() : 0.0f;
  const eng::Vec2 b = Xy(bunllet->transform().LocalPosition());
  const float s = preloadBubble->scale.x;
  SubPreloadBubble* third = three ? preloadBubble->subPreloadBubble.Get() : nullptr;
  // The bullet shrinks to the size of the slot it heads for: the next bubble's, or the third's.
  const float bulletEnd = third != nullptr ? third->scale.x : s;
  if (third != nullptr) {
    if (eng::GameObject* slot = preloadBubble->fakeBubblePos.Get()) {
      third->MoveToPrePos(slot->transform().Position(), SWITCH_DURATION);
    }
  }
  const eng::Vec2 thirdOffset = third != nullptr ? THIRD_SWAP_OFFSET : eng::Vec2{};
  float elapsed = 0.0f;
  while (elapsed < SWITCH_DURATION) {
    const float t = elapsed / SWITCH_DURATION;
    const float c = std::clamp(t, 0.0f, 1.0f);
    const float a = ac.Evaluate(t);
    // p runs from the next slot to the bullet's place while the bullet goes the other way. With
    // the slot at (-2, 0), the bullet at (0, 0) and no third bubble, both would be at (-1, 0)
    // halfway; the arc term, added for one and subtracted for the other, carries them past on
    // opposite sides.
    const eng::Vec2 p = eng::Vec2::Lerp(preloadLocalPos, b, c);
    if (next != nullptr) {
      const eng::Vec2 q = p + step2 * (SWITCH_ARC * a);
      next->transform().SetLocalPosition({q.x, q.y, 0.0f});
      // Grows from the slot's scale to 1: with s at 0.6, halfway gives 0.6 + 0.4 * 0.5 = 0.8.
      const float k = s + (1.0f - s) * c;
      next->transform().SetLocalScale({k, k, 1.0f});
    }
    const eng::Vec2 bp = preloadLocalPos - (p - thirdOffset) - step2 * (SWITCH_ARC * a);
    bunllet->transform().SetLocalPosition({bp.x, bp.y, 0.0f});
    const float bs = bulletEnd + (1.0f - bulletEnd) * std::clamp(1.0f - t, 0.0f, 1.0f);
    bunllet->transform().SetLocalScale({bs, bs, 1.0f});
    if (rotator != nullptr) rotator->transform().SetLocalRotation(rotation0 + 180.0f * c);
    co_await eng::NextFrame();
    elapsed += eng::Time::DeltaTime();
    // The objects may have been destroyed during the wait, so the pointers are taken from their
    // Refs again before the next use.
    next = preloadTranform.Get();
    rotator = switchRotate.Get();
  }
  // The loop ends without drawing the final step, so the exact half turn is set here and no error
  // builds up over many swaps.
  if (rotator != nullptr) rotator->transform().SetLocalRotation(rotation0 + 180.0f);
  if (bunllet->checkTarget) {
    if (eng::GameObject* ring = bunllet->circleRotate.Get()) ring->SetActive(true);
  }
  // Fetched again after the waits. If the third bubble has gone meanwhile, the swap ends as an
  // exchange of two.
  third = three ? preloadBubble->subPreloadBubble.Get() : nullptr;
  if (third != nullptr) {
    RotateThreeContents(*third);
  } else {
    ExchangeContents();
  }
  // The objects return to their own places once the contents have changed hands, so the bullet
  // object remains the one that is shot and the preload object the one that waits.
  bunllet->transform().SetLocalPosition({b.x, b.y, 0.0f});
  bunllet->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (next != nullptr) {
    next->transform().SetLocalPosition({preloadLocalPos.x, preloadLocalPos.y, 0.0f});
    next->transform().SetLocalScale({s, s, 1.0f});
  }
  if (third != nullptr) third->Reset();
  // Opens input again and lets Update hold the bullet at the ball position.
  bunllet->state = Bunllet::State::Stop;
  switching = false;
  if (map != nullptr) {
    map->DisableAllHighlightBubbles(bunllet->myData.type);
    map->HighlightBubbles(bunllet->myData.type);
  }
}

void Gun::RotateThreeContents(SubPreloadBubble& third) {
  MainAudio::Play(TypeAudio::bubble_swap);
  // All three are copied first, because each setter overwrites data that another still needs.
  // Bullet red, next green and third blue become green, blue and red.
  const ItemsData bulletData = bunllet->myData;
  const ItemsData nextData = preloadBubble->myData;
  const ItemsData thirdData = third.myData;
  bunllet->SetSpriteData(nextData);
  third.SetSprite(bulletData);
  preloadBubble->SetSprite(thirdData);
}

void Gun::ExchangeContents() {
  MainAudio::Play(TypeAudio::bubble_swap);
  const ItemsData bulletData = bunllet->myData;
  const Bunllet::Type bulletType = bunllet->type;
  const ItemsData nextData = preloadBubble->myData;
  const Bunllet::Type nextType = preloadBubble->type;
  // Only special kinds carry a graphic object that has to travel; a Normal bubble is exchanged by
  // its data alone.
  eng::GameObject* bulletChild = bulletType != Bunllet::Type::Normal ? bunllet->chirld.Get() : nullptr;
  eng::GameObject* nextChild = nextType != Bunllet::Type::Normal ? preloadBubble->chirld.Get() : nullptr;
  auto moveTo = [](eng::GameObject* child, eng::GameObject& parent) {
    if (child == nullptr) return;
    child->transform().SetParent(&parent, false);
    child->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    child->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  };
  // Both graphics change parents before either chirld field is rewritten; the pointers taken above
  // keep them apart.
  if (bulletChild != nullptr) {
    if (eng::GameObject* p = preloadTranform.Get()) moveTo(bulletChild, *p);
  }
  if (nextChild != nullptr) moveTo(nextChild, bunllet->gameObject());

  // The bullet's own graphic has moved over already: nothing of it is left to return to the pool.
  bunllet->chirld = nextChild;
  if (nextType != Bunllet::Type::Normal) {
    bunllet->SetSpecialBunllet(nextType, false, false);
    // A special kind is shown by its child graphic, so the bullet's own sprite is cleared, or the
    // old bubble would show along with it.
    if (eng::SpriteRenderer* r = bunllet->render.Get()) r->SetSprite(static_cast<const eng::Sprite*>(nullptr));
  } else {
    bunllet->type = Bunllet::Type::Normal;
    bunllet->SetSpriteData(nextData);
  }
  if (bulletType != Bunllet::Type::Normal) {
    preloadBubble->type = bulletType;
    preloadBubble->chirld = bulletChild;
    if (eng::SpriteRenderer* r = preloadBubble->render.Get()) r->SetSprite(static_cast<const eng::Sprite*>(nullptr));
  } else {
    // Its graphic has moved to the bullet: SetSprite must not return it to the pool.
    preloadBubble->chirld.Reset();
    preloadBubble->SetSprite(bulletData);
  }
}

void Gun::DeclareWiring(eng::Wiring& w) const {
  w.Ref("preloadBubble", preloadBubble);
  w.Ref("map", map);
  w.Ref("bunllet", bunllet);
  w.Ref("mainCharCtr", mainCharCtr);
  w.Ref("cam", cam);
  w.Ref("bunletTranform", bunletTranform);
  w.Ref("preloadTranform", preloadTranform);
  w.Ref("circle", circle);
  w.Ref("txtNumberShot", txtNumberShot);
}

}  // namespace game
