#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/items/Item.h"

namespace game {
namespace {

eng::Routine Push(Item* item, eng::Vec2 direction, float force, float duration, float wait) {
  if (wait > 0.0f) co_await eng::Wait(wait);
  eng::GameObject* icon = item->icon.Get();
  const float g = duration > 0.0f ? -2.0f * force / duration : 0.0f;
  float t = 0.0f;
  while (t < duration && icon != nullptr) {
    const float d = force * t + 0.5f * g * t * t;
    icon->transform().SetLocalPosition({direction.x * d, direction.y * d, 0.0f});
    co_await eng::NextFrame();
    t += eng::Time::DeltaTime();
    icon = item->icon.Get();
  }
  if (icon != nullptr) icon->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  item->running = false;
}

}  // namespace

void Item::Force(float force, eng::Vec2 direction, float duration, bool isDelay) {
  if (!dataInfor.allowForce || running || duration <= 0.0f || !gameObject().ActiveInHierarchy()) return;
  running = true;
  timeShake = duration;
  shake = StartRoutine(Push(this, direction.Normalized(), force, duration, isDelay ? delay : 0.0f));
}

}  // namespace game
