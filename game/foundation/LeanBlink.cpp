/*
 * Waits out a delay, then looks for an alpha on the target object and runs a looping fade on it.
 * AlphaOf hides which component holds the alpha behind a getter and a setter, so OnEnable starts
 * the same tween in each case. The fade's own settings are read when the delay ends, not when the
 * component is enabled.
 */
#include "game/foundation/LeanBlink.h"

#include "engine/core/Wiring.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace game {
namespace {

// The alpha a blink fades: the object's UI graphic, its sprite or its canvas group, whichever it has first.
bool AlphaOf(eng::GameObject& obj, std::function<float()>& get, std::function<void(float)>& set) {
  if (auto* g = obj.GetComponent<eng::Graphic>()) {
    // The closures outlive this call, so here and below they hold a Ref and test it on each use
    // instead of keeping the raw pointer.
    eng::Ref<eng::Graphic> ref(g);
    get = [ref] { return ref.Get() ? ref.Get()->color.a : 0.0f; };
    set = [ref](float a) { ref.Call([a](eng::Graphic& x) { x.color.a = a; }); };
    return true;
  }
  if (auto* s = obj.GetComponent<eng::SpriteRenderer>()) {
    eng::Ref<eng::SpriteRenderer> ref(s);
    get = [ref] { return ref.Get() ? ref.Get()->color.a : 0.0f; };
    set = [ref](float a) { ref.Call([a](eng::SpriteRenderer& x) { x.color.a = a; }); };
    return true;
  }
  if (auto* c = obj.GetComponent<eng::CanvasGroup>()) {
    eng::Ref<eng::CanvasGroup> ref(c);
    get = [ref] { return ref.Get() ? ref.Get()->alpha : 0.0f; };
    set = [ref](float a) { ref.Call([a](eng::CanvasGroup& x) { x.alpha = a; }); };
    return true;
  }
  // With none of the three components, get and set stay empty and the caller must not hand them to
  // a tween.
  return false;
}

}  // namespace

void LeanBlink::OnEnable() {
  eng::Ref<LeanBlink> self(this);
  eng::Tween::DelayedCall(delayTime, [self] {
    LeanBlink* me = self.Get();
    eng::GameObject* obj = me ? me->blinkObject.Get() : nullptr;
    if (!obj) return;
    eng::Log::Info("LeanBlink", "blink");
    std::function<float()> get;
    std::function<void(float)> set;
    if (!AlphaOf(*obj, get, set)) return;
    eng::Tween::Fade(obj, get, set, me->lowAlpha, me->time)
        .SetLoops(me->repeatTimes, me->pingpong ? eng::LoopType::Yoyo : eng::LoopType::Restart);
  });
}


void LeanBlink::DeclareWiring(eng::Wiring& w) const { w.Ref("blinkObject", blinkObject); }

}  // namespace game
