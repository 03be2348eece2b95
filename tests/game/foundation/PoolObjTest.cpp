// The template pools and the cell pool: stack order, first instances, park modes, tags and scales, stale
// entries, use generations, and the dressing of reused cells.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/IndexObj.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/items/Item.h"
#include "support/WorldFixture.h"

namespace game {
namespace {

using eng::GameObject;

// These are the IDs of rows built in MakeRegistry. A test passes one to GetItem to choose which
// row dresses the cell.
constexpr std::int32_t CODE_BLUE = 1;
constexpr std::int32_t CODE_ICE = 40;
constexpr std::int32_t CODE_AIR = 50;
constexpr std::int32_t CODE_LABELLED = 60;

// The tests cover two kinds of pool held by one PoolObj. GetObj and SetObj serve a stack per
// PoolItem, filled from table rows; GetItem and SetBall serve the grid cells, which are dressed
// from the registry's rows each time they are handed out.
class PoolObjTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Templates::Register("Test/Plain", [](const eng::TemplateArgs&) { return GameObject::Create("plain"); });
    // A cell is an Item with an icon child that carries the renderer. These are the parts that
    // dressing changes and reuse has to restore.
    eng::Templates::Register("Test/Cell", [](const eng::TemplateArgs&) {
      GameObject* root = GameObject::Create("cell");
      auto* item = root->AddComponent<Item>();
      GameObject* icon = GameObject::Create("Icon", root);
      item->icon = icon;
      item->render = icon->AddComponent<eng::SpriteRenderer>();
      return root;
    });
  }

  // A pool over `rows`, started by one frame.
  PoolObj* MakePool(std::vector<InputObj> rows) {
    // The rows and the cell template have to be in place before the frame, because that is when
    // the first instances are made. Tests that need cells set spriteManager afterwards, before
    // their first GetItem.
    GameObject* host = GameObject::Create("Pools");
    auto* pool = host->AddComponent<PoolObj>();
    pool->listInputObj = std::move(rows);
    pool->ballTemplate = "Test/Cell";
    Frames(1);
    return pool;
  }

  // A registry with the fallback rows 0 and 1, a plain bubble, a big ice cell with a counter, an Air cell and
  // a cell showing a special graphic.
  SpriteManager* MakeRegistry() {
    auto* registry = GameObject::Create("Registry")->AddComponent<SpriteManager>();
    // Makes a row with just the fields each cell needs. The callers add the counter and the
    // special graphic for the rows that have one.
    auto row = [](TypeItem type, std::int32_t id, GroupItem group) {
      ItemsData data;
      data.type = type;
      data.ID = id;
      data.group = group;
      data.sprite = "bubble_blue";
      return data;
    };
    ItemsData ice = row(TypeItem::Ice3Bubble, CODE_ICE, GroupItem::IceBig);
    ice.valueBad = 3;
    ItemsData special = row(TypeItem::PigCenter, CODE_LABELLED, GroupItem::Other);
    special.useSpecialGraphics = true;
    // The row stores the pool kind as a plain number, hence the cast.
    special.graphicType = static_cast<std::int32_t>(PoolItem::PigCenter);
    registry->spriteData = {row(TypeItem::colorless, 0, GroupItem::Other), row(TypeItem::blue_1, CODE_BLUE, GroupItem::Bubble),
                            ice, row(TypeItem::AnimalAir, CODE_AIR, GroupItem::Air), special};
    // Must succeed before the registry is used, so a failure is reported here instead of as a
    // puzzling cell later on.
    EXPECT_TRUE(registry->Setup());
    return registry;
  }
};

// A row gives kind, template, number of first instances, whether to deactivate on parking and
// whether to move to the hiding place. Each case states how instances of its row should stand
// after set-up, including a row that asks for none.
TEST_F(PoolObjTest, SetUpCreatesFirstInstancesParkedByTheirRowsMode) {
  struct Case {
    InputObj row;
    bool parkedActive;
    bool atHidePos;
  } cases[] = {
      {{PoolItem::dot, "Test/Plain", 3, true, false}, false, false},
      {{PoolItem::wing, "Test/Plain", 2, false, true}, true, true},
      // Neither flag: set-up still moves its instances out of sight.
      {{PoolItem::Bud, "Test/Plain", 1, false, false}, true, true},
      {{PoolItem::Pod, "Test/Plain", 0, true, false}, false, false},
  };
  std::vector<InputObj> rows;
  for (const Case& c : cases) rows.push_back(c.row);
  PoolObj* pool = MakePool(rows);
  ASSERT_EQ(PoolObj::main, pool);
  for (const Case& c : cases) {
    SCOPED_TRACE(eng::EnumNames<PoolItem>::Name(c.row.type));
    const auto& parked = pool->listDict[c.row.type];
    ASSERT_EQ(static_cast<int>(parked.size()), c.row.firstInstant);
    for (const auto& ref : parked) {
      GameObject* obj = ref.Get();
      ASSERT_NE(obj, nullptr);
      EXPECT_EQ(obj->ActiveSelf(), c.parkedActive);
      ASSERT_NE(obj->GetComponent<IndexObj>(), nullptr);
      // Every instance carries the number of its kind. SetObj receives only the object, with no
      // kind beside it.
      EXPECT_EQ(obj->GetComponent<IndexObj>()->index, static_cast<std::int32_t>(c.row.type));
      if (c.atHidePos) {
        // Far below the origin. Instances parked in this way stay active and are merely out of
        // sight.
        EXPECT_EQ(obj->transform().Position(), (eng::Vec3{0, -100, 0}));
      }
    }
  }
}

// With no first instances, both requests have to create. The second object was parked last and so
// comes back first, the reverse of the order in which the two were parked.
TEST_F(PoolObjTest, PoolsAreStacksAndAnEmptyPoolCreates) {
  PoolObj* pool = MakePool({{PoolItem::dot, "Test/Plain", 0, true, false}});
  GameObject* first = pool->GetObj(PoolItem::dot);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->ActiveSelf());
  GameObject* second = pool->GetObj(PoolItem::dot);
  ASSERT_NE(second, first);
  pool->SetObj(first);
  pool->SetObj(second);
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_EQ(pool->GetObj(PoolItem::dot), second);
  EXPECT_EQ(pool->GetObj(PoolItem::dot), first);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_TRUE(pool->listDict[PoolItem::dot].empty());
}

// Only the hiding mode moves a parked object. A caller that gets one has to set its position, or
// it stays at the hiding place; in the other two modes it is still at (4, 5, 0), where it was
// returned.
TEST_F(PoolObjTest, ParkModesDecideWhereAHandedOutInstanceIs) {
  PoolObj* pool = MakePool({{PoolItem::dot, "Test/Plain", 0, true, false},
                            {PoolItem::wing, "Test/Plain", 0, false, true},
                            {PoolItem::Bud, "Test/Plain", 0, false, false}});
  const eng::Vec3 away{4, 5, 0};
  for (PoolItem type : {PoolItem::dot, PoolItem::wing, PoolItem::Bud}) {
    GameObject* obj = pool->GetObj(type);
    obj->transform().SetPosition(away);
    pool->SetObj(obj);
  }
  GameObject* deactivated = pool->GetObj(PoolItem::dot);
  EXPECT_TRUE(deactivated->ActiveSelf());
  EXPECT_EQ(deactivated->transform().Position(), away);
  GameObject* hidden = pool->GetObj(PoolItem::wing);
  EXPECT_TRUE(hidden->ActiveSelf());
  EXPECT_EQ(hidden->transform().Position(), (eng::Vec3{0, -100, 0}));
  GameObject* left = pool->GetObj(PoolItem::Bud);
  EXPECT_TRUE(left->ActiveSelf());
  EXPECT_EQ(left->transform().Position(), away);
}

// The template's scale is deliberately not 1, so a pool that simply reset every scale to (1, 1, 1)
// would fail.
TEST_F(PoolObjTest, ParkingRestoresTheScaleTakenWhenTheInstanceWasMade) {
  eng::Templates::Register("Test/Half", [](const eng::TemplateArgs&) {
    GameObject* o = GameObject::Create("half");
    o->transform().SetLocalScale({0.5f, 0.5f, 1});
    return o;
  });
  PoolObj* pool = MakePool({{PoolItem::Bud, "Test/Half", 1, true, false}});
  GameObject* obj = pool->GetObj(PoolItem::Bud);
  obj->transform().SetLocalScale({3, 3, 3});
  pool->SetObj(obj);
  EXPECT_EQ(obj->transform().LocalScale(), (eng::Vec3{0.5f, 0.5f, 1}));
}

// A UseRef is tied to one use of an object, not to the object itself. After the second GetObj the
// old reference is false although the same instance is alive, which keeps a late holder from
// acting on its new use.
TEST_F(PoolObjTest, EveryHandOutBumpsTheUseGeneration) {
  PoolObj* pool = MakePool({{PoolItem::dot, "Test/Plain", 1, true, false}});
  GameObject* obj = pool->GetObj(PoolItem::dot);
  auto* tag = obj->GetComponent<IndexObj>();
  eng::UseRef<IndexObj> firstUse(tag);
  pool->SetObj(obj);
  EXPECT_TRUE(firstUse) << "parking alone does not end the use";
  ASSERT_EQ(pool->GetObj(PoolItem::dot), obj);
  EXPECT_FALSE(firstUse);
  EXPECT_TRUE(eng::UseRef<IndexObj>(tag));
}

// Goes through an empty template, an unknown one, a kind with no row, a null return and an object
// from elsewhere. Each must leave the pools as they were.
TEST_F(PoolObjTest, BrokenRequestsLogAndChangeNothing) {
  eng::LogCapture log;
  PoolObj* pool = MakePool({{PoolItem::dot, "", 2, true, false}, {PoolItem::wing, "Test/Missing", 1, true, false}});
  // One line for each broken row, not for each wanted instance: the first row asks for two and the
  // second for one, which would otherwise make three.
  EXPECT_EQ(log.Count(PoolObj::NULL_TEMPLATE_TEXT), 2);
  EXPECT_TRUE(pool->listDict[PoolItem::dot].empty());
  EXPECT_EQ(pool->GetObj(PoolItem::dot), nullptr);
  EXPECT_EQ(pool->GetObj(PoolItem::Rocket), nullptr) << "no row at all";

  log.Clear();
  pool->SetObj(nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "1");

  // An object the pool did not make gets a warning and stays active, which shows that it was not
  // parked.
  GameObject* stranger = GameObject::Create("stranger");
  stranger->SetActive(true);
  pool->SetObj(stranger);
  EXPECT_TRUE(log.Contains("not made by the pool", eng::LogLevel::Warning));
  EXPECT_TRUE(stranger->ActiveSelf());
}

// The back of the list is the top of the stack, so the destroyed object is the one GetObj meets
// first. It has to drop that entry with a warning and go on to the next.
TEST_F(PoolObjTest, ADestroyedParkedInstanceIsSkipped) {
  PoolObj* pool = MakePool({{PoolItem::dot, "Test/Plain", 2, true, false}});
  GameObject* top = pool->listDict[PoolItem::dot].back().Get();
  GameObject* below = pool->listDict[PoolItem::dot].front().Get();
  GameObject::Destroy(top);
  Frames(1);
  eng::LogCapture log;
  EXPECT_EQ(pool->GetObj(PoolItem::dot), below);
  EXPECT_TRUE(log.Contains("destroyed", eng::LogLevel::Warning));
}

TEST_F(PoolObjTest, GetItemDressesANewCellWithTheRowOfItsCode) {
  PoolObj* pool = MakePool({});
  pool->spriteManager = MakeRegistry();
  GameObject* parent = GameObject::Create("Items");
  // New cells are placed under this object, so it has to be set before GetItem.
  pool->ItemParent = parent;
  Item* cell = pool->GetItem(CODE_ICE);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->type, TypeItem::Ice3Bubble);
  EXPECT_EQ(cell->dataInfor.valueBad, 3);
  EXPECT_EQ(cell->transform().Parent(), parent);
  EXPECT_TRUE(cell->gameObject().ActiveSelf());
}

// Spoils every piece of state a cell may pick up in play, parks it and asks for the same code
// again. A field added to Item that play can change needs resetting as well, or it would leak into
// the next use.
TEST_F(PoolObjTest, AReusedCellIsDressedAnewAndRestored) {
  PoolObj* pool = MakePool({});
  pool->spriteManager = MakeRegistry();
  Item* cell = pool->GetItem(CODE_ICE);
  // Only the cell's own copy of the row changes. The registry still has 3, and that value must be
  // back after reuse.
  cell->dataInfor.valueBad = 0;
  cell->transform().SetLocalScale({0.2f, 0.2f, 1});
  cell->icon.Get()->transform().SetLocalPosition({0.3f, 0.1f, 0});
  cell->icon.Get()->transform().SetLocalRotation(30);
  cell->render.Get()->color.a = 0.4f;
  cell->render.Get()->SetSortingLayer("UI");
  cell->useFixDirect = true;
  cell->euler = {0, 0, 45};
  cell->timeHitDust = 2;
  cell->listPreCacheBubbles.push_back(cell);
  pool->SetBall(cell);
  EXPECT_FALSE(cell->gameObject().ActiveSelf());
  // The list is emptied on parking, not on reuse, so a parked cell holds no references to other
  // cells.
  EXPECT_TRUE(cell->listPreCacheBubbles.empty());

  ASSERT_EQ(pool->GetItem(CODE_ICE), cell);
  EXPECT_EQ(cell->dataInfor.valueBad, 3) << "counters start again from the row";
  EXPECT_TRUE(cell->gameObject().ActiveSelf());
  EXPECT_EQ(cell->transform().LocalScale(), (eng::Vec3{1, 1, 1}));
  EXPECT_EQ(cell->icon.Get()->transform().LocalPosition(), (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(cell->icon.Get()->transform().LocalRotation(), 0);
  EXPECT_EQ(cell->render.Get()->color.a, 1.0f);
  EXPECT_EQ(cell->render.Get()->SortingLayerName(), "Default");
  EXPECT_EQ(cell->gameObject().Layer(), eng::Layers::NameToLayer("Ball"));
  EXPECT_FALSE(cell->useFixDirect);
  EXPECT_EQ(cell->euler, (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(cell->timeHitDust, 0);
}

// SetBall does not look for duplicates, so the list holds the same cell twice. The first GetItem
// activates it, and the second finds the leftover entry active, discards it and makes a new cell.
// Otherwise two places in the grid would share one cell.
TEST_F(PoolObjTest, ACellParkedTwiceIsHandedOutOnce) {
  PoolObj* pool = MakePool({});
  pool->spriteManager = MakeRegistry();
  Item* cell = pool->GetItem(CODE_BLUE);
  pool->SetBall(cell);
  pool->SetBall(cell);
  ASSERT_EQ(pool->listBallDisable.size(), 2u);
  EXPECT_EQ(pool->GetItem(CODE_BLUE), cell);
  Item* next = pool->GetItem(CODE_BLUE);
  EXPECT_NE(next, cell) << "the second entry is active again and is dropped";
  EXPECT_TRUE(pool->listBallDisable.empty());
}

TEST_F(PoolObjTest, ADestroyedParkedCellIsSkipped) {
  PoolObj* pool = MakePool({});
  pool->spriteManager = MakeRegistry();
  Item* survivor = pool->GetItem(CODE_BLUE);
  Item* doomed = pool->GetItem(CODE_BLUE);
  pool->SetBall(survivor);
  pool->SetBall(doomed);
  GameObject::Destroy(&doomed->gameObject());
  // The frame completes the destruction while the cell is still listed, so GetItem has to skip a
  // dead entry.
  Frames(1);
  EXPECT_EQ(pool->GetItem(CODE_BLUE), survivor);
}

// The second argument asks for a new cell even when one is parked. The parked cell stays in the
// list for a later request.
TEST_F(PoolObjTest, ForceNewBallIgnoresParkedCells) {
  PoolObj* pool = MakePool({});
  pool->spriteManager = MakeRegistry();
  Item* parked = pool->GetItem(CODE_BLUE);
  pool->SetBall(parked);
  Item* fresh = pool->GetItem(CODE_BLUE, true);
  EXPECT_NE(fresh, parked);
  EXPECT_EQ(pool->listBallDisable.size(), 1u);
}

// Cells follow the same rule as pooled objects: a reference taken during one use turns false when
// the cell is handed out again.
TEST_F(PoolObjTest, GetItemBumpsTheCellsUseGeneration) {
  PoolObj* pool = MakePool({});
  pool->spriteManager = MakeRegistry();
  Item* cell = pool->GetItem(CODE_BLUE);
  eng::UseRef<Item> chosen(cell);
  pool->SetBall(cell);
  ASSERT_EQ(pool->GetItem(CODE_BLUE), cell);
  EXPECT_FALSE(chosen);
}

// A blue cell returns its child to the child's own pool when parked, so that another cell can use
// it. An Air cell keeps its child through parking and has it again on reuse.
TEST_F(PoolObjTest, ParkingGivesBackTheChildUnlessTheGroupIsAir) {
  PoolObj* pool = MakePool({{PoolItem::NumberPositive, "Test/Plain", 0, true, false}});
  pool->spriteManager = MakeRegistry();
  for (std::int32_t code : {CODE_BLUE, CODE_AIR}) {
    SCOPED_TRACE(code);
    Item* cell = pool->GetItem(code);
    GameObject* child = pool->GetObj(PoolItem::NumberPositive);
    // Attached below the icon, as a child in use would be, so that the test can tell whether
    // parking detaches it.
    child->transform().SetParent(cell->icon.Get());
    cell->chirld = child;
    pool->SetBall(cell);
    if (code == CODE_AIR) {
      EXPECT_EQ(cell->chirld.Get(), child);
      EXPECT_TRUE(child->transform().IsChildOf(&cell->gameObject()));
      ASSERT_EQ(pool->GetItem(code), cell);
      EXPECT_EQ(cell->chirld.Get(), child) << "an Air cell comes back with its child";
    } else {
      EXPECT_FALSE(cell->chirld);
      EXPECT_EQ(child->transform().Parent(), nullptr);
      EXPECT_FALSE(child->ActiveSelf());
      EXPECT_EQ(pool->listDict[PoolItem::NumberPositive].size(), 1u);
    }
  }
}

// The row asks for a pooled object in place of a sprite, so the renderer is left empty and the
// graphic hangs under the icon. Parking returns it, and as the only parked instance of its kind it
// is the one taken again.
TEST_F(PoolObjTest, ASpecialGraphicGoesBackAndComesBackWithTheKind) {
  PoolObj* pool = MakePool({{PoolItem::PigCenter, "Test/Plain", 1, true, false}});
  pool->spriteManager = MakeRegistry();
  Item* cell = pool->GetItem(CODE_LABELLED);
  GameObject* graphic = cell->specialGraphic.Get();
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(graphic->transform().Parent(), cell->icon.Get());
  EXPECT_EQ(cell->render.Get()->GetSprite(), nullptr);
  pool->SetBall(cell);
  EXPECT_FALSE(cell->specialGraphic);
  EXPECT_EQ(pool->listDict[PoolItem::PigCenter].size(), 1u);
  ASSERT_EQ(pool->GetItem(CODE_LABELLED), cell);
  EXPECT_EQ(cell->specialGraphic.Get(), graphic);
  // Checked through the hierarchy, because the graphic shows only if the cell and its icon are
  // active too.
  EXPECT_TRUE(graphic->ActiveInHierarchy());
}

// One PoolItem value has no row, hence the count less one. A table that names an unknown kind must
// be refused as a whole, with the bad name in the error.
TEST_F(PoolObjTest, TheShippedTableReadsWithARowPerKind) {
  auto rows = PoolObj::LoadTable();
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(static_cast<int>(rows->size()), eng::EnumNames<PoolItem>::Count() - 1);
  eng::Resources::Provide("Data/bad_pools", R"({"listInputObj": [{"type": "nonsense"}]})");
  eng::LogCapture log;
  EXPECT_FALSE(PoolObj::LoadTable("Data/bad_pools").has_value());
  EXPECT_TRUE(log.Contains("nonsense", eng::LogLevel::Error));
  // This fixture has no TearDown of its own to remove the broken table, so the test does it here.
  eng::Resources::ClearProvided();
}

}  // namespace
}  // namespace game
