#include "engine/render/BatchPainter.h"

#include <SDL.h>

#include <algorithm>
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

}  // namespace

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
  const int stride = static_cast<int>(sizeof(DrawVertex));
  const char* base = reinterpret_cast<const char*>(p_.vertices->data() + low);
  SDL_RenderGeometryRaw(renderer_, native, reinterpret_cast<const float*>(base + offsetof(DrawVertex, x)), stride,
                        reinterpret_cast<const SDL_Color*>(base + offsetof(DrawVertex, r)), stride,
                        reinterpret_cast<const float*>(base + offsetof(DrawVertex, u)), stride,
                        static_cast<int>(high - low + 1), batch.data(), static_cast<int>(batch.size()), 4);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(batch.size() / 3);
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
