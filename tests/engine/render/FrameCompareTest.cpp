#include "engine/render/FrameCompare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::frame::Box;
using eng::frame::MarkFrameChanges;
using eng::frame::Piece;
using eng::frame::Redraw;
using eng::frame::TILE;
using eng::frame::TileGrid;

// A view of 10 x 10 tiles: at most 50 tiles may change for a frame drawn in part.
constexpr int SIDE = 10 * TILE;

Piece At(uint64_t hash, Box box) {
  Piece p;
  p.hash = hash;
  p.box = box;
  return p;
}

// A box of w x h tiles whose top-left tile is (tx, ty).
Box Tiles(int tx, int ty, int w, int h) { return {tx * TILE, ty * TILE, (tx + w) * TILE, (ty + h) * TILE}; }

int Marked(const std::vector<uint8_t>& marks) {
  int n = 0;
  for (uint8_t m : marks) n += m;
  return n;
}

// Changed pieces whose boxes overlap mark each tile once: the frame is drawn in part while the tiles they mark
// stay within the limit, however often the boxes' own tiles add up past it.
TEST(FrameCompareTest, OverlappingChangesCountEachTileOnce) {
  struct Case {
    std::string name;
    std::vector<Box> changed;  // each piece changes its hash between the frames
    Redraw want;
    int marked;  // tiles marked, when drawn in part
  };
  const std::vector<Case> cases = {
      {"one box", {Tiles(0, 0, 6, 6)}, Redraw::Part, 36},
      {"the same 36 tiles five times (180 summed)", std::vector<Box>(5, Tiles(2, 2, 6, 6)), Redraw::Part, 36},
      {"shifted boxes: 49 tiles in all, 144 summed",
       {Tiles(0, 0, 6, 6), Tiles(1, 0, 6, 6), Tiles(0, 1, 6, 6), Tiles(1, 1, 6, 6)},
       Redraw::Part,
       49},
      {"51 tiles in all", {Tiles(0, 0, 10, 5), Tiles(0, 5, 1, 1), Tiles(0, 0, 4, 4)}, Redraw::Whole, 0},
      // Pieces are taken last first: once the tiles are counted, a box over tiles already marked adds none and
      // one more tile adds one.
      {"counted, then tiles already marked", {Tiles(1, 1, 3, 3), Tiles(0, 0, 7, 7), Tiles(0, 0, 7, 7)}, Redraw::Part,
       49},
      {"counted, then one more tile", {Tiles(9, 9, 1, 1), Tiles(0, 0, 7, 7), Tiles(0, 0, 7, 7)}, Redraw::Part, 50},
      {"counted, then two more tiles", {Tiles(9, 8, 1, 2), Tiles(0, 0, 7, 7), Tiles(0, 0, 7, 7)}, Redraw::Whole, 0},
  };
  for (const Case& c : cases) {
    std::vector<Piece> old, now;
    for (size_t k = 0; k < c.changed.size(); ++k) {
      old.push_back(At(100 + k, c.changed[k]));
      now.push_back(At(200 + k, c.changed[k]));
    }
    std::vector<uint8_t> marks;
    TileGrid grid(marks, SIDE, SIDE);
    EXPECT_EQ(MarkFrameChanges(old, now, grid), c.want) << c.name;
    if (c.want == Redraw::Part) {
      EXPECT_EQ(Marked(marks), c.marked) << c.name;
    }
  }
}

// Pieces that changed where they stand in the draw order mark their own tiles only; a piece that moved up the
// order is found again and marks nothing; a frame with nothing changed marks nothing.
TEST(FrameCompareTest, MatchesPiecesInDrawOrder) {
  const std::vector<Box> boxes = {Tiles(0, 0, 1, 1), Tiles(2, 0, 1, 1), Tiles(4, 0, 1, 1), Tiles(6, 0, 1, 1),
                                  Tiles(8, 0, 1, 1), Tiles(0, 2, 1, 1), Tiles(2, 2, 1, 1), Tiles(4, 2, 1, 1)};
  std::vector<Piece> old;
  for (size_t k = 0; k < boxes.size(); ++k) old.push_back(At(10 + k, boxes[k]));

  struct Case {
    std::string name;
    std::vector<Piece> now;
    Redraw want;
    std::vector<int> markedTiles;  // tile indices (row by row) marked
  };
  std::vector<Piece> same = old;
  std::vector<Piece> oneChanged = old;
  oneChanged[3].hash = 99;
  std::vector<Piece> runChanged = old;
  for (int k : {1, 2, 3}) runChanged[k].hash = 90 + k;
  std::vector<Piece> lastChanged = old;
  lastChanged.back().hash = 77;
  // Piece 2 drawn last now: its pixels are drawn over pieces 3 to 7 (none of which overlaps it).
  std::vector<Piece> moved = old;
  moved.erase(moved.begin() + 2);
  moved.push_back(old[2]);
  const std::vector<Case> cases = {
      {"nothing changed", same, Redraw::Nothing, {}},
      {"one changed in place", oneChanged, Redraw::Part, {6}},
      {"three in a row changed in place", runChanged, Redraw::Part, {2, 4, 6}},
      {"the last changed", lastChanged, Redraw::Part, {24}},
      {"one moved up the order", moved, Redraw::Part, {4}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> marks;
    TileGrid grid(marks, SIDE, SIDE);
    EXPECT_EQ(MarkFrameChanges(old, c.now, grid), c.want) << c.name;
    std::vector<int> marked;
    for (size_t k = 0; k < marks.size(); ++k)
      if (marks[k] != 0) marked.push_back(static_cast<int>(k));
    EXPECT_EQ(marked, c.markedTiles) << c.name;
  }
}

// The regions are disjoint, cover the marked tiles and no other, and come in the order of their first rows (the
// batch stops looking for a piece's region at the first one starting below it).
TEST(FrameCompareTest, RegionsCoverTheMarksInRowOrder) {
  std::vector<uint8_t> marks;
  TileGrid grid(marks, SIDE, SIDE);
  marks.assign(100, 0);
  // An L, a block spanning rows the L spans, a lone tile and a row-long strip.
  for (Box b : {Tiles(1, 1, 1, 5), Tiles(1, 5, 4, 1), Tiles(6, 2, 3, 3), Tiles(9, 0, 1, 1), Tiles(0, 8, 10, 1)})
    grid.Mark(b);
  std::vector<Box> regions;
  std::vector<uint32_t> scratch;
  eng::frame::Regions(grid, SIDE, SIDE, regions, scratch);
  std::vector<int> covered(100, 0);
  for (size_t k = 0; k < regions.size(); ++k) {
    if (k > 0) {
      EXPECT_LE(regions[k - 1].y0, regions[k].y0) << k;
    }
    for (int ty = regions[k].y0 / TILE; ty < regions[k].y1 / TILE; ++ty)
      for (int tx = regions[k].x0 / TILE; tx < regions[k].x1 / TILE; ++tx) ++covered[static_cast<size_t>(ty * 10 + tx)];
  }
  for (size_t t = 0; t < 100; ++t) EXPECT_EQ(covered[t], marks[t]) << "tile " << t;
}

}  // namespace
