/*
 * Runs fades and the return to the pool as separate routines on the caller's host, coordinated
 * only by their durations. The delayed SetObj has to come after the fades, because each completed
 * fade deactivates its sprite's object and SetObj activates the direct children again. The owner
 * handle passed to these routines ends their work once the object is reused.
 */
#include "game/foundation/EffectControl.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/PoolObj.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "EffectControl";

// The fade itself. `owner` is the pooled object the renderer belongs to; when it is handed out again
// before the fade ends, the fade leaves the renderer to its new user.
eng::Routine Fade(eng::Ref<eng::SpriteRenderer> render, float duration, eng::UseRef<eng::GameObject> owner,
                  bool guarded) {
  eng::SpriteRenderer* sprite = render.Get();
  if (!sprite) co_return;
  float timer = 0;
  const eng::Color start = sprite->color;
  const eng::Color target = start.WithAlpha(0);
  // An unguarded fade has an empty owner, which would read as stale after the first frame; the
  // flag leaves only the renderer to be checked.
  auto stale = [&] { return !render.Get() || (guarded && !owner.Get()); };
  // A duration of 0 or less skips the loop, so the division never sees 0 and the object is
  // deactivated at once.
  while (timer < duration) {
    timer += eng::Time::DeltaTime();
    render.Get()->color = eng::Color::Lerp(start, target, std::min(1.0f, timer / duration));
    co_await eng::NextFrame();
    // Checked straight after each resume, since the renderer may have vanished during the frame;
    // the unchecked uses of render.Get() rely on it.
    if (stale()) co_return;
  }
  sprite = render.Get();
  // The colour is put back so that the next use does not start transparent.
  sprite->color = start;
  if (sprite->gameObject().ActiveSelf()) sprite->gameObject().SetActive(false);
}

eng::Routine Delay(eng::UseRef<eng::GameObject> obj, float duration) {
  co_await eng::Wait(duration);
  if (eng::GameObject* target = obj.Get(); target && !target->IsDestroying()) EffectControl::SetObj(target);
}

}  // namespace

void EffectControl::FadeOutGroupAndPool(eng::Component* host, eng::GameObject* obj, float duration) {
  if (!host || !obj) {
    eng::Log::Error(MODULE, "FadeOutGroupAndPool needs a host and an object");
    return;
  }
  const eng::UseRef<eng::GameObject> owner(obj);
  if (auto* own = obj->GetComponent<eng::SpriteRenderer>()) host->StartRoutine(Fade(own, duration, owner, true));
  // Copied: a fade that ends at once deactivates a child, which must not disturb the walk.
  const std::vector<eng::GameObject*> children = obj->transform().Children();
  for (eng::GameObject* child : children) {
    if (auto* render = child->GetComponent<eng::SpriteRenderer>()) host->StartRoutine(Fade(render, duration, owner, true));
  }
  // The host should not sit on obj itself: the fade of obj's own sprite deactivates obj, which
  // would stop this routine before the return.
  host->StartRoutine(Delay(owner, duration + POOL_EXTRA_SECONDS));
}

eng::Routine EffectControl::FadeOutRender(eng::SpriteRenderer* render, float duration) {
  return Fade(render, duration, {}, false);
}

eng::Routine EffectControl::DelayPool(eng::GameObject* obj, float duration) { return Delay(obj, duration); }

void EffectControl::SetObj(eng::GameObject* obj) {
  if (!obj) {
    eng::Log::Error(MODULE, "SetObj without an object");
    return;
  }
  obj->transform().SetParent(nullptr, true);
  if (PoolObj* pool = PoolObj::main) {
    pool->SetObj(obj);
  } else {
    eng::Log::Error(MODULE, "no scene pool to take back " + obj->Name());
  }
  const std::vector<eng::GameObject*> children = obj->transform().Children();
  for (eng::GameObject* child : children) child->SetActive(true);
}

}  // namespace game
