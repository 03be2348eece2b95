/*
 * Turns a run of successful shots into a power bubble and drives the launcher character's
 * animations. UpdateProcess counts the streak, and each change of the count restarts the Meter
 * routine, which moves the fill and starts the streak pictures. A full streak loads the
 * character's special kind into the bullet and raises `power`, which holds back the idle, stare
 * and fire animations until CharacterExplore clears it. InstantCharacter supplies the animator;
 * until then the animation calls do nothing.
 */
#include "game/play/CharacterCtr.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Wiring.h"
#include "engine/scene/Graphics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameManager.h"
#include "game/screens/PopupController.h"

namespace game {
namespace {

constexpr std::size_t POWER_KINDS = 5;

// A null image, an empty name or an unknown sprite leaves the current picture in place.
void SetSprite(eng::Image* image, const std::string& name) {
  if (image == nullptr || name.empty()) return;
  if (const eng::Sprite* s = eng::Graphics::GetSprite(name)) image->sprite = *s;
}

// Kinds 1 (PowerPop) to 5 (SplashPop) count; Normal (0) and Rainbow (6) do not.
bool IsPowerKind(Bunllet::Type t) {
  const auto v = static_cast<std::int32_t>(t);
  return v >= 1 && v <= static_cast<std::int32_t>(POWER_KINDS);
}

}  // namespace

// Shifts by one because kind 0 is Normal: character type 3 gives 4, ColorPop. Types outside 0 to 4
// also give ColorPop.
Bunllet::Type CharacterCtr::GetBunlletType() const {
  const auto v = static_cast<std::int32_t>(typeCharacter);
  if (v < 0 || v > 4) return Bunllet::Type::ColorPop;
  return static_cast<Bunllet::Type>(v + 1);
}

// Ids 2 and 3 share type 1, which is also the answer for ids outside the table.
std::int32_t CharacterCtr::GetType(std::int32_t id) {
  constexpr std::int32_t TABLE[] = {0, 2, 1, 1, 4, 3};
  return id >= 0 && id < 6 ? TABLE[id] : 1;
}

void CharacterCtr::Awake() {
  data.clear();
  for (const CharacterInfor& c : listCharacter) data[c.type] = c;
  if (eng::Image* fill = processImg.Get()) fill->fillAmount = 0;
  if (eng::GameObject* c = counter.Get()) c->SetActive(false);
}

void CharacterCtr::Start() {
  // A negative mode uses the first row; a mode past the list keeps the images as they are.
  const auto mode = static_cast<std::size_t>(std::max(0, GameManager::mode));
  if (mode >= listStrick.size()) return;
  for (std::size_t i = 0; i < strickImg.size(); ++i) SetSprite(strickImg[i].Get(), listStrick[mode].strickSprite[i]);
}

bool CharacterCtr::CounterShown() const {
  const eng::GameObject* c = counter.Get();
  return c != nullptr && c->ActiveSelf();
}

void CharacterCtr::RestartMeter() {
  StopRoutine(meter_);
  if (gameObject().ActiveInHierarchy()) meter_ = StartRoutine(Meter());
}

void CharacterCtr::UpdateProcess(bool success) {
  // A full streak ignores hits and misses alike until TurnOffProcess resets the count.
  if (count >= STREAK_FULL) return;
  if (success) {
    ++count;
    if (count >= COUNTER_FROM) {
      // Must come before RestartMeter, since Meter animates only while the counter is shown.
      if (eng::GameObject* c = counter.Get()) c->SetActive(true);
    }
    RestartMeter();
    if (count == STREAK_FULL) {
      power = true;
      if (MainObjControl::main != nullptr) {
        if (Bunllet* b = MainObjControl::main->bunllet.Get()) b->SetSpecialBunllet(GetBunlletType(), true, true);
      }
      if (PopupController* pc = PopupController::instance) pc->ShowBulletTitle(static_cast<std::int32_t>(GetBunlletType()));
    }
  } else if (count > 0) {
    count = 0;
    RestartMeter();
  }
}

eng::Routine CharacterCtr::PopStreak(std::size_t index) {
  eng::Image* img = strickImg[index].Get();
  if (img == nullptr) co_return;
  eng::GameObject* o = &img->gameObject();
  eng::Ref<eng::Image> ref(img);
  o->SetActive(true);
  eng::Tween::Scale(o, 1.0f, POP_IN).SetEase(eng::Ease::OutBack);
  co_await eng::Wait(POP_IN + POP_HOLD);
  // The image may have been destroyed during the wait, so `o` is used again only after this check.
  if (!ref) co_return;
  eng::Tween::Scale(o, 2.0f, POP_OUT);
  eng::Tween::Fade(
      o, [ref] { return ref ? ref.Get()->color.a : 0.0f; },
      [ref](float a) { ref.Call([&](eng::Image& i) { i.color.a = a; }); }, 0.0f, POP_OUT);
  co_await eng::Wait(POP_OUT);
  if (eng::Image* i = ref.Get()) {
    i->gameObject().SetActive(false);
    // Undoes the fade and the scaling, so the next pop starts opaque and grows from zero.
    i->color = eng::Color::White();
    i->gameObject().transform().SetLocalScale({0, 0, 1});
  }
}

eng::Routine CharacterCtr::Meter() {
  eng::Image* fill = processImg.Get();
  // Counts past the end of the list use its last target. With an empty list the index is never
  // used.
  const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(count), listTarget.size() - 1);
  const float to = listTarget.empty() ? 0.0f : listTarget[index];
  if (!CounterShown()) {
    if (fill != nullptr) fill->fillAmount = to;
    co_return;
  }
  if (count >= COUNTER_FROM && count < STREAK_FULL) StartRoutine(PopStreak(static_cast<std::size_t>(count - COUNTER_FROM)));
  eng::Ref<eng::Image> ref(fill);
  // Starting from the current fill lets a restarted meter go on without a jump: from 0.2 to 0.6,
  // half the duration shows 0.4.
  const float from = fill != nullptr ? fill->fillAmount : 0.0f;
  for (float t = 0; t < duration; t += eng::Time::DeltaTime()) {
    if (eng::Image* f = ref.Get()) f->fillAmount = from + (to - from) * (t / duration);
    co_await eng::NextFrame();
  }
  // The loop ends before writing the full value, so the exact target is set here; this also covers
  // a zero duration.
  if (eng::Image* f = ref.Get()) f->fillAmount = to;
  if (count == STREAK_FULL) {
    if (eng::GameObject* e = effectProcess.Get()) e->SetActive(true);
  } else if (count == 0) {
    if (eng::GameObject* c = counter.Get()) c->SetActive(false);
  }
}

void CharacterCtr::TurnOffProcess() {
  Bunllet* b = MainObjControl::main != nullptr ? MainObjControl::main->bunllet.Get() : nullptr;
  // Resets only while a power kind is still loaded, so this must run before the bullet is reloaded
  // with another kind.
  if (b == nullptr || !IsPowerKind(b->type)) return;
  count = 0;
  RestartMeter();
  if (eng::GameObject* e = effectProcess.Get()) e->SetActive(false);
}

void CharacterCtr::CharacterExplore() {
  if (eng::Animator* a = anim.Get()) a->SetTrigger("Explode");
  power = false;
  TurnOffProcess();
}

void CharacterCtr::CharacterIdle() {
  if (eng::Animator* a = anim.Get(); a != nullptr && !power) a->SetBool("Idle", true);
}
void CharacterCtr::CharacterIdle_Special() {
  if (eng::Animator* a = anim.Get(); a != nullptr && !power) a->SetTrigger("Idle_Special");
}
void CharacterCtr::CharacterStare() {
  if (eng::Animator* a = anim.Get(); a != nullptr && !power) {
    // Idle is a flag that stays set after CharacterIdle, so it is cleared before the stare is
    // triggered.
    a->SetBool("Idle", false);
    a->SetTrigger("Stare");
  }
}
void CharacterCtr::CharacterFire() {
  if (eng::Animator* a = anim.Get(); a != nullptr && !power) a->SetTrigger("Fire");
}
void CharacterCtr::CharacterAngry() {
  if (eng::Animator* a = anim.Get()) a->SetTrigger("Angry");
}
void CharacterCtr::CharacterSee() {
  if (eng::Animator* a = anim.Get()) a->SetTrigger("See");
}
void CharacterCtr::CharacterHappy_1() {
  if (eng::Animator* a = anim.Get()) a->SetTrigger("Happy_1");
}

void CharacterCtr::InstantCharacter(std::int32_t id) {
  eng::GameObject* ch = MainObjControl::InstantCharacter(id);
  if (ch == nullptr) return;
  ch->transform().SetParent(&gameObject(), false);
  ch->transform().SetLocalPosition({0, 0, 0});
  anim = ch->GetComponent<eng::Animator>();
}

void CharacterCtr::DeclareWiring(eng::Wiring& w) const {
  w.Ref("processImg", processImg);
  w.Ref("counter", counter);
  w.Check("strickImg", strickImg[0] && strickImg[1] && strickImg[2], "three streak images");
}

}  // namespace game
