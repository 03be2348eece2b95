/*
 * Steps the spring once a frame in a coroutine, measuring from the rest position that Awake
 * records before the first bounce starts.
 */
#include "game/foundation/UIMove.h"

#include "engine/core/Wiring.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UIMove::Awake() {
  auto* rt = gameObject().GetComponent<eng::RectTransform>();
  rec = rt;
  if (rt) {
    x = rt->anchoredPosition.x;
    y = rt->anchoredPosition.y;
  }
}

void UIMove::OnEnable() {
  // A second enabling while the first bounce still runs (only the component was off) would add its speed.
  StopRoutine(run);
  run = StartRoutine(Bounce());
}

void UIMove::OnApplicationPause(bool) { Rest(); }

// Leaves the coroutine running, so the next step launches again from rest.
void UIMove::Rest() {
  rec.Call([this](eng::RectTransform& r) { r.anchoredPosition = {x, y}; });
  coppySpeed = speed;
}

eng::Routine UIMove::Bounce() {
  Rest();
  for (;;) {
    const float dt = eng::Time::DeltaTime();
    rec.Call([&](eng::RectTransform& r) {
      const float py = r.anchoredPosition.y;
      // Velocity changes before position: with G 10, F 0, dt 0.1 and velocity 5, it becomes 4 and
      // the element rises 0.4.
      coppySpeed -= dt * (G + (py - y) * F);
      r.anchoredPosition = {x, py + coppySpeed * dt};
    });
    co_await eng::NextFrame();
  }
}


void UIMove::DeclareWiring(eng::Wiring& w) const { w.Ref("rec", rec); }

}  // namespace game
