// The impact shake of a cell: a damped swing of the icon along the push, passed on to the neighbours.
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"

namespace game {
namespace {

// Share of the shake speed a cell passes on to its neighbours.
constexpr float PASS_ON_SHARE = 0.63f;

bool IsSevenCellKind(TypeItem kind) { return MyMatth::IsGroup7ColorBubbles(kind) || kind == TypeItem::Ice7Bubble; }

void PlaceIcon(Item& item, eng::Vec2 offset) {
  if (eng::GameObject* icon = item.icon.Get()) icon->transform().SetLocalPosition({offset.x, offset.y, 0.0f});
}

}  // namespace

void Item::Force(float force, eng::Vec2 forceDirect, float timeRun, bool isDelay) {
  if (!allowForce) return;
  // A push without a swing time has no motion (its acceleration would be infinite).
  if (!(timeRun > 0.0f)) return;
  eng::Vec2 dir = forceDirect;
  if (useFixDirect) dir = eng::Rotate(dir, -euler.z);
  speed0 = force;
  direct = dir;
  timeShake = timeRun;
  G = -2.0f * force / timeRun;
  // A cell that is already shaking keeps its routine, which goes on with the new values.
  if (!running && gameObject().ActiveInHierarchy()) shake = StartRoutine(StartAddForce(isDelay));
}

eng::Routine Item::StartAddForce(bool isDelay) {
  running = true;
  if (isDelay) co_await eng::Wait(delay);
  ForceNearCell();
  const eng::Vec2 rest{0.0f, 0.0f};
  while (std::abs(speed0) > minSpeed0) {
    float timer = 0.0f;
    while (timer < timeShake) {
      timer += eng::Time::DeltaTime();
      const float s = speed0 * timer + G * timer * timer * 0.5f;
      if (timer > timeShake * 0.5f && ((s > 0.0f && G > 0.0f) || (s < 0.0f && G < 0.0f))) break;
      PlaceIcon(*this, rest + direct * s);
      co_await eng::NextFrame();
    }
    // The next half swing, the other way: `friction` times as fast and as long.
    speed0 *= friction;
    PlaceIcon(*this, rest);
    timeShake = -2.0f * speed0 / G;
    speed0 = -speed0;
    G = -G;
  }
  PlaceIcon(*this, rest);
  speed0 = 0.0f;
  direct = {0.0f, 0.0f};
  running = false;
}

void Item::ForceNearCell() {
  const float a = PASS_ON_SHARE * speed0;
  if (!(a > minSpeed0)) return;
  Map* map = MainObjControl::main ? MainObjControl::main->map.Get() : nullptr;
  if (!map) return;
  const Vec2 anchor{row, col};
  const std::vector<Item*> near = IsSevenCellKind(type) ? map->GetListNear7(anchor) : map->GetListNear(anchor);
  const eng::Vec2 here = Pos();
  for (Item* cell : near) {
    if (cell->running) continue;
    const eng::Vec2 dir = (direct * 2.0f + (cell->Pos() - here)).Normalized();
    cell->Force(a, dir, timeShake, true);
  }
}

}  // namespace game
