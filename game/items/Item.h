#pragma once
// The object of one grid cell: a plain bubble, an obstacle, a creature or a special bubble. One object per
// occupied cell; a multi-cell item is one object stored in every cell of its footprint, with `row`/`col`
// naming the cell it was inserted at.
//
// Created and recycled only by the cell pool (PoolObj::GetItem / SetBall), placed only by the grid's
// insertion. It holds its own copy of its kind's item-data record (`dataInfor`: pops and reactions change
// that copy, never the table), shows the record's sprite on `icon` or a pooled special graphic instead, and
// may carry one pooled child (a counter label, a flower, a creature graphic).
//
// References to other scene objects are weak handles: the pool owns the child and special-graphic
// instances; the cell only shows them. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "game/foundation/ItemsData.h"
#include "game/items/ItemStatus.h"
#include "game/items/TypeItem.h"

namespace eng {
class GameObject;
class SpriteRenderer;
class Renderer;
class TextLabel;
class ClipPlayer;
}  // namespace eng

namespace game {

enum class PoolItem : std::int32_t;
class Collider;
class PowerFlowerCtr;
class SplashFlowerCtr;
class DragonColorCtr;
class DragonCenterCtr;
class SmallDragonCtr;
class BogBubble2Ctr;
class BubbleAddBubble2Ctr;
class GroupBubbleCtr;
class CreateBubbleCtr;

class Item : public eng::Component {
 public:
  Item();
  ~Item() override;

  // The visual child carrying `render`; the shake moves it, children and special graphics hang under it.
  // Set by the template.
  eng::Ref<eng::GameObject> icon;
  // The cell's physics wrapper (its fall); set by the template.
  eng::Ref<Collider> collider;
  // The current kind; always equal to dataInfor.type after dressing.
  TypeItem type = TypeItem::blue_1;
  // Shake stop threshold (units per second); set by the template.
  float minSpeed0 = 0.05f;
  // The cell's own copy of its record.
  ItemsData dataInfor;
  // Active once placed; the cluster search passes over any other status.
  ItemStatus status = ItemStatus::Deactive;
  // Shows the record's sprite; set by the template.
  eng::Ref<eng::SpriteRenderer> render;
  // The renderer found in the current special graphic; gets the same sorting order as `render`.
  eng::Ref<eng::Renderer> meshRender;
  // Physics material of the circle shape: bounciness and friction, set by the template.
  float ballPhysicBounce = 0.2f;
  float ballPhysicFriction = 0.1f;
  // The anchor cell (for a multi-cell item, the cell it was inserted at).
  std::int32_t row = 0;
  std::int32_t col = 0;
  // The attached pooled child object.
  eng::Ref<eng::GameObject> chirld;
  // The pooled graphic shown instead of the sprite.
  eng::Ref<eng::GameObject> specialGraphic;
  // Copied from the record on insertion; the impact shake only moves cells with this set.
  bool allowForce = false;
  // The cell's own rotation in degrees (only z turns in our 2D scene).
  eng::Vec3 euler{};
  // Set with `euler`: shake directions are turned into the cell's frame.
  bool useFixDirect = false;
  // Chain depth given by the chained effects of special bubbles and boosters.
  std::int32_t idHandle = 0;
  // Search mark of the same effects.
  bool visited = false;
  // Current shake speed and direction.
  float speed0 = 0.0f;
  eng::Vec2 direct{};
  // Factor applied to the shake speed at each half swing; set by the template.
  float friction = 0.6f;
  // Seconds a neighbour waits before it passes the shake on; set by the template.
  float delay = 0.04f;
  // Mark used by the colour-bomb waves.
  bool isScaling = false;
  // Colours of the colour-changing and group colour bubbles. Kept across parking on purpose, so a reused
  // object continues from the colours of its previous use; a new object starts at blue_1.
  TypeItem changeBubbleType = TypeItem::blue_1;
  TypeItem lastChangeBubbleType = TypeItem::blue_1;
  // Aim-preview markers laid on the cell (children of the cell's object).
  std::vector<eng::Ref<eng::GameObject>> borderRotate;
  // Controllers of a flower child.
  eng::Ref<PowerFlowerCtr> powerFlower;
  eng::Ref<SplashFlowerCtr> splashFlower;
  // The label of a counter child.
  eng::Ref<eng::TextLabel> textMesh;
  // The shield of a double bubble.
  eng::Ref<eng::SpriteRenderer> bubbleDoubleShield;
  // Duration in seconds of the current half swing of the shake.
  float timeShake = 0.0f;
  // Signed acceleration of the current half swing, opposite in sign to speed0.
  float G = 0.0f;
  // A shake is running; cleared whenever the cell is deactivated.
  bool running = false;
  // The running shake.
  eng::RoutineHandle shake;
  // Controllers of the creature, bog, add-two, group colour and creator graphics.
  eng::Ref<DragonColorCtr> dragonColorCtr;
  eng::Ref<DragonCenterCtr> dragonCenterCtr;
  eng::Ref<SmallDragonCtr> smallDragonCtr;
  eng::Ref<BogBubble2Ctr> bogBubble2Ctr;
  eng::Ref<BubbleAddBubble2Ctr> bubbleAddBubble2Ctr;
  eng::Ref<GroupBubbleCtr> groupBubbleCtr;
  eng::Ref<CreateBubbleCtr> createBubbleCtr;
  // Horizontal easing of the bud (ac) and pod (ac2) flights over the flight's time fraction 0..1, read
  // without clamping: a curve that dips below 0 or passes 1 swings the bubble out sideways. Template values;
  // a new cell copies the shared defaults (Item.cpp) rather than fitting the curves again.
  eng::AnimationCurve ac;
  eng::AnimationCurve ac2;
  // Hits counted by the dust.
  std::int32_t timeHitDust = 0;
  // The clip player added to the icon's object for a kind with an animation clip, or none.
  eng::Ref<eng::ClipPlayer> animation;
  // Cells chosen ahead by the landing reactions for a later burst; cleared when the cell is parked.
  std::vector<eng::Ref<Item>> listPreCacheBubbles;
  // Seconds of the pop shrink, and the scale it ends at; set by the template.
  float durationEffectOut = 0.15f;
  eng::Vec3 targetScaleOut{0.2f, 0.2f, 0.2f};

  // Dresses the cell with a record: copies it, gives back any special graphic, then shows either a new
  // special graphic from the template pools (under `icon`, at the origin) or the record's sprite.
  void SetSpriteData(const ItemsData& data);
  // Motion state back to rest: useFixDirect false, euler zero (applied as the rotation), timeHitDust 0.
  void Reset();
  // Enables the collider shape of `kind` and binds the kind's controllers; the last step of insertion.
  void SetInfor(TypeItem kind);
  // euler = (x, y, z) in degrees, useFixDirect true, the object's rotation set to it.
  void SetEuler(float x, float y, float z);
  // Sorting order of `render` and, when present, of `meshRender`.
  void SetLayer(int order);
  // The object's local position in the grid becomes (x, y, 0).
  void SetLocalPos(float x, float y);
  // The object's world position.
  eng::Vec2 Pos() const;
  // True when (r, c) is the anchor cell.
  bool IsMain(int r, int c) const { return r == row && c == col; }
  // World rotation (degrees about z) = `degrees` followed by the cell's own `euler` turn.
  void SetRotation(float degrees);
  // Changes the object's active state only when it differs; deactivating always clears `running`.
  void SetActive(bool on);
  // Attaches a pooled child of `kind` under `icon` at `offset` and binds what the kind needs.
  void AddChirld(PoolItem kind, eng::Vec3 offset);
  // Adds a clip player to the icon's object and plays the record's clip / destroys the added player.
  void AddAnimation();
  void RemoveAnimation();
  // When a special graphic is shown: parks it in its pool, detaches it and clears the reference.
  void RemoveSpecialGraphic();
  // When a child is attached: parks it in its pool, detaches it and clears `chirld`.
  void RemoveChild();
  // Start the controller of the special graphic; nothing without a special graphic.
  void InitAnimSkin();
  void InitUfoSkin();
  void InitBogBubble2Anim();
  void InitCreateBubble();
  void InitGroupColorBubble(bool init);
  // Show the level's sprite of the registry's level arrays; the first two also pulse the icon.
  void UpdateDraculaGraphic(int level);
  void UpdateGoldBubbleGraphic(int level);
  void UpdateIce3BubbleGraphic(int level);
  void UpdateIce7BubbleGraphic(int level);
  // The per-shot colour changes. `colors` holds the plain colours present on the board, each once.
  void ChangeToRandomColor(const std::vector<TypeItem>& colors);
  void ChangeGroupBubbleToRandomColor(const std::vector<TypeItem>& colors);
  // A counter as a decimal number without trailing zeros; with signPrefix a "+" before values above 0.
  static std::string CounterText(float value, bool signPrefix);

  // Pops the cell by its pop family: sound, particle, score of a plain bubble (10 with the combo bonus, or
  // `scoreWin` in the victory sequence, `bubbleWin`), the family's consequence, and the return to the cell
  // pool (after the shrink for a plain bubble). The caller takes the cell off the grid (Map::Remove). A cell
  // already parked is not parked again.
  void Effect(bool bubbleWin = false, int scoreWin = 0);
  // Plays the particle of the cell's kind now and parks the cell `delay` seconds later, unless it has been
  // handed out again by then.
  void EffectWithDelayReturnBall(float delay);
  // Pops like Effect but shows the particle of `kind`.
  void EffectWithSpecificType(TypeItem kind);
  // The shrink of a popped plain bubble to targetScaleOut over durationEffectOut, then particle, sound and
  // park. Runs on the cell.
  eng::Routine ScaleAndDisable();
  // Fades `render` to alpha 0 over `duration` seconds; does not park.
  eng::Routine FadeOutRender(float duration);
  // Brings every tween running on the cell's object, this component, the icon or the sprite renderer to its
  // end, callbacks included. The cell pool calls it when it parks the cell, so nothing started on one use
  // goes on moving or recolouring the cell on the next.
  void CompleteTweens();
  // Ends a running shake and puts the icon back at the origin.
  void StopShake();
  // Starts the fall of a cell the grid has just released; (x, y) does not steer the fall. With
  // maxDropTime > 0 the fall ends by then at the latest.
  void Drop(float x, float y, float maxDropTime);

  // The impact shake (ItemForce.cpp). Pushes the cell: the icon swings along `forceDirect` (turned into the
  // cell's frame when useFixDirect) with speed `force` and half-swing time `timeRun`, each half swing
  // `friction` times as fast and as long as the one before, until the speed is no longer above minSpeed0;
  // `delay` seconds after a push with isDelay (at once without) 63 % of the speed is passed on to the
  // neighbours that are not shaking. Only the icon moves. Nothing unless `allowForce`; a cell that is
  // already shaking takes the new values into its running swing.
  void Force(float force, eng::Vec2 forceDirect, float timeRun, bool isDelay);

  // Moves in transit (ItemMoves.cpp). A pod hit by a landing takes up to three moves: one bubble per move
  // flies from the launcher into it (GameDefine::MOVE_BONUS counts them down until they have left), then
  // the pod fades and is parked, about 3.3 s later at most. Runs on the gameplay hub, not on the pod; the
  // caller takes the pod off the grid.
  void PodItem();
  // A bud leaving the grid gives three moves: three bubbles fly from it to the launcher (MOVE_BONUS counts
  // them until they arrive); the bud is parked once no move is in transit anywhere. Runs on the bud.
  void BudItem();

 protected:
  void OnDisable() override;

 private:
  eng::Routine StartAddForce(bool isDelay);
  void ForceNearCell();
};

}  // namespace game
