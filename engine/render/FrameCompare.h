#pragma once
// The comparison of a frame with the last one, for SpriteBatch. A frame is planned as pieces (a quad, a fan, a
// stretched copy, the clear), each with a hash of what decides its pixels and the box of pixels it may touch.
// The pieces are matched with the last frame's in draw order; every piece left unmatched on either side marks
// its box on a grid of tiles. No tile marked: the picture the target keeps is this frame's, and nothing is drawn
// or presented. A few tiles marked: only they are drawn again. Many: the frame is drawn whole.
//
// What a piece's hash holds follows what the renderer rasterises: on the software renderer its vertices as SDL's
// software renderer cuts them to whole pixels (FoldForSoftware), so a drift of a fraction of a pixel changes
// nothing; on a GL renderer, which places and samples between pixels, every bit of every vertex (the GL frame's
// list is snapped to whole pixels first, DrawList::Snap::All, so those bits too stay put between pixels). A
// piece changed under the cover of a later unchanged one (an opaque panel) marks nothing.
// Engine-internal. Main thread only.
#include <SDL_rect.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

class Texture;
struct DrawVertex;

namespace frame {

// The grid the changed regions are gathered on, in pixels.
inline constexpr int TILE = 16;
// A frame whose changed tiles cover more than this share of the view is drawn whole: the regions' clipping
// would cost more than it spares.
inline constexpr double WHOLE_SHARE = 0.5;

inline uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

// Pixels x0..x1, y0..y1 (exclusive), top-left origin.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  // Without a branch a side: boxes are tested by the thousand a frame, and which side fails is unpredictable.
  bool Overlaps(const Box& o) const { return (x0 < o.x1) & (o.x0 < x1) & (y0 < o.y1) & (o.y0 < y1); }
  Box Cut(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
  SDL_Rect Sdl() const { return {x0, y0, x1 - x0, y1 - y0}; }
  static Box Of(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }
  // Every pixel of this box is in `outer` (an empty box is in any).
  bool Within(const Box& outer) const {
    return Empty() || (x0 >= outer.x0 && y0 >= outer.y0 && x1 <= outer.x1 && y1 <= outer.y1);
  }
};

// One thing drawn: a quad, a fan, a copy or the clear, with what decides its pixels folded into `hash`.
struct Piece {
  uint64_t hash = 0;
  Box box;  // the pixels it may touch, within the view
  uint32_t firstIndex = 0, indexCount = 0;  // into the list's indices (Geometry)
  // A stretched picture (or one between pixels): SDL's software renderer stretches it differently under a clip,
  // so it is drawn whole or not at all.
  bool whole = false;
  // The pixels it sets whatever lay under them (an upright quad, opaque in every texel it samples there and
  // in its colour), within the view; empty for most pieces.
  Box cover;
};

// Whether SDL's software renderer takes triangle `k` (three indices into `vs`) after the triangle it holds,
// `prev`, as one upright, evenly coloured rectangle copy or fill instead of two filled triangles; `a` and `b` are
// then the rectangle's corners as it picks them (top-left, bottom-right).
bool SoftwareRectangle(const DrawVertex* vs, const uint32_t* prev, const uint32_t* k, uint32_t& a, uint32_t& b);
// What the software renderer rasterises of a piece's triangles, folded into a hash (see FrameCompare.cpp).
struct Folded {
  uint64_t hash = 0;
  // A rectangle copy stretched in place: SDL starts a stretch under a clip from another texel, so the piece is
  // drawn whole or not at all. Triangles and one-to-one copies come out the same under any clip.
  bool stretched = false;
};
Folded FoldForSoftware(const std::vector<DrawVertex>& vs, const uint32_t* ix, uint32_t count, const Texture* texture,
                       int viewWidth, int viewHeight);
// Every bit of the vertices `ix[0..count)` (a GL renderer's pixels follow every one).
uint64_t FoldExact(const std::vector<DrawVertex>& vs, const uint32_t* ix, uint32_t count);

// Marks the tiles under a box, over `marks` (cols x rows, row by row).
struct TileGrid {
  std::vector<uint8_t>& marks;
  int cols, rows;
  // The tiles marked, at most: each box adds all its tiles, so tiles under two boxes count twice until Over
  // counts them (`counted`: from then on, exactly). 0 exactly when nothing is marked.
  int atMost = 0;
  bool counted = false;

  TileGrid(std::vector<uint8_t>& m, int width, int height)
      : marks(m), cols((width + TILE - 1) / TILE), rows((height + TILE - 1) / TILE) {}
  // The most tiles a frame drawn in part may mark.
  int Limit() const { return static_cast<int>(WHOLE_SHARE * static_cast<double>(cols * rows)); }
  bool Touches(const Box& b) const;
  bool Covers(const Box& b) const;
  void Mark(const Box& b);
  // More than `limit` tiles are marked.
  bool Over(int limit);
};

// What a frame must draw against the last one's pieces.
enum class Redraw { Nothing, Part, Whole };
// Marks on `grid` what changed from `old` to `now`, with the stretched pieces reaching into it (they are drawn
// whole, so their tiles join the marked ones). Whole when more than the grid's limit changed. A piece that
// changed wholly under the cover of a piece drawn after it that did not change (a cloud drifting behind an
// opaque panel) changes no pixel, and marks nothing.
Redraw MarkFrameChanges(const std::vector<Piece>& old, const std::vector<Piece>& now, TileGrid& grid);

// The marked tiles as few disjoint rectangles: runs along each row, joined with the run above of the same span,
// in the order of their first rows.
void Regions(const TileGrid& grid, int width, int height, std::vector<Box>& out, std::vector<uint32_t>& scratch);

}  // namespace frame
}  // namespace eng
