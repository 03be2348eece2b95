// The cell object: dressing by kind (sprite or pooled special graphic), collider shapes and controller
// bindings of SetInfor, pooled children with counter labels and lava segments, the colour-changing choice,
// the add-two graphic's colour entries and the active-state switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/items/BubbleAddBubble2Ctr.h"
#include "game/items/Collider.h"
#include "game/items/Item.h"
#include "game/items/SmallDragonCtr.h"
#include "support/WorldFixture.h"

namespace game {
namespace {

using eng::GameObject;

// Checks how a pooled cell dresses itself, picks its collider shape, attaches children and chooses
// colours. SetUp registers small templates and builds a PoolObj over them, so cells, graphics,
// labels and effects all pass through real pool code. A typical test takes a cell, gives it data
// or a child, calls SetInfor or AddChirld, and then reads back the cell's handles. Because these
// calls read what is already on the cell, record values are set before AddChirld, and children are
// attached before SetInfor.
class ItemTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // A fixed seed makes random colour picks repeat from run to run. The assertions on random
    // results still accept only what must hold for every draw.
    eng::Random::SetGlobalSeed(7);
    eng::Templates::Register("Test/Graphic", [](const eng::TemplateArgs&) {
      GameObject* g = GameObject::Create("graphic");
      g->AddComponent<eng::SpriteRenderer>();
      return g;
    });
    // The label starts rotated by 30 and on the "UI" layer on purpose: the counter test expects 0
    // and "Default", which would prove nothing if the template already had those values.
    eng::Templates::Register("Test/Label", [](const eng::TemplateArgs&) {
      GameObject* g = GameObject::Create("label");
      g->transform().SetLocalRotation(30);
      g->AddComponent<eng::TextLabel>()->SetSortingLayer("UI");
      return g;
    });
    // Six children, one for each flag in dataInfor.lava, created in the order the flags are
    // listed.
    eng::Templates::Register("Test/Lava", [](const eng::TemplateArgs&) {
      GameObject* g = GameObject::Create("lava");
      for (int i = 0; i < 6; ++i) GameObject::Create("segment" + std::to_string(i), g);
      return g;
    });
    // The controller sits on a child called "body", not on the root. The small creature test
    // depends on this depth to tell a lookup on the child alone from one that reaches deeper.
    eng::Templates::Register("Test/Dragon", [](const eng::TemplateArgs&) {
      GameObject* g = GameObject::Create("dragon");
      GameObject::Create("body", g)->AddComponent<SmallDragonCtr>();
      return g;
    });
    // Wires the cell's handles by hand. The sprite renderer belongs to the Icon child, not the
    // root, so special graphics and counter labels are expected under that same icon.
    eng::Templates::Register("Test/Cell", [](const eng::TemplateArgs&) {
      GameObject* root = GameObject::Create("cell");
      auto* item = root->AddComponent<Item>();
      GameObject* icon = GameObject::Create("Icon", root);
      item->icon = icon;
      item->render = icon->AddComponent<eng::SpriteRenderer>();
      item->collider = root->AddComponent<Collider>();
      return root;
    });
    auto* host = GameObject::Create("Pools");
    pool_ = host->AddComponent<PoolObj>();
    pool_->ballTemplate = "Test/Cell";
    // One entry for each kind the tests request. Kinds may share a template, but each keeps its
    // own list in listDict, which is why a returned graphic can be counted by its kind.
    pool_->listInputObj = {{PoolItem::BubbleAddBubble2, "Test/Graphic", 0, true, false},
                           {PoolItem::ChangeColorEffect, "Test/Graphic", 0, true, false},
                           {PoolItem::NumberPositive, "Test/Label", 0, true, false},
                           {PoolItem::NumberNegative, "Test/Label", 0, true, false},
                           {PoolItem::NumberPlaster, "Test/Label", 0, true, false},
                           {PoolItem::Lava, "Test/Lava", 0, true, false},
                           {PoolItem::Dragon_Small_3, "Test/Dragon", 0, true, false}};
    // Runs a frame only after the pool's fields are filled, so anything the pool does on that
    // frame sees the full configuration.
    Frames(1);
  }

  Item* NewCell() { return pool_->GetItem(0, true); }

  // Leaves the other fields at their defaults, so SetSpriteData takes the sprite path rather than
  // fetching a special graphic.
  static ItemsData Plain(std::string sprite) {
    ItemsData data;
    data.type = TypeItem::red;
    data.sprite = std::move(sprite);
    return data;
  }

  PoolObj* pool_ = nullptr;
};

TEST_F(ItemTest, SpecialGraphicReplacesTheSpriteAndGoesBackWhenRedressed) {
  Item* cell = NewCell();
  cell->SetSpriteData(Plain("bubble_red"));
  // Confirms there is a sprite to lose; without this, the null check after the second dressing
  // could pass on a cell that never had one.
  ASSERT_NE(cell->render.Get()->GetSprite(), nullptr);

  ItemsData special;
  special.type = TypeItem::BAB2_red;
  special.useSpecialGraphics = true;
  special.graphicType = static_cast<std::int32_t>(PoolItem::BubbleAddBubble2);
  cell->SetSpriteData(special);
  EXPECT_EQ(cell->type, TypeItem::BAB2_red);
  EXPECT_EQ(cell->render.Get()->GetSprite(), nullptr);
  GameObject* graphic = cell->specialGraphic.Get();
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(graphic->transform().Parent(), cell->icon.Get());
  EXPECT_NE(cell->meshRender.Get(), nullptr);

  cell->SetSpriteData(Plain("bubble_red"));
  EXPECT_NE(cell->render.Get()->GetSprite(), nullptr);
  EXPECT_EQ(cell->specialGraphic.Get(), nullptr);
  EXPECT_EQ(pool_->listDict[PoolItem::BubbleAddBubble2].size(), 1u);
  // The pointer taken before the redress is still usable, because the graphic is deactivated and
  // kept by the pool rather than destroyed.
  EXPECT_FALSE(graphic->ActiveSelf());
}

// boxWidth is compared only when circle is false, so the 1 in the circle rows has no effect.
struct ShapeCase {
  TypeItem kind;
  bool circle;
  float boxWidth;
};

TEST_F(ItemTest, SetInforEnablesTheShapeOfTheKind) {
  const std::vector<ShapeCase> cases = {{TypeItem::blue_1, true, 1},  {TypeItem::Ice2, false, 2},
                                        {TypeItem::Stone2, false, 2}, {TypeItem::Ice3, false, 3},
                                        {TypeItem::Stone3, false, 3}, {TypeItem::PigCenter, true, 1},
                                        {TypeItem::Dragon_small, true, 1}, {TypeItem::Bomb, true, 1}};
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(TypeItemName(c.kind));
    // A fresh cell for each case, so a shape enabled for one kind cannot carry over into the next
    // check.
    Item* cell = NewCell();
    cell->SetInfor(c.kind);
    Collider* body = cell->collider.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->circleEnabled, c.circle);
    EXPECT_EQ(body->boxEnabled, !c.circle);
    EXPECT_TRUE(body->Enabled());
    if (!c.circle) {
      EXPECT_EQ(body->boxSize.x, c.boxWidth);
    }
  }
}

// The same child gives two results: Dragon_small_3 finds the controller on the nested "body",
// while Dragon_small leaves the handle null.
TEST_F(ItemTest, SmallCreatureKindsBindTheControllerOfTheirChild) {
  Item* cell = NewCell();
  cell->AddChirld(PoolItem::Dragon_Small_3, {0, 0, 0});
  cell->SetInfor(TypeItem::Dragon_small_3);
  EXPECT_NE(cell->smallDragonCtr.Get(), nullptr);

  Item* direct = NewCell();
  direct->AddChirld(PoolItem::Dragon_Small_3, {0, 0, 0});
  direct->SetInfor(TypeItem::Dragon_small);  // looks on the child itself only, where there is none
  EXPECT_EQ(direct->smallDragonCtr.Get(), nullptr);
}

TEST_F(ItemTest, PigCenterMovesItsGraphicUnderTheObjectAndLowersTheIcon) {
  Item* cell = NewCell();
  ItemsData pig;
  pig.type = TypeItem::PigCenter;
  pig.useSpecialGraphics = true;
  pig.graphicType = static_cast<std::int32_t>(PoolItem::BubbleAddBubble2);
  cell->SetSpriteData(pig);
  cell->SetInfor(TypeItem::PigCenter);
  GameObject* graphic = cell->specialGraphic.Get();
  ASSERT_NE(graphic, nullptr);
  // SetSpriteData first hangs the graphic under the icon, and SetInfor then moves it to the cell's
  // root. Its -0.05 is therefore measured from the cell; left under the lowered icon, the offsets
  // would add up to -0.15.
  EXPECT_EQ(graphic->transform().Parent(), &cell->gameObject());
  EXPECT_FLOAT_EQ(graphic->transform().LocalPosition().z, -0.05f);
  EXPECT_FLOAT_EQ(cell->icon.Get()->transform().LocalPosition().z, -0.1f);
}

struct LabelCase {
  PoolItem kind;
  float value;
  std::string text;
};

TEST_F(ItemTest, CounterChildrenShowTheRecordValue) {
  // The two signed kinds format alike: a plus for positive values, the number's own minus for
  // negative ones and no sign for 0. NumberPlaster shows 5 without a plus, and 2.5 keeps its
  // fraction.
  const std::vector<LabelCase> cases = {{PoolItem::NumberPositive, 3, "+3"},  {PoolItem::NumberPositive, -1, "-1"},
                                        {PoolItem::NumberNegative, 5, "+5"},  {PoolItem::NumberNegative, -2, "-2"},
                                        {PoolItem::NumberNegative, 0, "0"},   {PoolItem::NumberPlaster, 5, "5"},
                                        {PoolItem::NumberPositive, 2.5f, "+2.5"}};
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.text);
    Item* cell = NewCell();
    // Must precede AddChirld, which writes the label text from this value as it attaches the
    // child.
    cell->dataInfor.valueBad = c.value;
    cell->AddChirld(c.kind, {0.1f, 0.2f, 0});
    GameObject* child = cell->chirld.Get();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->transform().Parent(), cell->icon.Get());
    EXPECT_FLOAT_EQ(child->transform().LocalPosition().y, 0.2f);
    EXPECT_EQ(child->transform().LocalRotation(), 0);
    ASSERT_NE(cell->textMesh.Get(), nullptr);
    EXPECT_EQ(cell->textMesh.Get()->text, c.text);
    EXPECT_EQ(cell->textMesh.Get()->SortingLayerName(), "Default");
  }
}

TEST_F(ItemTest, LavaChildShowsTheSegmentsOfItsFlags) {
  Item* cell = NewCell();
  cell->dataInfor.group = GroupItem::Lava;
  cell->dataInfor.lava = {true, false, false, true, false, false};
  cell->AddChirld(PoolItem::Lava, {0, 0, 0});
  GameObject* child = cell->chirld.Get();
  ASSERT_NE(child, nullptr);
  std::vector<bool> shown;
  for (GameObject* segment : child->transform().Children()) shown.push_back(segment->ActiveSelf());
  // Flags 0 and 3 are set, so just the first and fourth segments are active. Comparing whole
  // vectors also checks that hidden segments remain as children.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, false, false}));
}

TEST_F(ItemTest, ColourChangeChoosesAsTheBoardAllows) {
  Item* cell = NewCell();
  // With no colours on the board, the choice falls back to blue_1.
  cell->ChangeToRandomColor({});
  EXPECT_EQ(cell->changeBubbleType, TypeItem::blue_1);

  cell->changeBubbleType = TypeItem::yellow;
  cell->lastChangeBubbleType = TypeItem::yellow;
  // The only colour available is also the last one used, so it is chosen again rather than leaving
  // the cell without a choice.
  cell->ChangeToRandomColor({TypeItem::yellow});
  EXPECT_EQ(cell->changeBubbleType, TypeItem::yellow);
  EXPECT_EQ(cell->lastChangeBubbleType, TypeItem::yellow);

  // Both fields are put back to red on each pass because the call overwrites them. Repeating it
  // shows that green is the outcome of every draw, not a lucky one.
  for (int i = 0; i < 20; ++i) {
    cell->changeBubbleType = TypeItem::red;
    cell->lastChangeBubbleType = TypeItem::red;
    cell->ChangeToRandomColor({TypeItem::red, TypeItem::green});
    EXPECT_EQ(cell->changeBubbleType, TypeItem::green);
  }
  // Separates the two fields: the current choice is green and the last is red. The result is still
  // green, so it is the last colour that is avoided, not the current one, and the last then
  // becomes green.
  cell->changeBubbleType = TypeItem::green;
  cell->lastChangeBubbleType = TypeItem::red;
  cell->ChangeToRandomColor({TypeItem::red, TypeItem::green});
  EXPECT_EQ(cell->changeBubbleType, TypeItem::green);
  EXPECT_EQ(cell->lastChangeBubbleType, TypeItem::green);
}

TEST_F(ItemTest, ColourChangeFadesAndReturnsItsEffect) {
  auto* hub = GameObject::Create("Hub")->AddComponent<MainObjControl>();
  auto* registry = GameObject::Create("Registry")->AddComponent<SpriteManager>();
  // Seven sprites, in a different order from ufoColors below: green is at index 2 here, red there.
  // The two lists cannot be swapped.
  registry->changeBubble2Sprs = {"bubble_blue", "bubble_cyan", "bubble_green", "bubble_red",
                                 "bubble_purple", "bubble_orange", "bubble_yellow"};
  hub->spriteManager = registry;
  Item* cell = NewCell();
  cell->ChangeToRandomColor({TypeItem::green});
  // The change plays out over frames, so alpha and the effect's return are checked only after
  // enough of them have run.
  Frames(40);
  EXPECT_FLOAT_EQ(cell->render.Get()->color.a, 1.0f);
  ASSERT_NE(cell->render.Get()->GetSprite(), nullptr);
  EXPECT_EQ(pool_->listDict[PoolItem::ChangeColorEffect].size(), 1u);
}

TEST_F(ItemTest, AddTwoGraphicShowsTheEntryOfItsColour) {
  const std::vector<std::pair<TypeItem, int>> cases = {
      {TypeItem::BAB2_blue_1, 0}, {TypeItem::BAB2_blue_2, 1},   {TypeItem::BAB2_red, 2},      {TypeItem::BAB2_yellow, 3},
      {TypeItem::BAB2_green, 4},  {TypeItem::BAB2_purple_1, 5}, {TypeItem::BAB2_purple_2, 6}};
  for (const auto& [kind, index] : cases) EXPECT_EQ(BubbleAddBubble2Ctr::ColorIndex(kind), index) << TypeItemName(kind);
  // Plain red has no entry of its own, so only the range 0 to 6 is checked, over many calls since
  // the index may vary.
  for (int i = 0; i < 50; ++i) {
    const int any = BubbleAddBubble2Ctr::ColorIndex(TypeItem::red);
    EXPECT_GE(any, 0);
    EXPECT_LT(any, 7);
  }
  auto* obj = GameObject::Create("ufo");
  obj->transform().SetLocalRotation(40);
  auto* ctr = obj->AddComponent<BubbleAddBubble2Ctr>();
  // Listed in ColorIndex order: BAB2_yellow gives 3, and the fourth name is "bab2_yellow".
  ctr->ufoColors = {"bab2_blue", "bab2_cyan", "bab2_red", "bab2_yellow", "bab2_green", "bab2_purple", "bab2_orange"};
  ctr->ufoRender = obj->AddComponent<eng::SpriteRenderer>();
  ctr->InitSkinData(TypeItem::BAB2_yellow);
  ASSERT_NE(ctr->ufoRender.Get()->GetSprite(), nullptr);
  EXPECT_EQ(ctr->ufoRender.Get()->GetSprite(), eng::Graphics::GetSprite("bab2_yellow"));
  EXPECT_EQ(obj->transform().LocalRotation(), 0);
}

// Switching on a cell that is already active leaves running set, while switching off clears it
// even when the cell is already inactive.
TEST_F(ItemTest, SetActiveSwitchesOnlyOnChangeAndAlwaysClearsTheShake) {
  Item* cell = NewCell();
  cell->running = true;
  cell->SetActive(true);
  EXPECT_TRUE(cell->running);
  cell->SetActive(false);
  EXPECT_FALSE(cell->gameObject().ActiveSelf());
  // Set again by hand so that the second switch-off, which changes no active state, has a flag to
  // clear.
  cell->running = true;
  cell->SetActive(false);
  EXPECT_FALSE(cell->running);
}

TEST_F(ItemTest, EulerAndMainCell) {
  Item* cell = NewCell();
  cell->SetEuler(0, 0, 60);
  EXPECT_TRUE(cell->useFixDirect);
  EXPECT_FLOAT_EQ(cell->transform().LocalRotation(), 60);
  // Reset undoes both effects of SetEuler, the flag and the angle, so a reused cell does not keep
  // a fixed direction.
  cell->Reset();
  EXPECT_FALSE(cell->useFixDirect);
  EXPECT_FLOAT_EQ(cell->transform().LocalRotation(), 0);
  cell->row = 2;
  cell->col = 5;
  EXPECT_TRUE(cell->IsMain(2, 5));
  // Row and column differ, so swapped arguments would be caught.
  EXPECT_FALSE(cell->IsMain(5, 2));
}

}  // namespace
}  // namespace game
