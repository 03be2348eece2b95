/*
 * Places, grows and moves the third queued bubble. Init comes first, because it records the slot
 * position that Reset returns to. MoveToPrePos then carries the bubble away to a given point, and
 * SetNewBubbleType puts it back in the slot with new content.
 */
#include "game/play/SubPreloadBubble.h"

#include "engine/core/Wiring.h"

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/foundation/PoolObj.h"

namespace game {

void SubPreloadBubble::Init() {
  thisT = &transform();
  if (eng::GameObject* slot = fakeBubblePos.Get()) thisT->SetPosition(slot->transform().Position());
  thisT->SetLocalScale({0, 0, 0});
  // Read after the world-space move above, so it is the slot expressed in the parent's space;
  // reading it earlier would record the old place.
  bubblePos = thisT->LocalPosition();
  isMoving = false;
  if (eng::GameObject* fx = activeEffect.Get()) fx->SetActive(true);
  eng::Ref<SubPreloadBubble> self(this);
  // Full size is reached 0.75 s after Init, 0.5 s of delay plus 0.25 s of growth, and the effect
  // stays on for all of it.
  eng::Tween::Scale(&gameObject(), scale, GROW_TIME)
      .SetDelay(GROW_DELAY)
      .SetEase(eng::Ease::OutBack)
      .OnComplete([self] {
        SubPreloadBubble* s = self.Get();
        if (s == nullptr) return;
        if (eng::GameObject* fx = s->activeEffect.Get()) fx->SetActive(false);
      });
}

void SubPreloadBubble::Reset() {
  // Before Init the recorded slot is still zero, and applying it would send the bubble to its
  // parent's origin.
  if (thisT == nullptr) return;
  thisT->SetLocalPosition(bubblePos);
  thisT->SetLocalScale(scale);
  isMoving = false;
}

void SubPreloadBubble::ResetLive() {
  Reset();
  gameObject().SetActive(true);
}

void SubPreloadBubble::MoveToPrePos(eng::Vec3 pos, float time) {
  isMoving = true;
  eng::Ref<SubPreloadBubble> self(this);
  eng::Tween::Scale(&gameObject(), 1.0f, time).SetEase(eng::Ease::Linear);
  eng::Tween::Move(&gameObject(), pos, time).SetEase(eng::Ease::Linear).OnComplete([self] {
    if (SubPreloadBubble* s = self.Get()) s->isMoving = false;
  });
}

void SubPreloadBubble::RemoveChirld() {
  eng::GameObject* c = chirld.Get();
  if (c == nullptr) return;
  c->transform().SetParent(nullptr);
  if (PoolObj::main != nullptr) PoolObj::main->SetObj(c);
  chirld = nullptr;
}

void SubPreloadBubble::SetSprite(const ItemsData& data) {
  myData = data;
  // Each plain content clears the special kind, so SetSpecialBunllet has to be called after this
  // method, not before.
  type = Bunllet::Type::Normal;
  if (eng::SpriteRenderer* r = render.Get()) r->SetSprite(data.sprite);
  RemoveChirld();
}

void SubPreloadBubble::SetNewBubbleType(const ItemsData& data) {
  SetSprite(data);
  Reset();
  const eng::Vec3 half{scale.x * 0.5f, scale.y * 0.5f, scale.z * 0.5f};
  // Must follow Reset, which sets the full scale. With the default scale the pop-in runs from
  // (0.4, 0.4, 0.5) to (0.8, 0.8, 1).
  transform().SetLocalScale(half);
  eng::Tween::Scale(&gameObject(), scale, POP_IN_TIME).SetEase(eng::Ease::OutBack);
}

void SubPreloadBubble::DeclareWiring(eng::Wiring& w) const {
  w.Ref("render", render);
  w.Ref("fakeBubblePos", fakeBubblePos);
}

}  // namespace game
