#pragma once
// The third queued bubble, shown only while the pre-level swap booster is on: it waits behind the next
// bubble and moves into its slot at each reload (PreloadBubble). Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "game/foundation/ItemsData.h"
#include "game/play/Bunllet.h"

namespace eng {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace eng

namespace game {

class SubPreloadBubble : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr float GROW_DELAY = 0.5f;
  static constexpr float GROW_TIME = 0.25f;
  static constexpr float POP_IN_TIME = 0.125f;

  eng::Ref<eng::SpriteRenderer> render;
  ItemsData myData;
  // Resting scale (designer value).
  eng::Vec3 scale{0.8f, 0.8f, 1.0f};
  // Marker of this bubble's own slot.
  eng::Ref<eng::GameObject> fakeBubblePos;
  eng::Ref<eng::GameObject> chirld;
  Bunllet::Type type = Bunllet::Type::Normal;
  // Shown while the bubble grows in.
  eng::Ref<eng::GameObject> activeEffect;
  // Moving toward the next bubble's slot.
  bool isMoving = false;
  // Set by Init; null before.
  eng::Transform* thisT = nullptr;
  // The slot as a local position.
  eng::Vec3 bubblePos{};

  void Init();
  // Back to the slot at the resting scale; only once initialised.
  void Reset();
  // Over `time` seconds, linearly, scales to 1 and moves to the world position `pos`.
  void MoveToPrePos(eng::Vec3 pos, float time);
  void SetSprite(const ItemsData& data);
  // SetSprite, Reset, then the pop-in from half the resting scale.
  void SetNewBubbleType(const ItemsData& data);
  void ResetLive();
  void SetSpecialBunllet(Bunllet::Type newType) { type = newType; }

 private:
  void RemoveChirld();
};

}  // namespace game
