/*
 * Counts progress towards each mode's objective and reports the result to UI. The Add methods
 * raise a counter, refresh the text and pass the old and new counts to WinOnFirstReach, which
 * calls UI::GameWin. Pigs and animals are counted when their movement ends, by a tween callback or
 * at the end of the Fly routine. The clock works the other way round: its routine calls
 * UI::GameLost when time runs out.
 */
#include "game/screens/UIMode.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameState.h"
#include "game/screens/UI.h"

namespace game {
namespace {

// An unset or destroyed icon gives (0, 0), so pick-ups then travel to the world origin.
eng::Vec2 WorldOf(const eng::Ref<eng::GameObject>& obj) {
  if (const eng::GameObject* o = obj.Get()) {
    const eng::Vec3 p = o->transform().Position();
    return {p.x, p.y};
  }
  return {};
}

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
  if (eng::Text* t = text.Get()) t->text = value;
}

bool Won() { return GameState::state == GameState::State::GameWin; }

// The win is called on the step that first reaches the total, never again on later steps.
void WinOnFirstReach(std::int32_t before, std::int32_t after, std::int32_t total) {
  // With a total of 3, the step from 2 to 3 wins and the step from 3 to 4 does not. A total of 0
  // never wins, as no count starts below it.
  if (before < total && after >= total && !Won()) {
    if (UI* ui = UI::main) ui->GameWin();
  }
}

}  // namespace

void UIMode0::Start() {
  swingPos = WorldOf(swingImage);
  ShowText();
}

void UIMode0::ShowText() { SetText(swingsText, std::to_string(std::min(collectSwings, totalSwings)) + "/6"); }

void UIMode0::AddOneSwing() {
  const std::int32_t before = collectSwings;
  // Capped at the total, so an extra swing leaves before and after equal and cannot win again.
  collectSwings = std::min(collectSwings + 1, totalSwings);
  ShowText();
  WinOnFirstReach(before, collectSwings, totalSwings);
}

void UIMode1::Start() {
  elapsed_ = 0;
  SetText(txtTime, std::to_string(static_cast<std::int32_t>(duration)));
}

// Each call starts another countdown on the same elapsed_, so call it once per level, after Start
// has reset the count.
void UIMode1::StartTimeCounter() { StartRoutine(CountDown()); }

eng::Routine UIMode1::CountDown() {
  co_await eng::Wait(GRACE_SECONDS);
  while (static_cast<float>(elapsed_) < duration && !Won()) {
    co_await eng::Wait(1.0);
    // A win during the last second stops the clock before that second is counted or shown.
    if (Won()) co_return;
    ++elapsed_;
    SetText(txtTime, std::to_string(static_cast<std::int32_t>(duration) - elapsed_));
    // With a duration of 60, 15 counted seconds leave the fill at 1 - 15 / 60 = 0.75. The loss
    // comes 65 s after the start, grace included.
    if (eng::Image* fill = clock.Get()) fill->fillAmount = duration > 0 ? 1.0f - elapsed_ / duration : 0.0f;
  }
  if (!Won()) {
    if (UI* ui = UI::main) ui->GameLost();
  }
}

void UIMode1::SetActiveLock() {
  if (eng::Text* t = txtTime.Get()) t->gameObject().SetActive(false);
  if (eng::Image* c = clock.Get()) c->gameObject().SetActive(false);
}

void UIMode2::Start() {
  pigPos = WorldOf(pigImage);
  ShowText();
}

void UIMode2::ShowText() { SetText(pigText, std::to_string(currentCollectPig) + Suffix()); }

void UIMode2::AddOnePig() {
  const std::int32_t before = currentCollectPig;
  ++currentCollectPig;
  ShowText();
  WinOnFirstReach(before, currentCollectPig, totalPig);
}

void UIMode2::MoveCollect(eng::GameObject* obj) {
  if (!obj) return;
  eng::Ref<UIMode2> self(this);
  eng::Ref<eng::GameObject> moved(obj);
  const eng::Vec3 start = obj->transform().Position();
  // Both references are checked on arrival, because the counter or the object may be destroyed
  // during the move; each half still runs without the other.
  eng::Tween::Move(obj, {pigPos.x, pigPos.y, start.z}, COLLECT_SECONDS).OnComplete([self, moved] {
    if (UIMode2* mode = self.Get()) mode->AddOnePig();
    if (eng::GameObject* o = moved.Get()) eng::GameObject::Destroy(o);
  });
}

void UIMode4::Start() {
  animalPos = WorldOf(animalImage);
  ShowText();
}

void UIMode4::ShowText() {
  SetText(animalText, std::to_string(std::min(collectAnimal, totalAnimal)) + "/" + std::to_string(totalAnimal));
}

UIMode4::Flight UIMode4::PlanFlight(eng::Vec2 from, eng::Vec2 to) const {
  const float distance = std::hypot(to.x - from.x, to.y - from.y);
  // Short hops are stretched to durationMin: at speed 10 a distance of 2 would take 0.2 s and gets
  // 0.5 s. A speed of 0 or less also uses durationMin.
  const float T = std::max(speed > 0 ? distance / speed : durationMin, durationMin);
  // Solves dy = u * T + G * T * T / 2 for u. From (0, 0) to (6, 8) at speed 10 and G -20, T is 1
  // and u is 8 + 10 = 18; GetS(18, 1) gives back 8.
  const float u = T > 0 ? ((to.y - from.y) - 0.5f * G * T * T) / T : 0.0f;
  return {T, u};
}

void UIMode4::FlyAnimal(eng::GameObject* animal) {
  if (!animal) return;
  // Counts departures; the win depends on currentCollectAnimal, which rises only on arrival.
  ++collectAnimal;
  const eng::Vec3 p = animal->transform().Position();
  StartRoutine(Fly(eng::Ref<eng::GameObject>(animal), {p.x, p.y}, animalPos));
}

eng::Routine UIMode4::Fly(eng::Ref<eng::GameObject> animal, eng::Vec2 from, eng::Vec2 to) {
  const Flight f = PlanFlight(from, to);
  float t = 0.0f;
  while (t < f.T) {
    co_await eng::NextFrame();
    t += eng::Time::DeltaTime();
    eng::GameObject* obj = animal.Get();
    if (!obj) break;
    const float x = from.x + (to.x - from.x) * std::min(t / f.T, 1.0f);
    const float y = from.y + GetS(f.u, t);
    obj->transform().SetPosition({x, y, 0.0f});
  }
  // The rescue counts even when its graphic went away on the way.
  AddOneAnimal();
  if (eng::GameObject* obj = animal.Get()) {
    if (PoolObj::main) PoolObj::main->SetObj(obj);
  }
}

void UIMode4::AddOneAnimal() {
  const std::int32_t before = currentCollectAnimal;
  ++currentCollectAnimal;
  ShowText();
  WinOnFirstReach(before, currentCollectAnimal, totalAnimal);
}

}  // namespace game
