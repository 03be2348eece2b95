#include "engine/render/BatchPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "engine/render/DrawList.h"
#include "engine/render/RendererLink.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"

namespace eng::detail {
namespace {

static_assert(sizeof(SDL_Color) == 4 && offsetof(DrawVertex, r) + 4 == offsetof(DrawVertex, u),
              "DrawVertex colour must be four bytes that SDL reads as SDL_Color");

using frame::Box;
using frame::Piece;
using frame::TileGrid;

// Whether a later piece's cover hides all the pixels piece `n` could set inside `cut` (the part of region `r`
// it is drawn in): drawing it there would change none.
bool HiddenIn(const BatchPlan& p, uint32_t n, size_t r, const Box& cut) {
  const Box box = p.pieces[n].box.Cut(cut);
  const std::vector<uint32_t>& covers = p.regionCovers[r];
  for (auto c = std::upper_bound(covers.begin(), covers.end(), n); c != covers.end(); ++c)
    if (box.Within(p.pieces[*c].cover)) return true;
  return false;
}

// SDL 2.26's software filler works out a textured pixel's texel as (w0 * (s0 - s2) + w1 * (s1 - s2) + s2 * area)
// / area, where `area` is the triangle's doubled area on its grid of half pixels (eight times its area in pixels)
// and s2 a corner's texel column or row. It holds s2 * area in 32 bits: past them the texel it reads lies
// anywhere in memory (another picture, or outside every one). A triangle is handed over whole while that product
// stays below nine tenths of the range (SDL cuts the corners to whole pixels and texels first, which moves the
// product by well under a hundredth at these sizes; which corner it takes as s2 is its own choice, so the largest
// texel coordinate of the three counts). Only a triangle SDL cannot fill is cut: a cut piece's texels are rounded
// at its own corners, and the partial redraw's pieces of a frame must match its whole redraw, which the pictures
// a phone draws (Home's turned pictures at 1080x1920 among them) are checked against.
constexpr double FILLER_PRODUCT_LIMIT = 2147483648.0 * 0.9;
// Halvings of one triangle at most (a triangle a screen wide needs a handful).
constexpr int MAX_CUTS = 12;

double FillerProduct(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, float texW, float texH) {
  const double cross = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                       (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
  const float texel = std::max({a.u * texW, a.v * texH, b.u * texW, b.v * texH, c.u * texW, c.v * texH}) + 1.0f;
  return 4.0 * std::abs(cross) * static_cast<double>(texel);
}

// Cuts triangles too large for the software filler into pieces that stay inside its range, each piece's corners
// interpolated from the whole triangle (texture coordinates and colour, at the corner's place).
class FillerCut {
 public:
  FillerCut(const Texture& texture, std::vector<DrawVertex>& out, std::vector<uint32_t>& batch)
      : texW_(static_cast<float>(texture.Width())), texH_(static_cast<float>(texture.Height())), out_(out),
        batch_(batch) {}

  bool TooLarge(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) const {
    return FillerProduct(a, b, c, texW_, texH_) > FILLER_PRODUCT_LIMIT;
  }

  // Appends triangle `t` to the batch, cut when too large. Every piece has corners of its own: sharing none with
  // another triangle, no piece is taken with a neighbour as a rectangle, and the triangles around keep the
  // pairing SDL gave them.
  void Add(const uint32_t* t) {
    const DrawVertex& a = out_[t[0]];
    const DrawVertex& b = out_[t[1]];
    const DrawVertex& c = out_[t[2]];
    if (!TooLarge(a, b, c)) {
      batch_.insert(batch_.end(), t, t + 3);
      return;
    }
    root_[0] = a, root_[1] = b, root_[2] = c;
    Cut(a, b, c, 0);
  }

 private:
  void Cut(DrawVertex a, DrawVertex b, DrawVertex c, int depth) {
    DrawVertex* corners[3] = {&a, &b, &c};
    if (depth < MAX_CUTS && TooLarge(a, b, c)) {
      // Halve the longest side at a whole pixel, where SDL's cut of the corner changes nothing.
      auto length = [&](int i) {
        const DrawVertex& p = *corners[i];
        const DrawVertex& q = *corners[(i + 1) % 3];
        return (static_cast<double>(q.x) - p.x) * (q.x - p.x) + (static_cast<double>(q.y) - p.y) * (q.y - p.y);
      };
      int side = 0;
      for (int i = 1; i < 3; ++i)
        if (length(i) > length(side)) side = i;
      const DrawVertex& p = *corners[side];
      const DrawVertex& q = *corners[(side + 1) % 3];
      const DrawVertex& far = *corners[(side + 2) % 3];
      const float mx = std::round((p.x + q.x) * 0.5f), my = std::round((p.y + q.y) * 0.5f);
      if ((mx != p.x || my != p.y) && (mx != q.x || my != q.y)) {
        const DrawVertex m = At(mx, my);
        Cut(p, m, far, depth + 1);
        Cut(m, q, far, depth + 1);
        return;
      }
    }
    for (const DrawVertex* v : corners) {
      batch_.push_back(static_cast<uint32_t>(out_.size()));
      out_.push_back(*v);
    }
  }

  // The whole triangle's texture coordinates and colour at (x, y).
  DrawVertex At(float x, float y) const {
    const DrawVertex &a = root_[0], &b = root_[1], &c = root_[2];
    const double d = (static_cast<double>(b.y) - c.y) * (a.x - c.x) + (static_cast<double>(c.x) - b.x) * (a.y - c.y);
    const double wa = ((static_cast<double>(b.y) - c.y) * (x - c.x) + (static_cast<double>(c.x) - b.x) * (y - c.y)) / d;
    const double wb = ((static_cast<double>(c.y) - a.y) * (x - c.x) + (static_cast<double>(a.x) - c.x) * (y - c.y)) / d;
    const double wc = 1.0 - wa - wb;
    auto mix = [&](double va, double vb, double vc) { return wa * va + wb * vb + wc * vc; };
    auto unit = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
    auto channel = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    DrawVertex m{};
    m.x = x;
    m.y = y;
    m.u = unit(mix(a.u, b.u, c.u));
    m.v = unit(mix(a.v, b.v, c.v));
    m.r = channel(mix(a.r, b.r, c.r));
    m.g = channel(mix(a.g, b.g, c.g));
    m.b = channel(mix(a.b, b.b, c.b));
    m.a = channel(mix(a.a, b.a, c.a));
    return m;
  }

  float texW_, texH_;
  std::vector<DrawVertex>& out_;
  std::vector<uint32_t>& batch_;
  DrawVertex root_[3]{};
};

}  // namespace

bool BatchPainter::CutForFiller(const Texture& texture, uint32_t low, uint32_t high) {
  const DrawVertex* vs = p_.vertices->data() + low;
  const std::vector<uint32_t>& batch = p_.batch;
  const float texW = static_cast<float>(texture.Width()), texH = static_cast<float>(texture.Height());
  bool any = false;
  for (size_t t = 0; t + 2 < batch.size() && !any; t += 3)
    any = FillerProduct(vs[batch[t]], vs[batch[t + 1]], vs[batch[t + 2]], texW, texH) > FILLER_PRODUCT_LIMIT;
  if (!any) return false;
  std::vector<DrawVertex>& out = p_.cutVertices;
  std::vector<uint32_t>& cut = p_.cutBatch;
  out.assign(vs, vs + (high - low + 1));
  cut.clear();
  FillerCut filler(texture, out, cut);
  // SDL's own walk over the triangles: a pair it takes as a rectangle is copied, not filled, and stays whole.
  const uint32_t* prev = nullptr;
  for (size_t t = 0; t + 2 < batch.size(); t += 3) {
    const uint32_t* k = batch.data() + t;
    if (prev == nullptr) {
      prev = k;
      continue;
    }
    uint32_t a = 0, b = 0;
    if (frame::SoftwareRectangle(vs, prev, k, a, b)) {
      cut.insert(cut.end(), prev, prev + 3);
      cut.insert(cut.end(), k, k + 3);
      prev = nullptr;
      continue;
    }
    filler.Add(prev);
    prev = k;
  }
  if (prev != nullptr) filler.Add(prev);
  return true;
}

void BatchPainter::SetClip(const std::optional<Box>& clip) {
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

void BatchPainter::Geometry(const BatchStep& step, const std::vector<uint32_t>& pieceIndices) {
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
  const DrawVertex* vertices = p_.vertices->data() + low;
  size_t vertexCount = high - low + 1;
  const std::vector<uint32_t>* issued = &batch;
  if (step.texture != nullptr && step.texture->OnSoftwareRenderer() && CutForFiller(*step.texture, low, high)) {
    vertices = p_.cutVertices.data();
    vertexCount = p_.cutVertices.size();
    issued = &p_.cutBatch;
  }
  const int stride = static_cast<int>(sizeof(DrawVertex));
  const char* base = reinterpret_cast<const char*>(vertices);
  SDL_RenderGeometryRaw(renderer_, native, reinterpret_cast<const float*>(base + offsetof(DrawVertex, x)), stride,
                        reinterpret_cast<const SDL_Color*>(base + offsetof(DrawVertex, r)), stride,
                        reinterpret_cast<const float*>(base + offsetof(DrawVertex, u)), stride,
                        static_cast<int>(vertexCount), issued->data(), static_cast<int>(issued->size()), 4);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(issued->size() / 3);
}

void BatchPainter::Paint(const std::vector<Box>* regions) {
  // Untextured geometry blends with the renderer's draw mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  std::vector<uint32_t> chosen;
  const std::vector<uint32_t>& touched = p_.touched;
  for (const BatchStep& step : p_.steps) {
    const uint32_t end = step.firstPiece + step.pieceCount;
    switch (step.kind) {
      case BatchStep::Kind::Clear:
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
      case BatchStep::Kind::Copy: {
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
      case BatchStep::Kind::Geometry: {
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
    for (const BatchPlan::Modes& m : p_.finalModes) m.texture->UseModes(m.blend, m.linear);
}

void PaintMarked(SDL_Renderer* renderer, BatchPlan& plan, const TileGrid& grid, FrameStats& stats) {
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
  BatchPainter(renderer, plan, stats).Paint(&plan.regions);
}

void UnderVeil::Release() {
  if (texture != nullptr && link && link->renderer != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
  link.reset();
  valid = false;
}

bool DrawVeiled(SDL_Renderer* renderer, BatchPlan& plan, size_t veil, UnderVeil& u,
                const std::shared_ptr<RendererLink>& link, FrameStats& stats) {
  if (u.texture == nullptr || u.link != link || u.width != plan.width || u.height != plan.height) {
    u.Release();
    u.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, plan.width,
                                  plan.height);
    if (u.texture == nullptr) return false;
    u.link = link;
    u.width = plan.width;
    u.height = plan.height;
  }
  BatchPlan& under = u.plan;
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
      BatchPainter(renderer, under, stats).Paint(nullptr);
    else
      PaintMarked(renderer, under, grid, stats);
    // Changing the target runs the queue, which reads each texture's filter then: set as the whole frame ends.
    for (const BatchPlan::Modes& m : plan.finalModes) m.texture->UseModes(m.blend, m.linear);
    SDL_SetRenderTarget(renderer, target);
  }
  u.valid = true;
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(u.texture, 255);
  SDL_SetTextureColorMod(u.texture, 255, 255, 255);
  SDL_RenderCopy(renderer, u.texture, nullptr, nullptr);
  ++stats.drawCalls;
  BatchPainter(renderer, u.over, stats).Paint(nullptr);
  return true;
}

}  // namespace eng::detail
