#include "engine/render/FrameCompare.h"

#include <SDL.h>

#include <cstring>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace eng::frame {
namespace {

// How far ahead the comparison looks for a piece that moved up or down the draw order.
constexpr int LOOK_AHEAD = 32;
// How far on pieces that match again show the ones before changed where they stand.
constexpr size_t IN_PLACE = 4;

}  // namespace

// Whether SDL's software renderer takes triangle `k` after the held triangle `prev` as one upright, evenly
// coloured rectangle (its corners `a` top-left and `b` bottom-right, as SDL picks them), step for step as its
// geometry path judges it.
bool SoftwareRectangle(const DrawVertex* vs, const uint32_t* prev, const uint32_t* k, uint32_t& a, uint32_t& b) {
  auto colour = [&](uint32_t n) {
    uint32_t word = 0;
    std::memcpy(&word, &vs[n].r, 4);
    return word;
  };
  int shared = 0;
  for (int j = 0; j < 3; ++j) shared += (prev[j] == k[0] || prev[j] == k[1] || prev[j] == k[2]) ? 1 : 0;
  bool quad = shared == 2;
  uint32_t A = 0, B = 0, C = 0, C2 = 0;
  if (quad) {
    const float x0 = vs[k[0]].x, y0 = vs[k[0]].y, x1 = vs[k[1]].x, y1 = vs[k[1]].y, x2 = vs[k[2]].x,
                y2 = vs[k[2]].y;
    if (x0 <= x1 && y0 <= y1)
      A = (x0 <= x2 && y0 <= y2) ? k[0] : k[2];
    else
      A = (x1 <= x2 && y1 <= y2) ? k[1] : k[2];
    if (x0 >= x1 && y0 >= y1)
      B = (x0 >= x2 && y0 >= y2) ? k[0] : k[2];
    else
      B = (x1 >= x2 && y1 >= y2) ? k[1] : k[2];
    C = (k[0] != A && k[0] != B) ? k[0] : (k[1] != A && k[1] != B) ? k[1] : k[2];
    C2 = (prev[0] != A && prev[0] != B) ? prev[0] : (prev[1] != A && prev[1] != B) ? prev[1] : prev[2];
    auto upright = [&](uint32_t c) {
      const float ax = vs[A].x, ay = vs[A].y, bx = vs[B].x, by = vs[B].y, cx = vs[c].x, cy = vs[c].y;
      return (ax == cx && by == cy) || (ay == cy && bx == cx);
    };
    quad = upright(C) && upright(C2);
  }
  if (quad) quad = colour(A) == colour(B) && colour(A) == colour(C) && colour(A) == colour(C2);
  a = A;
  b = B;
  return quad;
}

// What SDL's software renderer rasterises for the triangles of one piece, folded into a hash. It takes each pair
// of triangles that forms an upright, evenly coloured rectangle as a rectangle copy (or fill), its corners and
// size cut to whole pixels, and any other triangle with its corners and texels cut to whole pixels; nothing
// else of the vertices reaches a pixel. So two pieces that fold alike draw alike, however far their corners
// moved between pixels, and a picture drifting a fraction of a pixel a frame changes no tile until it crosses
// one. The rules follow the renderer's own, step for step: a pairing it would judge otherwise would fold what
// it draws differently.
Folded FoldForSoftware(const std::vector<DrawVertex>& vs, const uint32_t* ix, uint32_t count, const Texture* texture,
                       int viewWidth, int viewHeight) {
  const int texW = texture != nullptr ? texture->Width() : 0, texH = texture != nullptr ? texture->Height() : 0;
  Folded out;
  uint64_t& h = out.hash;
  h = 7;
  auto colour = [&](uint32_t k) {
    uint32_t word = 0;
    std::memcpy(&word, &vs[k].r, 4);
    return word;
  };
  auto triangle = [&](const uint32_t* k) {
    h = Mix(h, 11);
    for (int j = 0; j < 3; ++j) {
      const DrawVertex& p = vs[k[j]];
      h = Mix(h, static_cast<uint32_t>(static_cast<int>(p.x)));
      h = Mix(h, static_cast<uint32_t>(static_cast<int>(p.y)));
      if (texture != nullptr) {
        h = Mix(h, static_cast<uint32_t>(static_cast<int>(p.u * static_cast<float>(texW))));
        h = Mix(h, static_cast<uint32_t>(static_cast<int>(p.v * static_cast<float>(texH))));
      }
      h = Mix(h, colour(k[j]));
    }
  };
  uint32_t prev[3] = {0, 0, 0};
  bool held = false;  // a triangle waits in `prev` for its partner
  for (uint32_t i = 0; i + 3 <= count; i += 3) {
    const uint32_t* k = ix + i;
    if (!held) {
      std::copy(k, k + 3, prev);
      held = true;
      continue;
    }
    uint32_t A = 0, B = 0;
    const bool quad = SoftwareRectangle(vs.data(), prev, k, A, B);
    if (!quad) {
      triangle(prev);
      std::copy(k, k + 3, prev);
      continue;
    }
    held = false;
    SDL_Rect src{0, 0, 0, 0};
    if (texture != nullptr) {
      src.x = static_cast<int>(vs[A].u * static_cast<float>(texW));
      src.y = static_cast<int>(vs[A].v * static_cast<float>(texH));
      src.w = static_cast<int>(vs[B].u * static_cast<float>(texW) - static_cast<float>(src.x));
      src.h = static_cast<int>(vs[B].v * static_cast<float>(texH) - static_cast<float>(src.y));
    }
    const SDL_FRect dst{vs[A].x, vs[A].y, vs[B].x - vs[A].x, vs[B].y - vs[A].y};
    const uint32_t tint = colour(k[0]);
    if (texture != nullptr && src.w != 0 && src.h != 0) {
      const bool flipped = src.w < 0 || src.h < 0;
      if (src.w < 0) src.w = -src.w, src.x -= src.w;
      if (src.h < 0) src.h = -src.h, src.y -= src.h;
      const SDL_Rect bounds{0, 0, texW, texH};
      const SDL_FRect view{0, 0, static_cast<float>(viewWidth), static_cast<float>(viewHeight)};
      SDL_Rect cut;
      if (!SDL_IntersectRect(&src, &bounds, &cut) || !SDL_HasIntersectionF(&dst, &view)) {
        h = Mix(h, 13);  // drawn nowhere
        continue;
      }
      const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                        static_cast<int>(dst.h)};
      h = Mix(h, flipped ? 17 : 19);
      for (int v : {cut.x, cut.y, cut.w, cut.h, to.x, to.y, to.w, to.h}) h = Mix(h, static_cast<uint32_t>(v));
      h = Mix(h, tint);
      // A stretch reaching past the view is made whole in a picture of its own first, then copied one to one.
      const bool inside = to.x >= 0 && to.y >= 0 && to.x + to.w <= viewWidth && to.y + to.h <= viewHeight;
      out.stretched |= flipped || ((cut.w != to.w || cut.h != to.h) && inside);
    } else if (dst.w != 0.0f && dst.h != 0.0f) {
      h = Mix(h, 23);
      for (int v : {static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(static_cast<int>(dst.w), 1),
                    std::max(static_cast<int>(dst.h), 1)})
        h = Mix(h, static_cast<uint32_t>(v));
      h = Mix(h, tint);
    }
  }
  if (held) triangle(prev);
  return out;
}

uint64_t FoldExact(const std::vector<DrawVertex>& vs, const uint32_t* ix, uint32_t count) {
  static_assert(sizeof(DrawVertex) == 20, "DrawVertex is hashed as five 32-bit words");
  uint64_t h = 29;
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t words[5];
    std::memcpy(words, &vs[ix[k]], sizeof words);
    for (uint32_t w : words) h = Mix(h, w);
  }
  return h;
}

namespace {

template <typename F>
bool AnyTile(const TileGrid& g, const Box& b, F&& f) {
  if (b.Empty()) return false;
  for (int ty = b.y0 / TILE; ty <= (b.y1 - 1) / TILE; ++ty)
    for (int tx = b.x0 / TILE; tx <= (b.x1 - 1) / TILE; ++tx)
      if (f(g.marks[static_cast<size_t>(ty * g.cols + tx)])) return true;
  return false;
}

}  // namespace

bool TileGrid::Touches(const Box& b) const { return AnyTile(*this, b, [](uint8_t m) { return m != 0; }); }
bool TileGrid::Covers(const Box& b) const { return b.Empty() || !AnyTile(*this, b, [](uint8_t m) { return m == 0; }); }
void TileGrid::Mark(const Box& b) {
  if (b.Empty()) return;
  const int tx0 = b.x0 / TILE, span = (b.x1 - 1) / TILE + 1 - tx0;
  const int ty0 = b.y0 / TILE, ty1 = (b.y1 - 1) / TILE;
  for (int ty = ty0; ty <= ty1; ++ty) {
    uint8_t* row = marks.data() + static_cast<size_t>(ty * cols + tx0);
    if (counted) {
      // Marks are 0 or 1: the row's sum is the tiles already marked.
      int set = 0;
      for (int k = 0; k < span; ++k) set += row[k];
      atMost += span - set;
    }
    std::memset(row, 1, static_cast<size_t>(span));
  }
  if (!counted) atMost += span * (ty1 - ty0 + 1);
}

bool TileGrid::Over(int limit) {
  if (atMost <= limit || counted) return atMost > limit;
  // Boxes overlap: count the marks themselves (0 or 1 each) before calling it too many, and from then on count
  // each tile as it is marked, since the bound would keep passing the limit.
  int marked = 0;
  for (uint8_t m : marks) marked += m;
  atMost = marked;
  counted = true;
  return marked > limit;
}

namespace {

// Matches the last frame's pieces with this one's in draw order, noting in `oldKept` and `nowKept` which were
// matched; a piece left unmatched on either side changed.
void MatchPieces(const std::vector<Piece>& old, const std::vector<Piece>& now, std::vector<uint8_t>& oldKept,
                 std::vector<uint8_t>& nowKept) {
  oldKept.assign(old.size(), 0);
  nowKept.assign(now.size(), 0);
  size_t i = 0, j = 0;
  while (i < now.size() && j < old.size()) {
    if (now[i].hash == old[j].hash) {
      nowKept[i++] = 1;
      oldKept[j++] = 1;
      continue;
    }
    // Changed in place (a picture animating, a few parts of a figure) when pieces a little further on match
    // again: no need to look far ahead.
    bool inPlace = false;
    for (size_t d = 1; d <= IN_PLACE && i + d < now.size() && j + d < old.size() && !inPlace; ++d)
      inPlace = now[i + d].hash == old[j + d].hash;
    if (inPlace) {
      ++i, ++j;
      continue;
    }
    size_t skipOld = 0, skipNow = 0;
    for (size_t k = 1; k <= LOOK_AHEAD && j + k < old.size(); ++k)
      if (old[j + k].hash == now[i].hash) {
        skipOld = k;
        break;
      }
    for (size_t k = 1; k <= LOOK_AHEAD && i + k < now.size(); ++k)
      if (now[i + k].hash == old[j].hash) {
        skipNow = k;
        break;
      }
    if (skipOld != 0 && (skipNow == 0 || skipOld <= skipNow))
      j += skipOld;
    else if (skipNow != 0)
      i += skipNow;
    else
      ++i, ++j;
  }
}

// Marks the boxes of the pieces that changed, but for those wholly under the cover of a later piece that did
// not change: the pixels there are that piece's (and what lies over it) in both frames. False when more than
// `limit` tiles changed.
bool MarkUnmatched(const std::vector<Piece>& pieces, const std::vector<uint8_t>& kept, TileGrid& grid, int limit,
                   std::vector<uint32_t>& covers) {
  covers.clear();  // the unchanged covers drawn after the piece at hand
  for (size_t k = pieces.size(); k-- > 0;) {
    if (kept[k] != 0) {
      if (!pieces[k].cover.Empty()) covers.push_back(static_cast<uint32_t>(k));
      continue;
    }
    const Box& box = pieces[k].box;
    if (std::any_of(covers.begin(), covers.end(), [&](uint32_t c) { return box.Within(pieces[c].cover); }))
      continue;
    grid.Mark(box);
    if (grid.Over(limit)) return false;
  }
  return true;
}

// A stretched piece reaching into the changed tiles is drawn whole, so its tiles join them; that may reach
// further pieces.
void GrowOverStretched(const std::vector<Piece>& pieces, TileGrid& grid, int limit) {
  for (bool grew = true; grew && !grid.Over(limit);) {
    grew = false;
    for (const Piece& piece : pieces)
      if (piece.whole && grid.Touches(piece.box) && !grid.Covers(piece.box)) {
        grid.Mark(piece.box);
        grew = true;
      }
  }
}

}  // namespace

Redraw MarkFrameChanges(const std::vector<Piece>& old, const std::vector<Piece>& now, TileGrid& grid) {
  grid.marks.assign(static_cast<size_t>(grid.cols) * grid.rows, 0);
  grid.atMost = 0;
  grid.counted = false;
  const int limit = grid.Limit();
  // Scratch kept between frames (main thread only).
  static std::vector<uint8_t> oldKept, nowKept;
  static std::vector<uint32_t> covers;
  MatchPieces(old, now, oldKept, nowKept);
  if (!MarkUnmatched(old, oldKept, grid, limit, covers) || !MarkUnmatched(now, nowKept, grid, limit, covers))
    return Redraw::Whole;
  GrowOverStretched(now, grid, limit);
  if (grid.Over(limit)) return Redraw::Whole;
  return grid.atMost == 0 ? Redraw::Nothing : Redraw::Part;
}

// The marked tiles as few disjoint rectangles: runs along each row, joined with the run above of the same span.
// They come in the order of their first rows.
void Regions(const TileGrid& grid, int width, int height, std::vector<Box>& out, std::vector<uint32_t>& scratch) {
  out.clear();
  std::vector<uint32_t>& open = scratch;  // the rectangles reaching down to the row before
  open.clear();
  size_t openCount = 0;
  for (int ty = 0; ty < grid.rows; ++ty) {
    const size_t before = open.size();
    // Marks are 0 or 1: memchr finds the start and the end of each run, skipping a row's unmarked stretches
    // many tiles a step (most of a frame's tiles are unmarked).
    const uint8_t* row = grid.marks.data() + static_cast<size_t>(ty) * static_cast<size_t>(grid.cols);
    const uint8_t* rowEnd = row + grid.cols;
    for (const uint8_t* at = row; at < rowEnd;) {
      const auto* first = static_cast<const uint8_t*>(std::memchr(at, 1, static_cast<size_t>(rowEnd - at)));
      if (first == nullptr) break;
      const auto* stop = static_cast<const uint8_t*>(std::memchr(first, 0, static_cast<size_t>(rowEnd - first)));
      if (stop == nullptr) stop = rowEnd;
      const int tx = static_cast<int>(first - row), end = static_cast<int>(stop - row);
      const Box run{tx * TILE, ty * TILE, std::min(width, end * TILE), std::min(height, (ty + 1) * TILE)};
      uint32_t into = UINT32_MAX;
      for (size_t k = before - openCount; k < before; ++k) {
        Box& r = out[open[k]];
        if (r.x0 == run.x0 && r.x1 == run.x1 && r.y1 == run.y0) {
          r.y1 = run.y1;
          into = open[k];
          break;
        }
      }
      if (into == UINT32_MAX) {
        into = static_cast<uint32_t>(out.size());
        out.push_back(run);
      }
      open.push_back(into);
      at = stop;
    }
    openCount = open.size() - before;
  }
}

}  // namespace eng::frame
