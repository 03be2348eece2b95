/*
 * Runs a timed sequence over a list of bubbles: reset to the layout, grow the panel, pop the
 * bubbles in one by one, then send them to the target in the same stagger. The delayed steps are
 * collected in one list, so a restart or the component's end can cancel what has not yet fired.
 * Bubbles, sprites and saved positions are matched by index.
 */
#include "game/play/MoveBonusCtr.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace game {
namespace {

void KillTweens(eng::GameObject* obj) {
  if (obj) eng::Tween::KillTarget(obj);
}

}  // namespace

void MoveBonusCtr::Init() {
  bubblePos.clear();
  for (const auto& ref : bubbles) {
    eng::GameObject* b = ref.Get();
    // A missing bubble still gets an entry, so the later positions keep their index.
    bubblePos.push_back(b ? b->transform().LocalPosition() : eng::Vec3{});
  }
  isInited = true;
}

void MoveBonusCtr::KillPending() {
  for (eng::DelayHandle h : pending_) eng::DelayedCalls::Kill(h);
  pending_.clear();
}

void MoveBonusCtr::StartEffect(eng::Ref<eng::GameObject> target) {
  // Must come before any bubble flies, as the saved positions are what later runs reset to.
  if (!isInited) Init();
  // Steps and tweens of an interrupted run go first; they would otherwise overwrite the reset
  // values below.
  KillPending();
  KillTweens(&gameObject());
  KillTweens(glow.Get());
  transform().SetLocalScale({0, 0, 0});
  if (eng::GameObject* g = glow.Get()) g->transform().SetLocalScale({GLOW_START_SCALE, GLOW_START_SCALE, GLOW_START_SCALE});
  for (std::size_t i = 0; i < bubbles.size(); ++i) {
    eng::GameObject* b = bubbles[i].Get();
    if (!b) continue;
    KillTweens(b);
    b->transform().SetLocalScale({0, 0, 0});
    if (i < bubblePos.size()) b->transform().SetLocalPosition(bubblePos[i]);
    if (i < bubbleImgs.size()) {
      if (eng::SpriteRenderer* r = bubbleImgs[i].Get()) {
        eng::Tween::KillTarget(&r->gameObject());
        r->color.a = 1.0f;
      }
    }
  }
  eng::Tween::Scale(&gameObject(), START_SCALE, scaleTime);

  const eng::Ref<MoveBonusCtr> self(this);
  const eng::DelayOptions unscaled{.realtime = true};
  for (std::size_t i = 0; i < bubbles.size(); ++i) {
    // With the default stagger bubble 0 pops in at 0.085 s and bubble 2 at 0.255 s.
    const double at = delayAnimTime + delayAnimTime * static_cast<double>(i);
    pending_.push_back(eng::DelayedCalls::After(at, [self, i] {
      if (MoveBonusCtr* fx = self.Get()) fx->PopIn(i);
    }, unscaled));
  }
  // Stored now because the target may be gone when the bubbles leave.
  const eng::Vec3 fallback = target.Get() ? target.Get()->transform().Position() : transform().Position();
  pending_.push_back(eng::DelayedCalls::After(FLY_AFTER, [self, target, fallback] {
    MoveBonusCtr* fx = self.Get();
    if (!fx) return;
    fx->FlyOut(target.Get() ? target.Get()->transform().Position() : fallback);
  }, unscaled));
}

void MoveBonusCtr::PopIn(std::size_t i) {
  // The index is checked again, since the list may have changed during the delay.
  if (eng::GameObject* b = i < bubbles.size() ? bubbles[i].Get() : nullptr)
    eng::Tween::Scale(b, 1.0f, scaleTime).SetEase(eng::Ease::OutBack);
}

void MoveBonusCtr::FlyOut(eng::Vec3 to) {
  // The panel's scale first: tweens update in start order, so a bubble's world move is applied after the
  // panel has changed size in the same frame and lands exactly on the target.
  if (eng::GameObject* g = glow.Get()) eng::Tween::Scale(g, 0.0f, moveTime);
  eng::Tween::Scale(&gameObject(), 1.0f, moveTime);
  const eng::Ref<MoveBonusCtr> self(this);
  const eng::DelayOptions unscaled{.realtime = true};
  for (std::size_t i = 0; i < bubbles.size(); ++i) {
    // The first bubble leaves at once, after the scale tweens above have started. With the default
    // stagger bubble 3 follows 0.255 s later, 1.505 s after the start.
    if (i == 0) {
      FlyBubble(i, to);
      continue;
    }
    pending_.push_back(eng::DelayedCalls::After(delayAnimTime * static_cast<double>(i), [self, i, to] {
      if (MoveBonusCtr* fx = self.Get()) fx->FlyBubble(i, to);
    }, unscaled));
  }
}

void MoveBonusCtr::FlyBubble(std::size_t i, eng::Vec3 to) {
  if (eng::GameObject* b = i < bubbles.size() ? bubbles[i].Get() : nullptr) eng::Tween::Move(b, to, moveTime);
  eng::SpriteRenderer* r = i < bubbleImgs.size() ? bubbleImgs[i].Get() : nullptr;
  if (!r) return;
  const eng::Ref<eng::SpriteRenderer> ref(r);
  // The fade belongs to the sprite's own object, which is why StartEffect kills tweens there
  // before restoring full alpha. Both callbacks go through the reference, so a sprite destroyed in
  // mid-fade is not touched.
  eng::Tween::Fade(
      &r->gameObject(), [ref] { return ref.Get() ? ref.Get()->color : eng::Color{}; },
      [ref](eng::Color c) {
        if (eng::SpriteRenderer* s = ref.Get()) s->color = c;
      },
      0.0f, moveTime);
}

}  // namespace game
