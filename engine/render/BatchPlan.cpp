#include "engine/render/BatchPlan.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/MathUtil.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace eng::detail {
namespace {

using frame::Box;
using frame::Mix;
using frame::Piece;

// Textures narrower than this are shapes (a white texel, a small disc), not pictures worth a stretched copy.
constexpr int MIN_COPIED_SIDE = 16;
// The screen-space rectangle of a single-quad item (corners top-left, top-right, bottom-right, bottom-left).
struct QuadRect {
  const DrawVertex* topLeft;
  const DrawVertex* bottomRight;
};

std::optional<QuadRect> SingleQuad(const DrawItem& item, const std::vector<DrawVertex>& vertices,
                                   const std::vector<uint32_t>& indices) {
  if (item.indexCount != 6 || !item.plain || item.clip >= 0) return std::nullopt;
  const uint32_t base = indices[item.firstIndex];
  return QuadRect{&vertices[base], &vertices[base + 2]};
}

// An opaque picture over the whole view: nothing drawn before it would show.
bool CoversView(const DrawItem& item, const std::vector<DrawVertex>& vertices, const std::vector<uint32_t>& indices,
                Vec2 screen) {
  if (item.texture == nullptr || !item.texture->IsOpaque() || item.translucent) return false;
  const std::optional<QuadRect> q = SingleQuad(item, vertices, indices);
  return q && q->topLeft->x <= 0.5f && q->topLeft->y <= 0.5f && q->bottomRight->x >= screen.x - 0.5f &&
         q->bottomRight->y >= screen.y - 0.5f;
}

// A large, opaque, untinted, unturned picture drawn stretched: worth drawing from a copy stretched once.
bool WorthStretchingOnce(const DrawItem& item, const QuadRect& q, Vec2 screen) {
  if (item.texture == nullptr || !item.texture->IsOpaque() || item.translucent || !item.scaled) return false;
  const float w = q.bottomRight->x - q.topLeft->x, h = q.bottomRight->y - q.topLeft->y;
  return q.topLeft->u < q.bottomRight->u && q.topLeft->v < q.bottomRight->v && w * h * 4 >= screen.x * screen.y;
}

// Builds the frame's plan: the same steps the batcher has always issued, in order, each split into pieces.
class Planner {
 public:
  Planner(BatchPlan& plan, const DrawList& list, Vec2 screen, bool software)
      : p_(plan), list_(list), screen_(screen), software_(software),
        view_{0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)} {}

  void Run(const std::vector<uint32_t>& order, std::optional<Color> clear);

 private:
  void Close();
  void AddIndices(const DrawItem& item, uint32_t from, uint32_t count);
  bool AddStretched(const DrawItem& item, const QuadRect& q);
  Box BoxOf(uint32_t first, uint32_t count) const;
  Box CoverOf(const DrawItem& item, uint32_t first) const;

  BatchPlan& p_;
  const DrawList& list_;
  Vec2 screen_;
  bool software_;
  Box view_;
  bool open_ = false;
  Texture* openTexture_ = nullptr;
  int openClip_ = -1;
};

void Planner::Run(const std::vector<uint32_t>& order, std::optional<Color> clear) {
  const std::vector<DrawItem>& items = list_.Items();
  const std::vector<DrawVertex>& vertices = list_.Vertices();
  const std::vector<uint32_t>& indices = list_.Indices();
  if (clear) {
    auto first = std::find_if(order.begin(), order.end(), [&](uint32_t i) { return items[i].indexCount > 0; });
    if (first == order.end() || !CoversView(items[*first], vertices, indices, screen_)) {
      auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
      BatchStep step;
      step.kind = BatchStep::Kind::Clear;
      step.colour = {channel(clear->r), channel(clear->g), channel(clear->b), channel(clear->a)};
      step.firstPiece = static_cast<uint32_t>(p_.pieces.size());
      step.pieceCount = 1;
      uint32_t packed = 0;
      std::memcpy(&packed, &step.colour, 4);
      p_.pieces.push_back({Mix(1, packed), view_, 0, 0, false, {}});
      p_.steps.push_back(step);
      p_.cleared = true;
    }
    p_.based = true;
  }
  // The software renderer stretches every scaled quad it copies; a quad shown at a steady size is drawn from a
  // copy stretched once instead. A GL renderer samples as cheaply stretched as not, and batches: only a large
  // background is worth a copy there.
  for (uint32_t i : order) {
    const DrawItem& item = items[i];
    if (item.indexCount == 0) continue;
    // On the software renderer a faded picture is stretched in a picture of its own first and then blended
    // one to one anyway: the copy spares the stretch, and the fade is the copy's tint.
    const bool candidate = item.texture != nullptr && item.texture->Native() != nullptr && item.plain &&
                           item.scaled && (!item.translucent || software_) && item.clip < 0;
    if (!candidate) {
      AddIndices(item, 0, item.indexCount);
      continue;
    }
    for (uint32_t k = 0; k + 6 <= item.indexCount; k += 6) {
      const uint32_t base = indices[item.firstIndex + k];
      const QuadRect q{&vertices[base], &vertices[base + 2]};
      // Solid shapes (a texel or a few stretched) cost the software renderer little, and batch.
      const bool picture = item.texture->Width() >= MIN_COPIED_SIDE && item.texture->Height() >= MIN_COPIED_SIDE;
      const DrawVertex* corner = &vertices[base];
      // A quad of the item shown one to one needs no stretching.
      const float tw = static_cast<float>(item.texture->Width()), th = static_cast<float>(item.texture->Height());
      const bool stretched =
          std::abs((q.bottomRight->x - q.topLeft->x) - (q.bottomRight->u - q.topLeft->u) * tw) > 0.01f ||
          std::abs((q.bottomRight->y - q.topLeft->y) - (q.bottomRight->v - q.topLeft->v) * th) > 0.01f;
      const bool even = std::all_of(corner + 1, corner + 4, [&](const DrawVertex& v) { return v.a == corner->a; });
      const bool worth = WorthStretchingOnce(item, q, screen_) ||
                         (software_ && picture && even && stretched && q.topLeft->u < q.bottomRight->u &&
                          q.topLeft->v < q.bottomRight->v);
      if (worth) {
        Close();
        if (AddStretched(item, q)) continue;
      }
      AddIndices(item, k, 6);
    }
  }
  Close();
  for (const BatchStep& step : p_.steps) {
    if (step.kind != BatchStep::Kind::Geometry || step.texture == nullptr) continue;
    auto found = std::find_if(p_.finalModes.begin(), p_.finalModes.end(),
                              [&](const BatchPlan::Modes& m) { return m.texture == step.texture; });
    if (found == p_.finalModes.end()) found = p_.finalModes.insert(p_.finalModes.end(), {step.texture, false, false});
    found->blend = step.blend;
    found->linear = step.linear;
  }
  // A piece's pixels follow its texture's filter as the frame leaves it, not the one its own step asked for.
  for (const BatchStep& step : p_.steps) {
    if (step.kind != BatchStep::Kind::Geometry || step.texture == nullptr) continue;
    const auto found = std::find_if(p_.finalModes.begin(), p_.finalModes.end(),
                                    [&](const BatchPlan::Modes& m) { return m.texture == step.texture; });
    for (uint32_t k = step.firstPiece; k < step.firstPiece + step.pieceCount; ++k)
      p_.pieces[k].hash = Mix(p_.pieces[k].hash, found->linear ? 5 : 6);
  }
}

Box Planner::BoxOf(uint32_t first, uint32_t count) const {
  const std::vector<DrawVertex>& vertices = list_.Vertices();
  const std::vector<uint32_t>& indices = list_.Indices();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (uint32_t k = first; k < first + count; ++k) {
    const DrawVertex& v = vertices[indices[k]];
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  // A pixel of margin: SDL rounds a rectangle's edges its own way.
  auto low = [](float v) { return static_cast<int>(std::max(-1e6f, std::floor(v))) - 1; };
  auto high = [](float v) { return static_cast<int>(std::min(1e6f, std::ceil(v))) + 1; };
  return Box{low(minX), low(minY), high(maxX), high(maxY)}.Cut(view_);
}

// Smaller quads hide little; most of them are round (bubbles, icons) anyway.
constexpr int COVER_MIN_SIDE = 48;

// The pixels an upright quad over [x0, x1) x [y0, y1) (pixels) of full alpha sets whatever lay under them,
// within `view`: those a pixel inside its edges where every texel it samples from [u0, u1) x [t0, t1) of
// `texture` (texels; null: a solid colour) is opaque, with a texel more around for the filter. A picture is
// opaque inside an inset of its texels (a panel inside its round corners) or not at all, as far as this looks.
Box CoverInside(float x0, float y0, float x1, float y1, const Texture* texture, float u0, float t0, float u1,
                float t1, const Box& view) {
  if (x1 - x0 < COVER_MIN_SIDE || y1 - y0 < COVER_MIN_SIDE) return {};
  float insetX = 0, insetY = 0;  // pixels
  if (texture != nullptr) {
    if (u1 - u0 < 1 || t1 - t0 < 1) return {};
    const int inset = texture->OpaqueInset(static_cast<int>(std::floor(u0)), static_cast<int>(std::floor(t0)),
                                           static_cast<int>(std::ceil(u1)), static_cast<int>(std::ceil(t1)));
    if (inset < 0) return {};
    // The opaque texels end `inset` in; a pixel whose filter reaches a texel further out is not covered.
    insetX = static_cast<float>(inset + 1) * (x1 - x0) / (u1 - u0);
    insetY = static_cast<float>(inset + 1) * (y1 - y0) / (t1 - t0);
  }
  const Box inner{static_cast<int>(std::ceil(x0 + insetX)) + 1, static_cast<int>(std::ceil(y0 + insetY)) + 1,
                  static_cast<int>(std::floor(x1 - insetX)) - 1, static_cast<int>(std::floor(y1 - insetY)) - 1};
  return inner.Empty() ? Box{} : inner.Cut(view);
}

// CoverInside for a copy: texels [sx, sx + sw) x [sy, sy + sh) of `texture` one to one with a rectangle of
// whole pixels at (x0, y0), w x h. The same pixels in whole numbers, without the float rounding every copy of
// every frame would pay for.
Box CopyCover(int x0, int y0, int w, int h, const Texture& texture, int sx, int sy, int sw, int sh, const Box& view) {
  if (w < COVER_MIN_SIDE || h < COVER_MIN_SIDE || sw < 1 || sh < 1) return {};
  const int inset = texture.OpaqueInset(sx, sy, sx + sw, sy + sh);
  if (inset < 0) return {};
  // The pixels a filter reaching inset + 1 texels in touches, rounded up (CoverInside's ceil).
  const auto across = [&](int side, int texels) {
    return static_cast<int>((static_cast<int64_t>(inset + 1) * side + texels - 1) / texels);
  };
  const int ix = across(w, sw), iy = across(h, sh);
  const Box inner{x0 + ix + 1, y0 + iy + 1, x0 + w - ix - 1, y0 + h - iy - 1};
  return inner.Empty() ? Box{} : inner.Cut(view);
}

// The cover of a quad (the six indices from `first`), when it is upright and of full alpha. A quad drawn in
// part keeps its cover: the region's clip cuts what it draws, not what it hides.
Box Planner::CoverOf(const DrawItem& item, uint32_t first) const {
  const DrawVertex* v = &list_.Vertices()[list_.Indices()[first]];
  if (!(v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x)) return {};
  if (std::any_of(v, v + 4, [](const DrawVertex& c) { return c.a != 255; })) return {};
  const float tw = item.texture != nullptr ? static_cast<float>(item.texture->Width()) : 0;
  const float th = item.texture != nullptr ? static_cast<float>(item.texture->Height()) : 0;
  return CoverInside(std::min(v[0].x, v[1].x), std::min(v[0].y, v[3].y), std::max(v[0].x, v[1].x),
                     std::max(v[0].y, v[3].y), item.texture, std::min(v[0].u, v[2].u) * tw,
                     std::min(v[0].v, v[2].v) * th, std::max(v[0].u, v[2].u) * tw, std::max(v[0].v, v[2].v) * th,
                     view_);
}

void Planner::AddIndices(const DrawItem& item, uint32_t from, uint32_t count) {
  if (!open_ || item.texture != openTexture_ || item.clip != openClip_) {
    Close();
    BatchStep step;
    step.kind = BatchStep::Kind::Geometry;
    step.texture = item.texture;
    if (item.clip >= 0) {
      const Rect& c = list_.Clips()[static_cast<size_t>(item.clip)];
      step.hasClip = true;
      step.rect = {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                   static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
    }
    step.firstPiece = static_cast<uint32_t>(p_.pieces.size());
    p_.steps.push_back(step);
    open_ = true;
    openTexture_ = item.texture;
    openClip_ = item.clip;
  }
  BatchStep& step = p_.steps.back();
  step.blend |= item.texture == nullptr || !item.texture->IsOpaque() || item.translucent;
  step.linear |= item.scaled;
  const std::vector<DrawVertex>& vertices = list_.Vertices();
  const std::vector<uint32_t>& indices = list_.Indices();
  // Quads as the list emits them (top-left first, split along 0-2) are pieces of their own; anything else (a
  // fan) is one piece.
  auto isQuad = [&](uint32_t k) {
    const uint32_t* ix = indices.data() + k;
    return ix[1] == ix[0] + 1 && ix[2] == ix[0] + 2 && ix[3] == ix[0] && ix[4] == ix[0] + 2 && ix[5] == ix[0] + 3;
  };
  const uint32_t first = item.firstIndex + from;
  const bool quads = count % 6 == 0;
  auto add = [&](uint32_t start, uint32_t n) {
    uint64_t h = Mix(2, n);
    bool whole = false;
    if (software_) {
      const frame::Folded folded =
          frame::FoldForSoftware(vertices, indices.data() + start, n, item.texture, view_.x1, view_.y1);
      h = Mix(h, folded.hash);
      whole = folded.stretched;
    } else {
      h = Mix(h, frame::FoldExact(vertices, indices.data() + start, n));
    }
    p_.pieces.push_back({h, BoxOf(start, n), start, n, whole, n == 6 ? CoverOf(item, start) : Box{}});
    ++step.pieceCount;
  };
  if (quads) {
    uint32_t k = first;
    for (; k < first + count && isQuad(k); k += 6) add(k, 6);
    if (k < first + count) add(k, first + count - k);
  } else {
    add(first, count);
  }
}

bool Planner::AddStretched(const DrawItem& item, const QuadRect& q) {
  Texture& t = *item.texture;
  const float tw = static_cast<float>(t.Width()), th = static_cast<float>(t.Height());
  // The size from the quad's own extent, so that one picture at one scale is one size wherever it stands.
  const int x0 = RoundToInt(q.topLeft->x), y0 = RoundToInt(q.topLeft->y);
  const int w = RoundToInt(q.bottomRight->x - q.topLeft->x);
  const int h = RoundToInt(q.bottomRight->y - q.topLeft->y);
  const int sx = RoundToInt(q.topLeft->u * tw), sy = RoundToInt(q.topLeft->v * th);
  const int sw = RoundToInt(q.bottomRight->u * tw) - sx;
  const int sh = RoundToInt(q.bottomRight->v * th) - sy;
  if (sw <= 0 || sh <= 0) return false;
  SDL_Texture* copy = t.StretchedCopy(sx, sy, sw, sh, w, h);
  if (copy == nullptr) return false;
  BatchStep step;
  step.kind = BatchStep::Kind::Copy;
  step.copy = copy;
  step.rect = {x0, y0, w, h};
  step.colour = {255, 255, 255, q.topLeft->a};
  step.blend = !t.IsOpaque() || q.topLeft->a < 255;
  step.firstPiece = static_cast<uint32_t>(p_.pieces.size());
  step.pieceCount = 1;
  uint64_t hash = Mix(3, t.ContentId());
  for (int v : {sx, sy, sw, sh, x0, y0, w, h, int{q.topLeft->a}}) hash = Mix(hash, static_cast<uint32_t>(v));
  const Box cover = q.topLeft->a == 255 ? CopyCover(x0, y0, w, h, t, sx, sy, sw, sh, view_) : Box{};
  p_.pieces.push_back({hash, Box::Of(step.rect).Cut(view_), 0, 0, false, cover});
  p_.steps.push_back(step);
  ++p_.stretchedCopies;
  return true;
}

// Folds what the whole step decides (texture and its contents, clip, blending, filtering) into its pieces.
void Planner::Close() {
  if (!open_) return;
  open_ = false;
  BatchStep& step = p_.steps.back();
  uint64_t h = Mix(4, step.texture != nullptr ? step.texture->ContentId() : 0);
  h = Mix(h, (step.blend ? 1u : 0u) | (step.linear ? 2u : 0u) | (step.hasClip ? 4u : 0u));
  if (step.hasClip)
    for (int v : {step.rect.x, step.rect.y, step.rect.w, step.rect.h}) h = Mix(h, static_cast<uint32_t>(v));
  const Box clip = Box::Of(step.rect);
  for (uint32_t k = step.firstPiece; k < step.firstPiece + step.pieceCount; ++k) {
    Piece& piece = p_.pieces[k];
    piece.hash = Mix(piece.hash, h);
    if (step.hasClip) piece.box = piece.box.Cut(clip), piece.cover = piece.cover.Cut(clip);
  }
}

// The alpha of a piece that is one upright solid rectangle, evenly translucent or opaque, over the whole view.
std::optional<uint8_t> FullViewAlpha(const BatchPlan& p, const Piece& piece) {
  if (piece.indexCount != 6) return std::nullopt;
  const std::vector<DrawVertex>& vertices = *p.vertices;
  const std::vector<uint32_t>& indices = *p.indices;
  const uint8_t alpha = vertices[indices[piece.firstIndex]].a;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (uint32_t n = piece.firstIndex; n < piece.firstIndex + 6; ++n) {
    const DrawVertex& v = vertices[indices[n]];
    if (v.a != alpha) return std::nullopt;
    minX = std::min(minX, v.x), minY = std::min(minY, v.y), maxX = std::max(maxX, v.x), maxY = std::max(maxY, v.y);
  }
  const bool covers =
      minX <= 0 && minY <= 0 && maxX >= static_cast<float>(p.width) && maxY >= static_cast<float>(p.height);
  return covers ? std::optional<uint8_t>(alpha) : std::nullopt;
}

// The alpha of the first full-view solid rectangle of an unclipped untextured step, if it has one.
std::optional<uint8_t> SolidOverView(const BatchPlan& p, const BatchStep& step) {
  if (step.kind != BatchStep::Kind::Geometry || step.texture != nullptr || step.hasClip) return std::nullopt;
  for (uint32_t k = step.firstPiece; k < step.firstPiece + step.pieceCount; ++k)
    if (const std::optional<uint8_t> alpha = FullViewAlpha(p, p.pieces[k])) return alpha;
  return std::nullopt;
}

// Whether the step sets every pixel of the view whatever lay there: an unblended copy over the whole view, or an
// unclipped solid rectangle of full alpha over it (blending at full alpha keeps nothing of what was under).
bool CoversView(const BatchPlan& p, const BatchStep& step) {
  if (step.kind == BatchStep::Kind::Copy)
    return !step.blend && step.colour.a == 255 && step.rect.x <= 0 && step.rect.y <= 0 &&
           step.rect.x + step.rect.w >= p.width && step.rect.y + step.rect.h >= p.height;
  const std::optional<uint8_t> alpha = SolidOverView(p, step);
  return alpha && *alpha == 255;
}

}  // namespace

void PlanFrame(BatchPlan& plan, const DrawList& list, const std::vector<uint32_t>& order, Vec2 screen,
               bool software, std::optional<Color> clear) {
  Planner(plan, list, screen, software).Run(order, clear);
}

void DropHidden(BatchPlan& p) {
  size_t cover = 0;
  for (size_t k = p.steps.size(); k-- > 1;)
    if (CoversView(p, p.steps[k])) {
      cover = k;
      break;
    }
  if (cover == 0) return;
  const uint32_t firstPiece = p.steps[cover].firstPiece;
  p.steps.erase(p.steps.begin(), p.steps.begin() + static_cast<std::ptrdiff_t>(cover));
  p.pieces.erase(p.pieces.begin(), p.pieces.begin() + firstPiece);
  for (BatchStep& step : p.steps) step.firstPiece -= firstPiece;
  p.hidden = true;
}

std::size_t VeilStep(const BatchPlan& p) {
  for (size_t k = 1; k < p.steps.size(); ++k)
    if (const std::optional<uint8_t> alpha = SolidOverView(p, p.steps[k]); alpha && *alpha > 0 && *alpha < 255)
      return k;
  return 0;
}

void SubPlan(const BatchPlan& from, size_t first, size_t end, BatchPlan& into) {
  const uint32_t firstPiece = from.steps[first].firstPiece;
  const uint32_t endPiece = end < from.steps.size() ? from.steps[end].firstPiece
                                                    : static_cast<uint32_t>(from.pieces.size());
  into.steps.assign(from.steps.begin() + static_cast<std::ptrdiff_t>(first),
                    from.steps.begin() + static_cast<std::ptrdiff_t>(end));
  for (BatchStep& step : into.steps) step.firstPiece -= firstPiece;
  into.pieces.assign(from.pieces.begin() + firstPiece, from.pieces.begin() + endPiece);
  into.vertices = from.vertices;
  into.indices = from.indices;
  into.clips = from.clips;
  into.device = from.device;
  into.width = from.width;
  into.height = from.height;
  into.finalModes = from.finalModes;
  into.based = true;
}

}  // namespace eng::detail
