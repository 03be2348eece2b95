// The booster aim previews lay real ring markers on the cells a booster would hit and take them away again:
// the crusher's sort over the visible window, the rainbow's clusters, the shuriken's column, the Bomb_2's two
// rings, and the crusher's target choice.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/game/grid/MapFixture.h"

using game::TypeItem;
using game::Vec2;

namespace {

class MapPreviewTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    map->markerSource = [this] {
      eng::GameObject* marker = eng::GameObject::Create("Marker");
      made.push_back(marker);
      return marker;
    };
    Build(12);
  }
  std::size_t MarkersOn(Vec2 cell) const { return map->At(cell.R, cell.C)->borderRotate.size(); }
  std::vector<eng::GameObject*> made;
};

TEST_F(MapPreviewTest, TheCrusherMarksItsSortInTheVisibleWindowAndMovesTheMarks) {
  Place(TypeItem::Stone1, 2, 2);
  Place(TypeItem::Stone1, 3, 5);
  Place(TypeItem::blue_1, 2, 6);
  Place(TypeItem::blue_1, 4, 1);
  Place(TypeItem::red, 4, 3);
  map->minRow = 4;
  map->SetSelectItem(map->At(2, 2));
  EXPECT_EQ(MarkersOn({2, 2}), 1u);
  EXPECT_EQ(MarkersOn({3, 5}), 1u) << "every stone is of the stone sort";
  EXPECT_EQ(MarkersOn({2, 6}), 0u);
  EXPECT_EQ(map->CountMarkers(), 2u);
  // The marker sits on the cell, as a child of the cell's object.
  eng::GameObject* marker = map->At(2, 2)->borderRotate.front().Get();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->transform().Parent(), &map->At(2, 2)->gameObject());
  const eng::Vec2 centre = map->GetWorldPos(2, 2);
  EXPECT_NEAR(marker->transform().Position().x, centre.x, 1e-4f);
  EXPECT_NEAR(marker->transform().Position().y, centre.y, 1e-4f);
  // Again on the same target: nothing doubles.
  map->SetSelectItem(map->At(2, 2));
  EXPECT_EQ(map->CountMarkers(), 2u);
  // Onto a blue bubble: the stones lose its marks, the blue bubbles get them.
  map->SetSelectItem(map->At(2, 6));
  EXPECT_EQ(MarkersOn({2, 2}), 0u);
  EXPECT_EQ(MarkersOn({3, 5}), 0u);
  EXPECT_EQ(MarkersOn({2, 6}), 1u);
  EXPECT_EQ(MarkersOn({4, 1}), 1u);
  EXPECT_EQ(MarkersOn({4, 3}), 0u);
  map->ReSetSelectItem();
  EXPECT_EQ(map->CountMarkers(), 0u);
  EXPECT_FALSE(marker->ActiveSelf()) << "a returned marker no longer shows";
}

TEST_F(MapPreviewTest, AMultiCellTargetShowsOneMarkerPerCell) {
  Place(TypeItem::Ice3, 2, 4);
  map->minRow = 2;
  map->SetSelectItem(map->At(2, 4));
  EXPECT_EQ(MarkersOn({2, 4}), 3u);
  map->SetSelectItem(map->At(2, 4));
  EXPECT_EQ(MarkersOn({2, 4}), 3u);
}

TEST_F(MapPreviewTest, TheShurikenMarksAtMostSixRowsAboveItsCellAndHidesThem) {
  for (std::int32_t r = 0; r < 10; ++r) Place(TypeItem::green, r, 3);
  map->Remove(7, 3, false);
  map->SetSelectItemShuriken({10, 3});
  // Rows 9 to 4, with the empty row 7 counted but not marked.
  EXPECT_EQ(map->listObj.size(), 5u);
  for (const auto& m : map->listObj) {
    ASSERT_TRUE(m);
    EXPECT_TRUE(m.Get()->ActiveSelf());
    EXPECT_EQ(m.Get()->transform().Parent(), nullptr) << "shuriken markers are not attached to cells";
  }
  map->SetHideObjShuriken();
  EXPECT_TRUE(map->listObj.empty());
  map->SetSelectItemShuriken({3, 3});
  EXPECT_EQ(map->listObj.size(), 3u) << "rows 2, 1 and 0 only";
  map->SetHideObjShuriken();
}

TEST_F(MapPreviewTest, TheBomb2MarksItsTwoRingsAndTheRainbowItsClusters) {
  Place(TypeItem::red, 4, 4);   // first ring of (5, 4)
  Place(TypeItem::red, 3, 4);   // second ring
  Place(TypeItem::red, 1, 4);   // outside
  Place(TypeItem::Stone3, 5, 6);  // a two-cell stone whose own cell is in the second ring
  map->SetSelectItemBomb2({5, 4});
  EXPECT_EQ(MarkersOn({4, 4}), 1u);
  EXPECT_EQ(MarkersOn({3, 4}), 1u);
  EXPECT_EQ(MarkersOn({1, 4}), 0u);
  EXPECT_GE(MarkersOn({5, 6}), 1u);
  map->ReSetSelectItem();
  EXPECT_EQ(map->CountMarkers(), 0u);

  // The rainbow: the red cluster touching (5, 4) is marked whole, each item once.
  Place(TypeItem::red, 2, 4);
  map->SetSelectItemRainBow({5, 4});
  EXPECT_EQ(MarkersOn({4, 4}), 1u);
  EXPECT_EQ(MarkersOn({3, 4}), 1u);
  EXPECT_EQ(MarkersOn({2, 4}), 1u);
  EXPECT_EQ(MarkersOn({1, 4}), 1u);
  EXPECT_EQ(MarkersOn({5, 6}), 0u) << "stone is no colour";
}

TEST_F(MapPreviewTest, TheCrusherTargetIsTheNeighbourNearestTheBulletsEnd) {
  Place(TypeItem::red, 3, 3);
  Place(TypeItem::Ice2, 3, 5);  // cells (3, 5) and (3, 6)
  const std::vector<game::Item*> near{map->At(3, 3), map->At(3, 5)};
  EXPECT_EQ(map->GetDestroyItem(near, map->GetWorldPos(3, 3)), map->At(3, 3));
  // The far footprint cell of the ice is the nearest: the ice is chosen.
  EXPECT_EQ(map->GetDestroyItem(near, map->GetWorldPos(3, 6)), map->At(3, 5));
  EXPECT_EQ(map->GetDestroyItem({}, map->GetWorldPos(3, 6)), nullptr);
}

}  // namespace
