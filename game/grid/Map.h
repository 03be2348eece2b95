#pragma once
// The bubble grid of the gameplay scene: offset rows of cells (odd rows half a cell to the right), the centre
// of every cell, the neighbour tables, and the lists and flags the grid operations share. One component per
// gameplay scene, on the grid's scene object; main thread only.
//
// The operations are split by topic: the model and neighbour queries (MapModel.cpp), inserting and removing
// cells (MapInsert.cpp), the level start and growth (MapStart.cpp), the aim probes and landing snap
// (MapProbe.cpp). Cells are (row, column), row 0 at the top; every neighbour visit uses the order of
// MyMatth::lR / lC1 / lC2. A cell outside the grid is skipped by every query.
//
// The grid does not own its cell objects: they come from the cell pool (or `itemSource`) and are given back
// by whoever takes them off the grid. A multi-cell object is stored in every cell of its footprint; its own
// `row` and `col` name its main cell.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Vec.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/foundation/ItemsData.h"
#include "game/grid/GridArrays.h"
#include "game/grid/ObjectMapBubbleShooter.h"
#include "game/grid/Vec2.h"
#include "game/items/TypeItem.h"
#include "game/play/Bunllet.h"

namespace eng {
class GameObject;
class ParticleSystem;
class RectTransform;
}

namespace game {

class Bunllet;
class CameraControl;
class Item;
class MapMove;
class SubCharCtr;
class CameraControl;
class SpriteManager;
class SwingTop;
class ClockClockMobCtr;
class ObjectiveBossCtr;
class SafeAreaCanvas;

class Map : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  Map();

  // ---- Designer values and scene references (set by the scene before it starts) ----
  std::int32_t level = 125;
  SwingTop* swingTop = nullptr;
  // The objectives of the timed and the boss modes, made from their templates when such a level is read.
  eng::Ref<ClockClockMobCtr> clockCtr;
  eng::Ref<ObjectiveBossCtr> bossCtr;
  eng::GameObject* lineTop = nullptr;
  MapMove* move = nullptr;
  SpriteManager* sprites = nullptr;
  // Bubble radius in world units; ROW_HEIGHT is radius * sqrt(3).
  float radius = 0.5f;
  // Radius of the aim probe; the probe reaches twice this far around a point.
  float radiusCollider = 0.5f;
  float duration = 0.0f;
  // Horizontal layout offset of Piggy_Middle, in world units.
  float rotateMapX = 0.0f;
  bool isCheckTarget = false;
  // Offsets of the rotating mode's borders from "RealCenterMap": top y, bottom y, left x, right x. With the
  // level layout (RealCenterMap at x 5, y 9.07) these put the top at the HUD's lower edge, the sides on the
  // side walls and the bottom well above the launcher.
  std::array<float, 4> border{1.9f, -10.0f, -5.0f, 6.0f};
  // Where insertion takes a cell object dressed with the row of code `ID` (forceNewBall: a new object, not a
  // parked one). Unset: the scene's cell pool. A null result places nothing.
  std::function<Item*(std::int32_t ID, bool forceNewBall)> itemSource;
  // The HUD's safe-area panel: fitted when the level starts; its notch height lowers the grid's top on very
  // thin screens (with the camera fitting's thinScreenYOffset).
  eng::Ref<SafeAreaCanvas> safeArea;

  // ---- Grid state ----
  std::int32_t row = 0;
  std::int32_t col = 0;
  // The level being played ("level" read at level start).
  std::int32_t mapID = 0;
  // Colour counts of the seven plain colours in the visible window; exactly those seven keys.
  std::map<TypeItem, std::int32_t> bubbleManager;
  std::array<eng::Vec2, 3> triangleEdge1{};
  std::array<eng::Vec2, 3> triangleEdge2{};
  ItemGrid grid;
  PosGrid LocalPos;
  // Lowest row (largest index) that held a cell when the level was built or the last shot closed
  // (CheckSpace); 0 when the grid is empty. The scroll is the change of this row between two closes, so it
  // lags behind insertions and removals on purpose; LowestOccupiedRow() is the current one.
  std::int32_t minRow = 0;
  // The level's cell codes after colour conversion, [row][column] over the file's rows.
  std::vector<std::vector<std::int32_t>> bubbles;
  // Cell of the centre cell (PigCenter) of Piggy_Middle.
  Vec2 mapCenter;
  std::optional<ObjectMapBubbleShooter> objMap;
  float fixMapX = 0.0f;
  std::vector<Item*> listItemPreDeactive;
  std::vector<Item*> listItemPowerFlower, listItemSplashFlower, listPlasterBubbles, listTimePoisonBubbles,
      listSkyBubble2s, listGoldBubbles, listChangeBubble2s, listGroupColorBubbles, listCreateBubbleBubbles;
  // The tutorial asks for the colour highlight.
  bool highLightBubbles = false;
  // The lose popup's continue reward has been taken in this level.
  bool getRetryReward = false;
  std::vector<Item*> highlightBubbles;
  // Reference point of the rotating mode, a child of the grid object at the centre of cell (5, 4).
  eng::GameObject* realCenterMap = nullptr;
  // Borders of the rotating mode in world space: top y, bottom y, left x, right x.
  std::array<float, 4> borderWorldPos{};
  // Turn angle of the grid in degrees; 0 unless the grid rotates.
  float mapEuler = 0.0f;
  bool shootSucces = false;
  bool fireSpecial = false;
  bool isHaveGrass = false, isHaveDracula = false, isHaveBogBubble2 = false;
  bool isCheering = false;
  std::int32_t exclamationBubbleCount = 0, normalBubblesCount = 0, dropBubblesCount = 0;
  bool dropAll = false;
  // The launcher's first colour chosen by the level build (None: a random colour present on the board).
  TypeItem startColour = TypeItem::None;

  // Neighbour tables (the grid's neighbour order) and the offsets visited around seven-cell kinds.
  std::array<std::int32_t, 6> lR{}, lC1{}, lC2{};
  std::array<std::int32_t, 12> lR7{}, lC71{}, lC72{};

  // ---- Model and neighbour queries (MapModel.cpp) ----
  bool InGrid(std::int32_t r, std::int32_t c) const { return r >= 0 && r < row && c >= 0 && c < col; }
  // The occupant of (r, c), or null (also outside the grid).
  Item* At(std::int32_t r, std::int32_t c) const { return InGrid(r, c) ? grid[r][c] : nullptr; }
  // The distinct items of the six neighbours, in neighbour order.
  std::vector<Item*> GetListNear(Vec2 cell) const;
  // The main cells of GetListNear(cell), in that order.
  std::vector<Vec2> GetListNearVec2(Vec2 cell) const;
  // The in-grid neighbour cells, empty or not, without the last column, duplicates and `exceptList`.
  std::vector<Vec2> GetListNearVec2IncludeNull(Vec2 cell, const std::vector<Vec2>& exceptList) const;
  // The distinct items at the twelve seven-cell offsets, in table order.
  std::vector<Item*> GetListNear7(Vec2 cell) const;
  // Every occupied cell whose item is of kind `type`, row by row; a multi-cell item once per covered cell.
  std::vector<Item*> GetListAllColor(TypeItem type) const;
  std::vector<Item*> GetListHorizontalItem(std::int32_t r) const;
  // As GetListHorizontalItem, skipping visited items and marking each returned one with `idHandle`.
  std::vector<Item*> GetListHorizontalItem_1(std::int32_t r, std::int32_t idHandle);
  bool IsEmptyRow(std::int32_t r) const;
  // Lowest row (largest index) that holds a cell now; 0 when the grid is empty. Exact after every write of a
  // cell (insertion, footprints, removal) and every growth, so the aim trace can read it every frame.
  std::int32_t LowestOccupiedRow() const { return lowestRow_; }
  bool IsEmptyCol(std::int32_t c) const;
  // From minRow up to row 0, the first row occupied at column `c`; -1 when none.
  std::int32_t GetLastRowHaveBubbleAtCol(std::int32_t c) const;
  // Recounts `bubbleManager` from the visible rows. Before the grid is built the counts are left as they are.
  void CheckLiveBubbule();
  void ResetBubbleManager();
  // Clears the chain marks of every item on the grid.
  void ClearVisited();

  // ---- Inserting and removing (MapInsert.cpp) ----
  void Insert(std::int32_t r, std::int32_t c, std::int32_t ID, bool isCheckTop, bool forceNewBall);
  // As Insert; false when refused (marker kind, occupied cell, footprint out of the grid, no object).
  bool InsertWithReturn(std::int32_t r, std::int32_t c, std::int32_t ID, bool isCheckTop, bool forceNewBall);
  // Takes the item at (r, c), with its whole footprint, off the grid; the item itself is left to the caller.
  void Remove(std::int32_t r, std::int32_t c, bool isCheckTop);
  // Centre of the footprint of kind `type` at main cell (r, c), in the grid's frame.
  eng::Vec2 GetLocalPos(TypeItem type, std::int32_t r, std::int32_t c) const;
  void SetRefBubble(TypeItem type, std::int32_t r, std::int32_t c);
  void DeleteRefBubble(TypeItem type, std::int32_t r, std::int32_t c);
  // The grid's bookkeeping for a removed kind; reads the item from its main cell, which still holds it.
  void CheckRemoveItem(TypeItem type, std::int32_t r, std::int32_t c);

  // ---- Level start and growth (MapStart.cpp) ----
  // Builds the level's grid from its file: GetMap, Init, LoadMapInfor, CreatMap, then the pending scroll,
  // growth, first move, triangle corners. False, with one error line, when the level cannot be loaded; the
  // grid is then left empty (0 rows).
  bool StartLevel();
  // Reads the level record; false when it is missing or cannot make a level.
  bool GetMap();
  void Init();
  void LoadMapInfor();
  void CreatMap();
  std::int32_t GetSpaceToMove() const;
  // At most one growth step, by mode.
  void CheckExtendGrid();
  void CheckSpace();
  void CheckTop(std::int32_t r, std::int32_t c, bool isInsert);
  // Charges the level's life once: later calls in the same level do nothing. Used by the quit handler and by
  // every flow that charges a life for a level (lose, quit popup). True when this call charged it.
  bool ChargeLevelLife();
  // The level's life has been charged.
  static inline bool levelLifeCharged = false;
  // How a life is taken; the scene sets it to the lives handler. Unset: nothing is taken.
  static inline std::function<void()> minusLive;
  // The level file could be read and the grid was built.
  bool LevelLoaded() const { return levelLoaded_; }

  // ---- Aim probes and landing snap (MapProbe.cpp) ----
  // The cell under a world point, and the point in the grid's (unturned, unscrolled) frame.
  Vec2 WorldToCell(eng::Vec2 pos, eng::Vec2* gridPoint = nullptr) const;
  // The aim probe: the occupant of the cell under `pos`, else the first occupied neighbour (neighbour order)
  // within twice radiusCollider; null when none. GridProbe answers the same for many points of one grid.
  Item* CheckPos(eng::Vec2 pos) const;
  eng::Vec2 GetItemPos(TypeItem type, std::int32_t r, std::int32_t c) const;
  const std::array<eng::Vec2, 3>* GetTriangleEdge(TypeItem type) const;
  const std::array<eng::Vec2, 3>* GetTriangleMiddle(TypeItem type) const;
  bool IsHaveNearCell(eng::Vec2 pos) const;
  // The landing cell for `pos`; nullopt when no free cell is at or next to it (the shot has no landing cell).
  std::optional<Vec2> GetFreeGridInRadius(eng::Vec2 pos) const;
  Vec2 GetNearest(eng::Vec2 centerPos, const std::vector<Vec2>& listNear) const;
  eng::Vec2 GetWorldPos(std::int32_t r, std::int32_t c) const;
  eng::Vec2 GetDirect(eng::Vec2 direct) const;
  // Fills `resultGrid` with the nearest reachable empty cell; leaves it unset when none can be reached.
  void GetFreeGrid(Vec2 cell, std::optional<Vec2>& resultGrid) const;

  // ---- Shot landing and cluster match (MapMatch.cpp) ----
  // Resolves one landing of the launcher's bullet over `cell`. Every path ends in FinishShot, directly or
  // through the reaction it hands over to. `lastDirect` is the world direction of the last flight segment,
  // `lastPos` the world end point of the trace.
  void InsertBunllet(Bunllet::Type bunlletType, Vec2 cell, const ItemsData& bunlletData, eng::Vec2 lastDirect,
                     eng::Vec2 lastPos);
  // Searches the same-colour cluster at `cell` for `bunlletType` and pops it when big enough; sets
  // `shootSucces` when it popped.
  void CheckSimilarBalls(Vec2 cell, TypeItem bunlletType, bool& shootSucces);
  // Grows a cluster depth-first from the neighbours of `cell`; gold cells join but are not grown through.
  void StartCheckSmimilar(Vec2 cell, TypeItem mainType, std::vector<Item*>& listCollectBall, BoolGrid& gridCheck,
                          std::int32_t& goldBubbleCount, bool countGoldBubble, TypeItem subType);
  // Takes the popped entries off the grid at once, then pops them ring by ring around the first entry, one
  // ring every GameDefine::DELAY_EFFECT_ITEM; the routine runs max(row, col) rings.
  eng::Routine EffectListSimilar(std::vector<Item*> listSimilarBall);
  // The matchable kinds next to `cell`, each once, in neighbour order.
  std::vector<TypeItem> ListTypeNear(Vec2 cell) const;
  void CheckSimilarColorBalls(Vec2 cell, TypeItem bunlletType, bool& checkShoot, std::int32_t& lineCollect,
                              std::vector<Item*>& listCollectBall);
  void DestroyAroundCell(Vec2 cell, bool& checkShoot, const std::vector<Item*>& listCollectBall);
  // The occupied neighbours of `cell` not yet visited, each now marked visited with `idHandle`.
  std::vector<Item*> GetListNear_1(Vec2 cell, std::int32_t idHandle);
  // Shows the no-match marker on `item` for NO_MATCH_SECONDS.
  void ShowEffectNoMath(Item* item);
  eng::Routine WaitOffEffect();
  static constexpr float NO_MATCH_SECONDS = 0.4f;
  // The template of the no-match marker, and its instance made when the level starts (hidden until shown).
  std::string effectNoMathPrefab = "Effects/NoMatch";
  eng::Ref<eng::GameObject> effectNoMath;
  // The item the marker was last shown on (also without a marker object).
  eng::UseRef<Item> noMatchShown;
  // Shakes the camera for the free bomb; may be null.
  eng::Ref<CameraControl> cameraControl;

  // ---- Dropping unanchored cells (MapDrop.cpp) ----
  // Drops every cell no longer connected to an anchor; `cell` is the shot's cell (the drop's centre).
  void CheckAloneItem(Vec2 cell);
  void StartCheckAlone(Vec2 cell, BoolGrid& gridCheck) const;
  void CheckAloneItemSkyBubbles(BoolGrid& gridCheck) const;
  void CheckAloneItemGoldBubbles(BoolGrid& gridCheck) const;
  bool IsAloneBubble(std::int32_t cellR, std::int32_t cellC) const;
  // True when `cell` is not anchored (an alone centre anchors nothing; no rescue). Changes nothing.
  bool IsInlistDrop(Vec2 cell) const;
  void CheckItemDrop(TypeItem type, std::int32_t r, std::int32_t c, eng::Vec2 centerCell);
  // In Drop_The_Pigs with no bubble left: the small dragons left, row by row; otherwise nullopt.
  std::optional<std::vector<Item*>> CheckEndGame() const;
  bool DropAll(float timeWait);
  void WaitDrop(float timeWait);
  bool DropAllEndGame(float maxTimeDrop);

  // ---- Closing a shot (MapFinish.cpp) ----
  // Starts the close of the current shot after `delay` seconds. A shot is closed once: a request for a shot
  // that is already closing (or closed) is dropped and returns false, and a close whose shot has been
  // followed by a new landing in the meantime does nothing.
  bool FinishShot(float delay, Vec2 cell);
  // Marks the start of a new shot (InsertBunllet calls it): the next FinishShot request closes it.
  void BeginShot();
  // Shots landed in this grid (0 before the first landing), and the last one whose close was started
  // (NO_SHOT: none yet).
  static constexpr std::uint64_t NO_SHOT = ~std::uint64_t{0};
  std::uint64_t shotNumber = 0;
  std::uint64_t closingShot = NO_SHOT;
  // Closes completed (for tests and the dump).
  std::uint64_t closedShots = 0;
  void CheckForPlayExclamationEffect();
  std::int32_t ExclamationBubbleCount() const { return exclamationBubbleCount; }
  void SetExclamationBubbleCount(std::int32_t value) { exclamationBubbleCount = value; }
  // The cheer: its particle and its banner on the HUD (the side character is the free booster bar's).
  eng::Ref<eng::ParticleSystem> cheerEffect;
  eng::Ref<eng::RectTransform> cheerObj;
  // Seconds until the last scheduled cheer.
  float cheerDelay = 0.0f;
  // Cheers started (for tests).
  std::int32_t cheerCount = 0;

  // ---- Neighbour reactions to a landing (MapNear.cpp) ----
  // Lets each cell of `listNear` (each once, in order) react to the touch of a landing at `cell`, collects
  // the chain of special bubbles the touch reaches and has each go off in turn (the k-th after the
  // additionDelay of those before it plus 0.1 s per chain level), lets the flowers grow or close (with
  // `isNormalCheck`), and starts FinishShot late enough for the chain to play out: 0.15 s plus the chain's
  // length, or 0.15 s plus 0.3 s per cloud cleared next to the landing. `shootSucces` is read and written
  // (a chained special makes the shot a success). With `isShuriken` it neither runs the cloud check nor
  // closes the shot (its caller does). `bunlletType` is the fired kind (None for booster effects); a star
  // bubble in the chain hits that colour. With `deleteNear` every listed cell that is not special pops.
  void CheckNearBubble(Vec2 cell, std::vector<Item*> listNear, bool deleteNear, bool& shootSucces,
                       bool isNormalCheck, bool timeOne, bool isShuriken, TypeItem bunlletType);
  // The match after clouds were cleared next to a landing: 0.35 s later, from the first cleared cloud
  // while it is still on the grid, with the colour it became; `isShoot` is the match's own flag.
  eng::Routine HandleCloudy(std::vector<eng::UseRef<Item>> listItemCloudy, bool isShoot);
  // Pops the occupant of (r, c), when there is one, and takes it off the grid (with the top check).
  void PopAndRemove(std::int32_t r, std::int32_t c);

  // ---- Kind switches and the take-overs of a landing (MapSwitch.cpp) ----
  // Turns the occupant of (r, c) into kind `newType` in place: it takes the kind's record and graphics,
  // drops the decoration of its old group and gets those of its new kind and group; a small creature
  // switched away loses the level (once, while in play). An empty cell logs and changes nothing.
  void SwitchItem(std::int32_t r, std::int32_t c, TypeItem newType);
  // In the timed and the boss modes, the clock or the boss from its template (once per scene).
  void CreateObjectives();
  // The occupant of (r, c) takes the record of `newType` and nothing else.
  void Switch(std::int32_t r, std::int32_t c, TypeItem newType);
  // The animated turn of the occupant of (r, c) into grass (0.3 s later).
  void SwitchToGrassItem(std::int32_t r, std::int32_t c);
  // Started by a plain landing with the landing cell and its neighbours as the landing collected them. The
  // first (a Dracula eats the landed bubble; before the match) sets isHaveDracula, the other two (only
  // after a landing that did not match: grass overgrows it, a bog bubble swallows it) isHaveGrass and
  // isHaveBogBubble2, at once when they take the landing over; each closes the shot 0.25 s later.
  eng::Routine CheckItemInsertTransform(Vec2 cell, std::vector<Item*> listNearInsert);
  eng::Routine CheckItemInsertGrassTransform(Vec2 cell, std::vector<Item*> listNearInsert);
  eng::Routine CheckItemInsertBogBubble2(Vec2 cell, std::vector<Item*> listNearInsert);
  bool CheckHasItemGrass(const std::vector<Item*>& listNear) const;
  Item* CheckHasItemDracula(const std::vector<Item*>& listNear) const;
  Item* CheckHasItemBogBubble2(const std::vector<Item*>& listNear) const;
  bool CheckNearHasItemSpecial(const std::vector<Item*>& listNear) const;

  // ---- Obstacles between shots (MapObstacles.cpp) ----
  // Plaster counts down at the end of every landing and spreads below at 0; time poison counts down in the
  // shot's close and takes 3 moves at 0; the colour changers, group colour bubbles and creators act last in
  // the close (the first two also once at the level start). Each is a no-op with an empty list.
  void UpdatePlasterBubbles();
  void UpdateTimePoisonBubbles();
  void UpdateChangeBubble2Color();
  void UpdateGroupBubbleColor();
  void UpdateCreateBubbles();
  // The specials going off at their cell (r, c) (MapSpecials.cpp). Each pops the special, takes it off the
  // grid and runs its effect; a cell that does not hold an item does nothing.
  void EggBomb(std::int32_t r, std::int32_t c);
  void Bomb(std::int32_t r, std::int32_t c);
  void Bomb_2(std::int32_t r, std::int32_t c);
  void ActiveMeteor(std::int32_t r, std::int32_t c);
  void ActiveStarBubble(std::int32_t r, std::int32_t c, TypeItem bunlletType);
  // A landing's touch on a lava or dust cell (MapLavaDust.cpp): the lava erupts along its record's flagged
  // directions; the dust hops to another bubble, or is destroyed at its third hit.
  void HitLava(Item* item);
  void HitDust(Item* item);
  // Creature collection (MapCreatures.cpp): the creature's graphic leaves its cell and flies to the objective
  // counter, which counts it, and the cell goes back to the pool. IceBuddy_Collect: an ice buddy (a pooled
  // coloured creature of a random skin flies); Dragon_Big_Collect: a coloured creature (its special graphic);
  // AnimalAir: the one-cell creature cell at (r, c) (a nestling or Dragon_small, its child graphic);
  // AnimalAir3/6: the caged creature of a 3- or 7-cell cage; DragonSmall3And7: a 3- or 7-cell small creature
  // (a pooled small creature flies from the inner one's place). An empty cell does nothing.
  void IceBuddy_Collect(Item* item);
  void Dragon_Big_Collect(Item* item);
  void AnimalAir(std::int32_t r, std::int32_t c);
  void AnimalAir3(std::int32_t r, std::int32_t c);
  void AnimalAir6(std::int32_t r, std::int32_t c);
  void DragonSmall3And7(std::int32_t r, std::int32_t c);
  // Hands `graphic`, already out of its cell, to the HUD's flight to the objective counter. Without a graphic
  // the creature is counted at once, with a log line: it still counts toward the level's objective.
  void FlyCreature(eng::GameObject* graphic, Item& item);
  void AddTwoRandomBubble();
  TypeItem GetTypeBubbuleCloudy();
  TypeItem ConverCloudyToBubble(TypeItem fallback, bool useFallback);
  // The shuriken's path up the landing cell's column (MapRay.cpp): at most six cells above `cell`.
  void Shuriken(Vec2 cell);
  // The item of `list` (skipping centre, air and triangle-wall kinds) with a cell, its own or of its
  // footprint, nearest to `lastPos` (world); the earlier candidate on a tie; null without candidates.
  Item* GetDestroyItem(const std::vector<Item*>& list, eng::Vec2 lastPos) const;

 protected:
  void Start() override;
  void OnApplicationQuit() override;

 private:
  // The probe reads the scroll as the grid's own queries do.
  friend class GridProbe;
  float MapY() const;
  // The neighbour cell k of (r, c) by the parity of r.
  Vec2 Neighbour(std::int32_t r, std::int32_t c, std::size_t k) const;
  bool IsFree(std::int32_t r, std::int32_t c) const;
  bool PlaceItem(std::int32_t r, std::int32_t c, std::int32_t ID, bool isCheckTop, bool forceNewBall, bool quiet);

  bool levelLoaded_ = false;
  // Lays one marker on `item` at the centre of cell (r, c); UnmarkItem returns all of the item's markers.
  void MarkItem(Item& item, std::int32_t r, std::int32_t c);
  void UnmarkItem(Item& item);
  eng::GameObject* TakeMarker();
  void ReturnMarker(eng::GameObject* marker);
  // The only writer of a grid cell after Init: keeps rowCells_, occupiedRows_ and lowestRow_ in step.
  void SetCell(std::int32_t r, std::int32_t c, Item* item);
  // Rebuilds rowCells_, occupiedRows_ and lowestRow_ from the grid (after Init and growth).
  void RecountRows();
  // Occupied cells per row, and the lowest row holding one (0 when none).
  std::vector<std::int32_t> rowCells_;
  std::int32_t lowestRow_ = 0;
  eng::Routine FinishShotRoutine(float delay, Vec2 cell, std::uint64_t shot);
  void Cheer();
  void PopEntry(Item* entry, const std::vector<Item*>& honey, const std::vector<Item*>& cloud);

  // (added for aim)
 public:
  // Rotation speed of the grid in Piggy_Middle, degrees per second; 0 in the other modes.
  float speedRotate = 0.0f;
  // ---- Booster aim previews (MapPreview.cpp) ----
  // A marked cell shows a pooled ring marker (PoolItem::RotateBorder) at its centre. Markers of a cell live
  // in its item's `borderRotate` (children of the item, so they move with it) until the item is unmarked;
  // the shuriken's markers are not attached to cells and live in `listObj`. Main thread, while aiming.
  // The shuriken preview's markers.
  std::vector<eng::Ref<eng::GameObject>> listObj;
  // The items of the last rainbow preview.
  std::vector<Item*> listItemRainbow;
  // Where a marker comes from when the scene has no pool (tests, tools): unset makes a bare object.
  std::function<eng::GameObject*()> markerSource;
  // Crusher preview: marks the cells of the visible window (every row in Piggy_Middle) of `item`'s sort
  // (its group for obstacles, its colour otherwise) and unmarks the others of those rows. Null: nothing.
  void SetSelectItem(Item* item);
  // Rainbow preview: marks the colour clusters next to the landing cell.
  void SetSelectItemRainBow(Vec2 cell);
  // Shuriken preview: markers on the occupied cells of at most six rows above the landing cell.
  void SetSelectItemShuriken(Vec2 cell);
  // Bomb_2 preview: marks the items of the two rings around the landing cell.
  void SetSelectItemBomb2(Vec2 cell);
  // Unmarks every item of the grid.
  void ReSetSelectItem();
  // Returns the shuriken's markers.
  void SetHideObjShuriken();
  // Markers on cells and shuriken markers now shown (for tests and the dump).
  std::size_t CountMarkers() const;

  // ---- Rotating grid of Piggy_Middle (MapRotate.cpp) ----
  // A landing at `cell` adds its impulse to the spin and restarts the spin routine (its first step runs at
  // once). `directForce` is the bullet's last world flight direction, `cellLocalPos` the cell's LocalPos. The
  // impulse is the z component of (cell offset from the centre cell, turned by mapEuler) x directForce, times
  // `power`; the speed is kept within -90 ... 90 degrees per second.
  void RotateMap(Vec2 cell, eng::Vec2 directForce, eng::Vec2 cellLocalPos);
  // The spin routine: decelerates by `mapA` until the speed is within 0.05 of 0 on the side it started on,
  // turning mapEuler and placing the cells every frame; then forgets listItemPreDeactive, clears `rotating`
  // and zeroes the speed. Hosted by the grid.
  eng::Routine StartForce();
  // Places every cell for mapEuler about the centre cell; a cell that the previous frame carried outside
  // borderWorldPos pops instead and the cells it held drop. Nothing while the centre cell is empty.
  void UpdateRotation();
  // Designer values: degrees per second of impulse per world unit of lever arm and unit of flight
  // direction, and the spin's deceleration in degrees per second squared.
  float power = 12.0f;
  float mapA = 20.0f;
  // A spin routine is running (`rotate`).
  bool rotating = false;
  eng::RoutineHandle rotate;

 public:
  // ---- Special bubbles (MapSpecials.cpp) ----
  // The routines that carry out the longer effects, started on the grid by EggBomb, ActiveMeteor and
  // ActiveStarBubble (their first step runs at once). The egg bomb's sweep hits its row outward from `mainCol`
  // in steps of time / max(mainCol, col - mainCol) s (time clamped at 0), then runs the drop check and closes
  // `shot`, the shot it was fired in, unless that shot is already closing or over. The meteor sends a bee to
  // each of its targets; the star bubble a trail to each of `effectItems` (chosen as the list is passed).
  eng::Routine HandleEggBomb(std::int32_t r, std::int32_t mainCol, float time, eng::Vec2 root, float angle,
                             std::uint64_t shot);
  eng::Routine HandleMeteorBubble(std::int32_t r, std::int32_t c);
  eng::Routine HandleStarBubble(TypeItem bunlletType, std::vector<Item*> effectItems);
  // The occupant of (r, c) first (when there is one), then every item of exactly kind `type` from row
  // clamp(minRow - 8, 0, minRow) to the last row, in scan order (a multi-cell item once per cell).
  std::vector<Item*> GetListSameColor(TypeItem type, std::int32_t r, std::int32_t c) const;

  // ---- Rays and the shuriken (MapRay.cpp) ----
  // The items caught by a ray from world point `startPos` along `direct` (a unit vector): sampled every
  // `step` while below `maxDistance`, each sample catching the cells (its own and its six neighbours) whose
  // centres lie within `radiusCheck`; triangle walls, the centre creature and caged nestlings are never
  // caught, nor visited items. Each caught item is marked visited at depth `idHandle`. In the order found.
  std::vector<Item*> GetListPathItem(eng::Vec2 startPos, eng::Vec2 direct, float step, float maxDistance,
                                     float radiusCheck, std::int32_t idHandle);
  // The ray's chain: the colour bombs, bombs and egg bombs among `listNear` and among the cells they claim go
  // off in turn, each 0.1 s per chain level after now; the sweep (EffectHuk) hits every caught cell as the
  // projectile passes it; the shot closes after max(0.1 s x the deepest level, 1 s).
  void Huk(Vec2 cell, std::vector<Item*> listNear, eng::Vec2 startPos, eng::Vec2 targetPos, float duration);
  eng::Routine EffectHuk(std::vector<Item*> listNear, eng::Vec2 startPos, eng::Vec2 targetPos, float duration);
  // The shuriken's climb: the cells of `list` hit one every 0.1 s (specials go off through the neighbour
  // reactions as a chain), then the shot closes at `cell`.
  eng::Routine HandleShuriken(std::vector<Vec2> list, Bunllet::Type bulletType, Vec2 cell);

  // A cell object dressed with code `ID`, from `itemSource` or the scene's cell pool, not yet on the grid;
  // null without either.
  Item* TakeCell(std::int32_t ID, bool forceNewBall) const;
  // The pooled effects the specials and rays show (rockets, bees, trails, the ray's projectiles, the
  // shuriken's blade) each have a row with a template in the scene's pool table.
  void DeclareSpecialsWiring(eng::Wiring& w) const;

 public:
  // (added for the next-bubble queue and the grid scroller)
  // With the tutorial's highlight option on, tints (highlightCols[1], 0.25 s) the shown plain bubbles of the
  // visible rows whose kind differs from `kind` and remembers them in highlightBubbles (replacing the last
  // list); DisableAllHighlightBubbles gives those of `kind` (all for None) their normal colour
  // (highlightCols[0]) and keeps the list. Nothing while the option is off.
  std::array<eng::Color, 2> highlightCols{eng::Color{1.0f, 1.0f, 1.0f, 1.0f}, eng::Color{0.45f, 0.45f, 0.5f, 1.0f}};
  void HighlightBubbles(TypeItem kind);
  void DisableAllHighlightBubbles(TypeItem kind);

 public:
  // ---- Obstacles between shots, clouds, lava and dust (MapObstacles.cpp, MapCloudy.cpp, MapLavaDust.cpp) ----
  // First row of the visible window, max(0, minRow - MAX_BOTTOM_ROW).
  std::int32_t WindowTop() const;
  // The rows the time poison and the creators count in: every row while the window top is row 0, else the
  // rows below the window top.
  bool InCountingWindow(std::int32_t r) const;
  // The plain colours of the registry's list (in its order) whose last census count is above 0.
  std::vector<TypeItem> LiveColours() const;
  // Whether plaster or lava may turn `item` into itself: a single cell that holds no creature.
  bool CanTakeSpread(const Item& item) const;
  // The plain bubbles (group Bubble) of rows `from` to `to` (clamped to the grid), in scan order.
  std::vector<Item*> PlainBubblesInRows(std::int32_t from, std::int32_t to) const;
  // Their distinct kinds, in scan order.
  std::vector<TypeItem> PlainKindsInRows(std::int32_t from, std::int32_t to) const;
  // The distinct kinds of plain bubbles in the visible rows, in scan order.
  std::vector<TypeItem> GetTypeBubbleInMap() const;
  // First row of the lower rows the cell pickers reach: max(0, minRow - 8), or 0 in Piggy_Middle.
  std::int32_t LowerRowsStart() const;
  // Three draws, with repetition, among the plain bubbles from LowerRowsStart() to the last row; empty
  // when there is none.
  std::vector<Item*> GetListRandItem() const;
  // Up to five distinct random plain bubbles of the seven rows above the lowest occupied row; without one,
  // the first occupied cell of those rows.
  std::vector<Item*> GetRandomBossShotBubbles() const;
  // A small cloud puff at world `pos`, under `parent` (may be null), back to its pool 2.1 s later.
  void ShowSmallCloudy(eng::Vec2 pos, eng::GameObject* parent);
  // Waits `duration` seconds, then hands `obj` back to its pool (detached), unless it was handed out again.
  eng::Routine DelayPool(eng::UseRef<eng::GameObject> obj, float duration);
  // One lava line of direction `direct` (0 top left, 1 top right, 2 middle left, 3 middle right, 4 down
  // left, 5 down right): the lava cell and the next three cells; `idBroken` is the code of Lava_Broken.
  void HitLavaDirect(std::int32_t direct, Item* item);
  void LavaTopLeft(Item* item, std::int32_t idBroken);
  void LavaTopRight(Item* item, std::int32_t idBroken);
  void LavaMiddleLeft(Item* item, std::int32_t idBroken);
  void LavaMiddleRight(Item* item, std::int32_t idBroken);
  void LavaDownLeft(Item* item, std::int32_t idBroken);
  void LavaDownRight(Item* item, std::int32_t idBroken);
  // The dust's next bubble near row `itemR`: a random anchored plain bubble (the 31st draw whatever it is),
  // or null without candidates.
  Item* GetRandItem(std::int32_t itemR) const;
  // The dust graphic flies from `startPosTran` onto `target`'s cell (hosted by the grid); it stops where it
  // is when the graphic or the target leaves meanwhile.
  eng::Routine DustFly(eng::UseRef<eng::GameObject> dust, eng::Ref<eng::GameObject> startPosTran,
                       eng::UseRef<Item> target);
  // One random plain bubble of rows max(0, minRow - 8) to minRow (every row in Piggy_Middle), or null.
  Item* GetOneItem() const;
  // Shapes the dust's flight: time fraction 0..1 to the fraction of the way. Scene data.
  eng::AnimationCurve acDuct = eng::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

 private:
  void LavaWalk(std::int32_t direct, Item* item, std::int32_t idBroken);
  // The creator's new bubble grows out of the creator and slides into its cell.
  void AnimateSpawn(Item& creator, Item& bubble);
  // Moves `item` from the lists of kind `oldType` to those of `newType` (SwitchItem, Switch).
  void MoveBetweenLists(Item& item, TypeItem oldType, GroupItem oldGroup);

 private:
  // Starts a search over the reusable marks and returns its mark: cell (r, c) is marked in this search when
  // searchMarks_[r * col + c] equals it. A new search bumps the mark instead of clearing the array; the array
  // is rebuilt only when the grid's size changed or the mark wrapped. The searches call nothing outside the
  // grid while they mark, so one shared array serves them all.
  std::uint32_t BeginSearch() const;
  // Appends the cluster of a landing of kind `kind` at `cell` to `list`: the occupant of `cell` (when there
  // is one) first, then the cells grown from its neighbours over a fresh search. Returns how many of the
  // grown cells are gold cells.
  std::int32_t CollectCluster(Vec2 cell, TypeItem kind, std::vector<Item*>& list) const;
  // Finds the anchor set of the drop pass (row 0 or the centre cell, then sky and gold cells). With `rescue`,
  // an alone centre of Piggy_Middle is rescued. Returns a nonzero token for IsAnchored, or 0 when nothing is
  // anchored (nothing was marked; the rescue may have changed the grid). Grids of at most 64 columns keep the
  // set as one bit mask per row (anchorRows_), wider ones in the flat marks.
  std::uint32_t MarkAnchors(bool rescue) const;
  // Whether the occupied masks at `occupiedAt` (one per row) agree with the grid; for the debug check.
  bool OccupiedMasksMatch(const std::uint64_t* occupiedAt) const;
  // Whether (r, c), inside the grid, is in the anchor set MarkAnchors returned `token` for (nonzero).
  bool IsAnchored(std::int32_t r, std::int32_t c, std::uint32_t token) const;
  // Per row, bit c set for an occupied cell (occupiedRows_, kept in step by SetCell and RecountRows for the
  // first 64 columns) and for an anchored cell (anchorRows_).
  std::vector<std::uint64_t> occupiedRows_;
  // The masks of a grid scanned because occupiedRows_ was not built for it yet.
  mutable std::vector<std::uint64_t> scanRows_;
  mutable std::vector<std::uint64_t> anchorRows_;
  mutable std::vector<std::uint32_t> searchMarks_;
  mutable std::uint32_t searchMark_ = 0;
  // Pending work of the anchor flood (rows, or (row, column) pairs), kept to spare an allocation per flood.
  mutable std::vector<std::int32_t> searchStack_;
};

}  // namespace game
