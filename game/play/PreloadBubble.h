#pragma once
// The next-bubble queue beside the launcher. The next bubble waits in its slot; at each reload it arcs into
// the launcher character's hand and its content becomes the bullet, then a new next bubble pops in. With
// the pre-level swap booster a third bubble (SubPreloadBubble) waits behind it.
//
// Colours are drawn uniformly (eng::Random::Global) among the live colours: the registry's listBubble kinds,
// in that order, whose count in Map::bubbleManager is above 0. The streak rule forbids three equal
// next/third draws in a row while a draw had more than one candidate. Reloads never overlap: a Jump during a
// running arc waits for it. `state` is Move from Jump to the end of the arc; the launcher takes input only
// at Stop. Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "game/foundation/ItemsData.h"
#include "game/items/TypeItem.h"
#include "game/play/Bunllet.h"

namespace eng {
class GameObject;
class Routine;
class SpriteRenderer;
}  // namespace eng

namespace game {

class Gun;
class Map;
class SpriteManager;
class SubPreloadBubble;

class PreloadBubble : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  enum class State : std::int32_t { Stop = 0, Move = 1, Wait = 2 };

  // Lateral swing of the reload arc, in world units at curve value 1.
  static constexpr float ARC_SIDE = 1.75f;
  static constexpr float POP_IN_TIME = 0.125f;
  // Moves left at the end of a reload that raise the few-moves warning.
  static constexpr std::int32_t WARNING_MOVES = 5;
  // The tutorial level whose new next bubble never repeats the loaded colour.
  static constexpr std::int32_t SWAP_TUTORIAL_LEVEL = 3;

  eng::Ref<eng::SpriteRenderer> render;
  ItemsData myData;
  eng::Ref<Gun> gun;
  eng::Ref<Map> map;
  // Resting scale of the next bubble (designer value).
  eng::Vec3 scale{0.8f, 0.8f, 1.0f};
  // Marker of the next bubble's slot.
  eng::Ref<eng::GameObject> fakeBubblePos;
  // Lateral profile of the reload arc on 0..1 (designer value).
  eng::AnimationCurve ac = eng::AnimationCurve::FromPairs({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
  // World position of the slot; flying bonus bubbles head for it.
  eng::Vec2 bubblePosWorldPos{};
  // Seconds of the reload arc (designer value).
  float duration = 0.3f;
  // The special graphic while the next bubble holds a special kind.
  eng::Ref<eng::GameObject> chirld;
  // 1: loaded and next bubble; 2: also the third bubble, for the rest of the level.
  std::int32_t preloadBubbleCount = 1;
  bool jumping = false;
  // Unit vector perpendicular to bubblePos: (-y, x) of it, normalised.
  eng::Vec2 step2{};
  // The slot as a local position.
  eng::Vec3 bubblePos{};
  // The last drawn next/third colours (at most 2 between draws).
  std::vector<TypeItem> bunlletHistory;
  eng::Ref<SpriteManager> spriteManager;
  State state = State::Stop;
  // Special kind held by the next bubble; Normal when none.
  Bunllet::Type type = Bunllet::Type::Normal;
  eng::Ref<SubPreloadBubble> subPreloadBubble;

  // Starts a reload after `delay` seconds (0: at once).
  void Jump(float delay);
  // The first colour: `typeItem`, or for None a random live colour (nothing when none is live).
  void CheckLiveOnStart(TypeItem typeItem);
  // Switches the third bubble on for the rest of the level.
  void ActiveSecondPreloadBubble();
  // Back to the slot at the resting scale.
  void Reset();
  // Back to the slot and shown.
  void ResetLive();
  void SetSprite(const ItemsData& data);
  void RemoveChirld();
  void SetSpecialBunllet(Bunllet::Type newType) { type = newType; }
  void SetActive(bool isActive);
  static float GetS(float speed0, float currentG, float t) { return currentG * 0.5f * t * t + speed0 * t; }

  // ---- Colour draws (each documented at its definition) ----
  std::vector<TypeItem> LiveColours() const;
  void CheckLiveBubble();
  void CheckAvalibleBubble();
  ItemsData GetAvalibleBubble();
  void CheckStartSecondPreloadBubble();
  // Records `drawn` and returns the kind to use: a redraw among `candidates` when three equal draws would
  // follow. Only while the next bubble holds no special kind; otherwise returns `drawn` untouched.
  TypeItem ApplyStreakRule(TypeItem drawn, const std::vector<TypeItem>& candidates);

 protected:
  void Awake() override;

 private:
  eng::Routine JumpRoutine(float delay);
  ItemsData DataOf(TypeItem type) const;
  void Recount();
  void PopIn();
  // The hand point in the next bubble's parent space.
  eng::Vec3 HandPointLocal() const;
  void HandOverTo(Bunllet& bullet);
};

}  // namespace game
