#include "engine/render/SpriteBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numeric>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameCompare.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RendererLink.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

static_assert(sizeof(SDL_Color) == 4 && offsetof(DrawVertex, r) + 4 == offsetof(DrawVertex, u),
              "DrawVertex colour must be four bytes that SDL reads as SDL_Color");

using frame::Box;
using frame::Mix;
using frame::Piece;
using frame::TileGrid;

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

struct Step {
  enum class Kind : uint8_t { Clear, Geometry, Copy };
  Kind kind = Kind::Geometry;
  bool hasClip = false, blend = false, linear = false;
  Texture* texture = nullptr;   // Geometry: null draws solid colour
  SDL_Texture* copy = nullptr;  // Copy: the stretched copy
  SDL_Rect rect{};              // Copy: where it goes; Geometry: the clip, when hasClip
  SDL_Color colour{};           // Clear: the colour; Copy: the copy's tint
  uint32_t firstPiece = 0, pieceCount = 0;
};

}  // namespace

struct detail::BatchPlan {
  std::vector<Step> steps;
  std::vector<Piece> pieces;
  const std::vector<DrawVertex>* vertices = nullptr;
  const std::vector<uint32_t>* indices = nullptr;
  const std::vector<Rect>* clips = nullptr;
  const RenderDevice* device = nullptr;
  uint64_t epoch = 0;
  int width = 0, height = 0;
  // Something opaque lies under everything (the clear or a covering picture), so any region's pixels follow
  // from the plan alone.
  bool based = false;
  bool cleared = false;
  int stretchedCopies = 0;
  // Steps under a step that covers the view were left out of the plan (see DropHidden).
  bool hidden = false;

  // Scratch of the comparison and the regions.
  std::vector<uint8_t> tiles;
  std::vector<uint32_t> touched;  // per piece: 1 + the first region it reaches into, 0 for none
  // For each region, the pieces whose cover reaches into it, in draw order: only they can hide a piece there.
  std::vector<std::vector<uint32_t>> regionCovers;
  std::vector<Box> regions;
  std::vector<uint32_t> batch;
  // Each texture's blending and filtering as the frame's last step using it leaves them: SDL's software renderer
  // reads a texture's filter when its queue runs at the present, so every draw of the texture in the frame gets
  // that one.
  struct Modes {
    Texture* texture;
    bool blend, linear;
  };
  std::vector<Modes> finalModes;
};

// The picture under a translucent veil over the whole view, with the pieces it shows. The texture belongs to the
// renderer of `link`: freed with it when that renderer is gone first.
struct detail::UnderVeil {
  std::shared_ptr<RendererLink> link;
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool valid = false;  // holds `plan`'s picture
  BatchPlan plan;      // what it shows (its pieces; the rest is scratch)
  BatchPlan over;      // scratch: the veil and what lies over it
  void Release() {
    if (texture != nullptr && link && link->renderer != nullptr) SDL_DestroyTexture(texture);
    texture = nullptr;
    link.reset();
    valid = false;
  }
  ~UnderVeil() { Release(); }
};

SpriteBatch::SpriteBatch()
    : plan_(std::make_unique<detail::BatchPlan>()), last_(std::make_unique<detail::BatchPlan>()),
      under_(std::make_unique<detail::UnderVeil>()) {}
SpriteBatch::~SpriteBatch() = default;

namespace {

// Builds the frame's plan: the same steps the batcher has always issued, in order, each split into pieces.
class Planner {
 public:
  Planner(detail::BatchPlan& plan, const DrawList& list, Vec2 screen, bool software)
      : p_(plan), list_(list), screen_(screen), software_(software),
        view_{0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)} {}

  void Run(const std::vector<uint32_t>& order, std::optional<Color> clear);

 private:
  void Close();
  void AddIndices(const DrawItem& item, uint32_t from, uint32_t count);
  bool AddStretched(const DrawItem& item, const QuadRect& q);
  Box BoxOf(uint32_t first, uint32_t count) const;
  Box CoverOf(const DrawItem& item, uint32_t first) const;

  detail::BatchPlan& p_;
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
      Step step;
      step.kind = Step::Kind::Clear;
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
  for (const Step& step : p_.steps) {
    if (step.kind != Step::Kind::Geometry || step.texture == nullptr) continue;
    auto found = std::find_if(p_.finalModes.begin(), p_.finalModes.end(),
                              [&](const detail::BatchPlan::Modes& m) { return m.texture == step.texture; });
    if (found == p_.finalModes.end()) found = p_.finalModes.insert(p_.finalModes.end(), {step.texture, false, false});
    found->blend = step.blend;
    found->linear = step.linear;
  }
  // A piece's pixels follow its texture's filter as the frame leaves it, not the one its own step asked for.
  for (const Step& step : p_.steps) {
    if (step.kind != Step::Kind::Geometry || step.texture == nullptr) continue;
    const auto found = std::find_if(p_.finalModes.begin(), p_.finalModes.end(),
                                    [&](const detail::BatchPlan::Modes& m) { return m.texture == step.texture; });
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
    Step step;
    step.kind = Step::Kind::Geometry;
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
  Step& step = p_.steps.back();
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
  Step step;
  step.kind = Step::Kind::Copy;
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
  Step& step = p_.steps.back();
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

// Issues the plan's steps, all of them (`regions` null) or only inside the regions.
class Painter {
 public:
  Painter(SDL_Renderer* renderer, detail::BatchPlan& plan, FrameStats& stats)
      : renderer_(renderer), p_(plan), stats_(stats) {}
  void Paint(const std::vector<Box>* regions);

 private:
  void SetClip(const std::optional<Box>& clip);
  void Geometry(const Step& step, const std::vector<uint32_t>& pieceIndices);

  SDL_Renderer* renderer_;
  detail::BatchPlan& p_;
  FrameStats& stats_;
  std::optional<Box> clip_;
  bool clipSet_ = false;
};

void Painter::SetClip(const std::optional<Box>& clip) {
  if (clipSet_ && clip.has_value() == clip_.has_value() &&
      (!clip || (clip->x0 == clip_->x0 && clip->y0 == clip_->y0 && clip->x1 == clip_->x1 && clip->y1 == clip_->y1)))
    return;
  if (clip) {
    const SDL_Rect r = clip->Sdl();
    SDL_RenderSetClipRect(renderer_, &r);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  clip_ = clip;
  clipSet_ = true;
}

void Painter::Geometry(const Step& step, const std::vector<uint32_t>& pieceIndices) {
  if (pieceIndices.empty()) return;
  SDL_Texture* native = step.texture != nullptr ? step.texture->Native() : nullptr;
  if (step.texture != nullptr && native == nullptr) return;
  if (step.texture != nullptr) step.texture->UseModes(step.blend, step.linear);
  const std::vector<uint32_t>& indices = *p_.indices;
  uint32_t low = UINT32_MAX, high = 0;
  std::vector<uint32_t>& batch = p_.batch;
  batch.clear();
  for (uint32_t n : pieceIndices) {
    const Piece& piece = p_.pieces[n];
    for (uint32_t k = piece.firstIndex; k < piece.firstIndex + piece.indexCount; ++k) {
      low = std::min(low, indices[k]);
      high = std::max(high, indices[k]);
      batch.push_back(indices[k]);
    }
  }
  // SDL checks every vertex it is given, so hand it only the span this batch uses.
  for (uint32_t& index : batch) index -= low;
  const int stride = static_cast<int>(sizeof(DrawVertex));
  const char* base = reinterpret_cast<const char*>(p_.vertices->data() + low);
  SDL_RenderGeometryRaw(renderer_, native, reinterpret_cast<const float*>(base + offsetof(DrawVertex, x)), stride,
                        reinterpret_cast<const SDL_Color*>(base + offsetof(DrawVertex, r)), stride,
                        reinterpret_cast<const float*>(base + offsetof(DrawVertex, u)), stride,
                        static_cast<int>(high - low + 1), batch.data(), static_cast<int>(batch.size()), 4);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(batch.size() / 3);
}

// Whether a later piece's cover hides all the pixels piece `n` could set inside `cut` (the part of region `r`
// it is drawn in): drawing it there would change none.
bool HiddenIn(const detail::BatchPlan& p, uint32_t n, size_t r, const Box& cut) {
  const Box box = p.pieces[n].box.Cut(cut);
  const std::vector<uint32_t>& covers = p.regionCovers[r];
  for (auto c = std::upper_bound(covers.begin(), covers.end(), n); c != covers.end(); ++c)
    if (box.Within(p.pieces[*c].cover)) return true;
  return false;
}

void Painter::Paint(const std::vector<Box>* regions) {
  // Untextured geometry blends with the renderer's draw mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  std::vector<uint32_t> chosen;
  const std::vector<uint32_t>& touched = p_.touched;
  for (const Step& step : p_.steps) {
    const uint32_t end = step.firstPiece + step.pieceCount;
    switch (step.kind) {
      case Step::Kind::Clear:
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, step.colour.r, step.colour.g, step.colour.b, step.colour.a);
        if (regions == nullptr) {
          SDL_RenderClear(renderer_);
        } else {
          // A clear ignores the clip; a fill without blending writes the same pixels.
          for (const Box& r : *regions) {
            SetClip(r);
            const SDL_Rect fill = r.Sdl();
            SDL_RenderFillRect(renderer_, &fill);
          }
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        break;
      case Step::Kind::Copy: {
        // Copies are shared by every draw of their picture at that size: each draw sets its own fade.
        auto useModes = [&] {
          SDL_SetTextureAlphaMod(step.copy, step.colour.a);
          SDL_SetTextureBlendMode(step.copy, step.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        };
        if (regions == nullptr) {
          useModes();
          SetClip(std::nullopt);
          SDL_RenderCopy(renderer_, step.copy, nullptr, &step.rect);
          ++stats_.drawCalls;
          stats_.triangles += 2;
          break;
        }
        bool modesSet = false;
        // From the first region the copy reaches into (none: it is not drawn).
        const uint32_t reached = touched[step.firstPiece];
        for (size_t r = reached == 0 ? regions->size() : reached - 1; r < regions->size(); ++r) {
          const Box& region = (*regions)[r];
          if (!region.Overlaps(p_.pieces[step.firstPiece].box) || HiddenIn(p_, step.firstPiece, r, region)) continue;
          if (!modesSet) useModes(), modesSet = true;
          SetClip(region);
          SDL_RenderCopy(renderer_, step.copy, nullptr, &step.rect);
          ++stats_.drawCalls;
        }
        break;
      }
      case Step::Kind::Geometry: {
        const std::optional<Box> own = step.hasClip ? std::optional<Box>(Box::Of(step.rect)) : std::nullopt;
        if (regions == nullptr) {
          SetClip(own);
          chosen.resize(step.pieceCount);
          std::iota(chosen.begin(), chosen.end(), step.firstPiece);
          Geometry(step, chosen);
          break;
        }
        // Runs of pieces drawn under the regions' clips, and runs of stretched ones drawn whole (each lies wholly
        // inside the regions or outside them), in draw order.
        for (uint32_t k = step.firstPiece; k < end;) {
          const bool whole = p_.pieces[k].whole;
          uint32_t runEnd = k;
          while (runEnd < end && p_.pieces[runEnd].whole == whole) ++runEnd;
          if (whole) {
            chosen.clear();
            for (uint32_t n = k; n < runEnd; ++n)
              if (touched[n]) chosen.push_back(n);
            SetClip(own);
            Geometry(step, chosen);
          } else {
            // The regions from the first that a piece of the run reaches into.
            uint32_t first = UINT32_MAX;
            for (uint32_t n = k; n < runEnd; ++n)
              if (touched[n] != 0) first = std::min(first, touched[n] - 1);
            for (size_t r = first; first != UINT32_MAX && r < regions->size(); ++r) {
              const Box cut = own ? (*regions)[r].Cut(*own) : (*regions)[r];
              if (cut.Empty()) continue;
              chosen.clear();
              for (uint32_t n = k; n < runEnd; ++n)
                if (touched[n] && p_.pieces[n].box.Overlaps(cut) && !HiddenIn(p_, n, r, cut)) chosen.push_back(n);
              if (chosen.empty()) continue;
              SetClip(cut);
              Geometry(step, chosen);
            }
          }
          k = runEnd;
        }
        break;
      }
    }
  }
  if (clipSet_ && clip_) SDL_RenderSetClipRect(renderer_, nullptr);
  // Steps left out leave each texture's modes as the whole frame would.
  if (regions != nullptr || p_.hidden)
    for (const detail::BatchPlan::Modes& m : p_.finalModes) m.texture->UseModes(m.blend, m.linear);
}

}  // namespace

// The alpha of a piece that is one upright solid rectangle, evenly translucent or opaque, over the whole view.
std::optional<uint8_t> FullViewAlpha(const detail::BatchPlan& p, const Piece& piece) {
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
std::optional<uint8_t> SolidOverView(const detail::BatchPlan& p, const Step& step) {
  if (step.kind != Step::Kind::Geometry || step.texture != nullptr || step.hasClip) return std::nullopt;
  for (uint32_t k = step.firstPiece; k < step.firstPiece + step.pieceCount; ++k)
    if (const std::optional<uint8_t> alpha = FullViewAlpha(p, p.pieces[k])) return alpha;
  return std::nullopt;
}

// Whether the step sets every pixel of the view whatever lay there: an unblended copy over the whole view, or an
// unclipped solid rectangle of full alpha over it (blending at full alpha keeps nothing of what was under).
bool CoversView(const detail::BatchPlan& p, const Step& step) {
  if (step.kind == Step::Kind::Copy)
    return !step.blend && step.colour.a == 255 && step.rect.x <= 0 && step.rect.y <= 0 &&
           step.rect.x + step.rect.w >= p.width && step.rect.y + step.rect.h >= p.height;
  const std::optional<uint8_t> alpha = SolidOverView(p, step);
  return alpha && *alpha == 255;
}

// Leaves out of the plan every step before the last one that covers the view: nothing they draw would show. A
// scene built under the loader's opaque overlay then costs only the overlay, and is neither drawn nor compared
// until the overlay lets it show. Each texture's modes at the end of the frame stay those of the whole plan.
void DropHidden(detail::BatchPlan& p) {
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
  for (Step& step : p.steps) step.firstPiece -= firstPiece;
  p.hidden = true;
}

// Draws the plan's pieces again inside the marked tiles only, as a few rectangles (left in `plan.regions`).
void PaintMarked(SDL_Renderer* renderer, detail::BatchPlan& plan, const TileGrid& grid, FrameStats& stats) {
  frame::Regions(grid, plan.width, plan.height, plan.regions, plan.batch);
  plan.touched.resize(plan.pieces.size());
  plan.regionCovers.resize(plan.regions.size());
  for (std::vector<uint32_t>& covers : plan.regionCovers) covers.clear();
  // The box around every region: most pieces lie outside it, and need no look at the regions one by one.
  Box around = plan.regions.empty() ? Box{} : plan.regions.front();
  for (const Box& r : plan.regions)
    around = {std::min(around.x0, r.x0), std::min(around.y0, r.y0), std::max(around.x1, r.x1), std::max(around.y1, r.y1)};
  for (size_t k = 0; k < plan.pieces.size(); ++k) {
    // The regions are the marked tiles (cut to the view, as every box is): a box reaches a marked tile when it
    // overlaps a region, and there are a few regions against many tiles under a large box.
    const Box& box = plan.pieces[k].box;
    if (!box.Overlaps(around)) {
      plan.touched[k] = 0;
      continue;
    }
    // The regions come top to bottom (by their first row): those starting below the box are out of reach.
    uint32_t reached = 0;
    for (size_t r = 0; r < plan.regions.size() && plan.regions[r].y0 < box.y1; ++r)
      if (plan.regions[r].Overlaps(box)) {
        reached = static_cast<uint32_t>(r) + 1;
        break;
      }
    plan.touched[k] = reached;
    const Box& cover = plan.pieces[k].cover;
    if (reached != 0 && !cover.Empty())
      for (size_t r = reached - 1; r < plan.regions.size() && plan.regions[r].y0 < cover.y1; ++r)
        if (cover.Overlaps(plan.regions[r])) plan.regionCovers[r].push_back(static_cast<uint32_t>(k));
  }
  Painter(renderer, plan, stats).Paint(&plan.regions);
}

// The step holding a translucent solid rectangle over the whole view with something under it (the loader's
// overlay fading over a scene), or 0.
size_t VeilStep(const detail::BatchPlan& p) {
  for (size_t k = 1; k < p.steps.size(); ++k)
    if (const std::optional<uint8_t> alpha = SolidOverView(p, p.steps[k]); alpha && *alpha > 0 && *alpha < 255)
      return k;
  return 0;
}

// The steps [first, end) of `from` as a plan of their own.
void SubPlan(const detail::BatchPlan& from, size_t first, size_t end, detail::BatchPlan& into) {
  const uint32_t firstPiece = from.steps[first].firstPiece;
  const uint32_t endPiece = end < from.steps.size() ? from.steps[end].firstPiece
                                                    : static_cast<uint32_t>(from.pieces.size());
  into.steps.assign(from.steps.begin() + static_cast<std::ptrdiff_t>(first),
                    from.steps.begin() + static_cast<std::ptrdiff_t>(end));
  for (Step& step : into.steps) step.firstPiece -= firstPiece;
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

// Draws the whole frame of a plan veiled at step `veil`: what lies under the veil is brought up to date in its own
// picture (only its changes, when it showed the last veiled frame's), copied over the view one to one, and the
// veil and what lies over it are drawn on it. The pixels are those of drawing every step in turn. False when the
// picture cannot be made (the frame is then drawn the plain way).
bool DrawVeiled(SDL_Renderer* renderer, detail::BatchPlan& plan, size_t veil, detail::UnderVeil& u,
                const std::shared_ptr<detail::RendererLink>& link, FrameStats& stats) {
  if (u.texture == nullptr || u.link != link || u.width != plan.width || u.height != plan.height) {
    u.Release();
    u.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, plan.width,
                                  plan.height);
    if (u.texture == nullptr) return false;
    u.link = link;
    u.width = plan.width;
    u.height = plan.height;
  }
  detail::BatchPlan& under = u.plan;
  std::vector<Piece> shown;
  shown.swap(under.pieces);
  SubPlan(plan, 0, veil, under);
  SubPlan(plan, veil, plan.steps.size(), u.over);
  TileGrid grid(under.tiles, under.width, under.height);
  const frame::Redraw redraw = u.valid ? frame::MarkFrameChanges(shown, under.pieces, grid) : frame::Redraw::Whole;
  const bool whole = redraw == frame::Redraw::Whole, changed = redraw != frame::Redraw::Nothing;
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  if (changed) {
    SDL_SetRenderTarget(renderer, u.texture);
    if (whole)
      Painter(renderer, under, stats).Paint(nullptr);
    else
      PaintMarked(renderer, under, grid, stats);
    // Changing the target runs the queue, which reads each texture's filter then: set as the whole frame ends.
    for (const detail::BatchPlan::Modes& m : plan.finalModes) m.texture->UseModes(m.blend, m.linear);
    SDL_SetRenderTarget(renderer, target);
  }
  u.valid = true;
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(u.texture, 255);
  SDL_SetTextureColorMod(u.texture, 255, 255, 255);
  SDL_RenderCopy(renderer, u.texture, nullptr, nullptr);
  ++stats.drawCalls;
  Painter(renderer, u.over, stats).Paint(nullptr);
  return true;
}

FrameStats SpriteBatch::Draw(RenderDevice& device, const DrawList& list, std::optional<Color> clear) {
  stats_ = {};
  changed_.clear();
  SDL_Renderer* renderer = device.NativeRenderer();
  if (renderer == nullptr) {
    Log::Error("render", "SpriteBatch::Draw without a render device");
    return stats_;
  }
  // Copies let go of since the last frame's draws (and the check that may redraw it) are no longer drawn.
  if (const auto& link = device.Link()) {
    for (SDL_Texture* copy : link->retired) SDL_DestroyTexture(copy);
    link->retired.clear();
  }
  const std::vector<DrawItem>& items = list.Items();
  const Vec2 screen = device.ScreenSize();
  stats_.items = static_cast<int>(items.size());

  order_.resize(items.size());
  std::iota(order_.begin(), order_.end(), 0u);
  auto byKey = [&](uint32_t a, uint32_t b) { return items[a].key < items[b].key; };
  // Keys are unique (the submission number is part of them), so a plain sort is stable in effect.
  if (!std::is_sorted(order_.begin(), order_.end(), byKey)) std::sort(order_.begin(), order_.end(), byKey);

  detail::BatchPlan& plan = *plan_;
  plan.steps.clear();
  plan.pieces.clear();
  plan.finalModes.clear();
  plan.vertices = &list.Vertices();
  plan.indices = &list.Indices();
  plan.clips = &list.Clips();
  plan.device = &device;
  plan.width = static_cast<int>(screen.x);
  plan.height = static_cast<int>(screen.y);
  plan.based = plan.cleared = false;
  plan.stretchedCopies = 0;
  const bool software = !device.IsAccelerated();
  plan.hidden = false;
  Planner(plan, list, screen, software).Run(order_, clear);
  // Without comparing, every step is drawn as planned: the plain way that the spared ways are checked against.
  if (compare_) DropHidden(plan);
  stats_.cleared = plan.cleared;
  stats_.stretchedCopies = plan.stretchedCopies;

  const detail::BatchPlan& last = *last_;
  const bool comparable = compare_ && plan.based && last.based && last.device == &device &&
                          last.epoch == device.TargetEpoch() && last.width == plan.width &&
                          last.height == plan.height;
  // The target keeps the last frame's picture: a frame the same as it draws (and presents) nothing, one that
  // changed in a few places draws only those. On a GL renderer a region is cut by the scissor test, which
  // leaves every pixel inside it as drawing the whole view would.
  TileGrid grid(plan.tiles, plan.width, plan.height);
  const frame::Redraw redraw =
      comparable ? frame::MarkFrameChanges(last.pieces, plan.pieces, grid) : frame::Redraw::Whole;
  if (redraw == frame::Redraw::Nothing) {
    stats_.changed = false;
    stats_.whole = false;
    plan.epoch = device.TargetEpoch();
    std::swap(plan_, last_);
    return stats_;
  }
  const bool whole = redraw == frame::Redraw::Whole;

  // A translucent veil over the whole view changes every pixel each frame it fades; what lies under it need not
  // be drawn again.
  const size_t veil = whole && compare_ && software ? VeilStep(plan) : 0;
  if (veil == 0) under_->valid = false;
  if (whole) {
    if (veil == 0 || !DrawVeiled(renderer, plan, veil, *under_, device.Link(), stats_))
      Painter(renderer, plan, stats_).Paint(nullptr);
    stats_.redrawnPixels = static_cast<int64_t>(plan.width) * plan.height;
  } else {
    PaintMarked(renderer, plan, grid, stats_);
    stats_.whole = false;
    for (const Box& r : plan.regions) {
      stats_.redrawnPixels += static_cast<int64_t>(r.x1 - r.x0) * (r.y1 - r.y0);
      changed_.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    }
  }
  plan.epoch = device.TargetEpoch();
  std::swap(plan_, last_);
  return stats_;
}

void SpriteBatch::RedrawLast(RenderDevice& device, std::optional<Color> fill) {
  SDL_Renderer* renderer = device.NativeRenderer();
  if (renderer == nullptr || last_->vertices == nullptr) return;
  SDL_RenderSetClipRect(renderer, nullptr);
  if (fill) {
    auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, channel(fill->r), channel(fill->g), channel(fill->b), channel(fill->a));
    SDL_RenderClear(renderer);
  }
  FrameStats ignored;
  Painter(renderer, *last_, ignored).Paint(nullptr);
}

}  // namespace eng
