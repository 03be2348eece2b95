/*
 * Runs one swirl from its pool and back: the parent turns while the picture slides to its centre
 * and shrinks, and the end of the shrink returns the whole object.
 */
#include "game/items/BogBubbleSpiral.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/foundation/EffectControl.h"

namespace game {
namespace {

constexpr float SPIRAL_TURN_DEGREES = 500.0f;

}  // namespace

void BogBubbleSpiral::StartSpiralMove(eng::GameObject* root, eng::GameObject* item, float time) {
  eng::GameObject& self = gameObject();
  self.transform().SetParent(root, false);
  self.transform().SetLocalPosition({0, 0, 0});
  self.transform().SetLocalRotation(0);
  eng::Tween::RotateBy(&self, SPIRAL_TURN_DEGREES, time).SetEase(eng::Ease::InQuad);
  eng::SpriteRenderer* picture = renderer.Get();
  const eng::UseRef<eng::GameObject> ref(&self);
  const auto back = [ref] {
    if (eng::GameObject* obj = ref.Get()) EffectControl::SetObj(obj);
  };
  // With no picture there is no shrink to finish, so a timer of the same length returns the swirl.
  if (!picture) {
    eng::Tween::DelayedCall(time, back);
    return;
  }
  eng::GameObject& pic = picture->gameObject();
  // The last run left the picture at scale zero.
  pic.transform().SetLocalScale({1, 1, 1});
  // Set after the swirl is parented and centred, since moving the parent later would carry the
  // picture off the start position.
  if (item) pic.transform().SetPosition(item->transform().Position());
  eng::Tween::MoveLocal(&pic, {0, 0, 0}, time).SetEase(eng::Ease::InQuad);
  eng::Tween::Scale(&pic, eng::Vec3{0, 0, 0}, time).SetEase(eng::Ease::InQuad).OnComplete(back);
}

}  // namespace game
