/*
 * Shows a group bubble's colour on two sprite layers. The kind is looked up in the sprite
 * registry, then either written straight to the base layer or blended by two fades of equal length
 * whose completions restore the resting state. Colours and renderers are held by value or
 * reference in the callbacks, since those run later.
 */
#include "game/items/GroupBubbleCtr.h"

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/SpriteManager.h"

namespace game {
namespace {

std::string SpriteOf(TypeItem kind) {
  // Without the main object or its registry the sprite name is empty.
  const SpriteManager* registry = MainObjControl::main ? MainObjControl::main->spriteManager.Get() : nullptr;
  return registry ? registry->GetData(kind).sprite : std::string();
}

eng::Tween FadeTo(eng::SpriteRenderer* renderer, float alpha) {
  eng::Ref<eng::SpriteRenderer> ref(renderer);
  return eng::Tween::Fade(
      renderer, [ref] { return ref.Get() ? ref.Get()->color : eng::Color{}; },
      [ref](eng::Color c) {
        if (eng::SpriteRenderer* r = ref.Get()) r->color = c;
      },
      alpha, GroupBubbleCtr::BLEND_SECONDS);
}

}  // namespace

void GroupBubbleCtr::DeclareWiring(eng::Wiring& w) const {
  w.Check("bubbleRenders", !bubbleRenders.empty(), "the base layer has no sprite renderer");
  w.Check("bubbleRendersTop", !bubbleRendersTop.empty(), "the top layer has no sprite renderer");
}

void GroupBubbleCtr::Start() {
  if (eng::SkeletonAnimation* a = anim.Get()) a->SetAlpha(ANIM_ALPHA);
}

void GroupBubbleCtr::UpdateBubbleColor(TypeItem typeItem, bool init) {
  const std::string sprite = SpriteOf(typeItem);
  if (init) {
    for (const eng::Ref<eng::SpriteRenderer>& base : bubbleRenders)
      if (eng::SpriteRenderer* r = base.Get()) {
        r->SetSprite(sprite);
        r->color = colA1;
      }
    // The top layer only goes to its resting colour; its sprite is set when a blend begins.
    for (const eng::Ref<eng::SpriteRenderer>& top : bubbleRendersTop)
      if (eng::SpriteRenderer* r = top.Get()) r->color = colA0;
    return;
  }
  // Copied so that the completions restore the colours this blend began with.
  const eng::Color rest0 = colA0;
  const eng::Color rest1 = colA1;
  for (const eng::Ref<eng::SpriteRenderer>& top : bubbleRendersTop) {
    eng::SpriteRenderer* r = top.Get();
    if (!r) continue;
    r->SetSprite(sprite);
    r->color = rest0;
    FadeTo(r, 1.0f).OnComplete([top, rest0] {
      if (eng::SpriteRenderer* t = top.Get()) t->color = rest0;
    });
  }
  for (const eng::Ref<eng::SpriteRenderer>& base : bubbleRenders) {
    eng::SpriteRenderer* r = base.Get();
    if (!r) continue;
    r->color = rest1;
    // The base keeps the old sprite while it fades and takes the new one at the end, when the top
    // goes back to rest.
    FadeTo(r, 0.0f).OnComplete([base, sprite, rest1] {
      if (eng::SpriteRenderer* b = base.Get()) {
        b->SetSprite(sprite);
        b->color = rest1;
      }
    });
  }
}

}  // namespace game
