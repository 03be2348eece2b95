#pragma once
// Issues a SpriteBatch frame's plan (BatchPlan.h) to SDL: every step of it, only what reaches into the regions
// that changed (clipped to each, leaving out what a later opaque cover hides there), or, under a translucent veil
// over the whole view, what lies under the veil from a picture of its own. Engine-internal. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/BatchPlan.h"
#include "engine/render/FrameCompare.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

struct FrameStats;
class Texture;

namespace detail {

struct RendererLink;

// Issues the plan's steps, all of them (`regions` null) or only inside the regions (the plan's `touched` and
// `regionCovers` then say which pieces reach into which, as PaintMarked sets them).
class BatchPainter {
 public:
  BatchPainter(SDL_Renderer* renderer, BatchPlan& plan, FrameStats& stats)
      : renderer_(renderer), p_(plan), stats_(stats) {}
  void Paint(const std::vector<frame::Box>* regions);

 private:
  void SetClip(const std::optional<frame::Box>& clip);
  void Geometry(const BatchStep& step, const std::vector<uint32_t>& pieceIndices);
  // When a triangle of the batch (indices from `low`, vertices `low`..`high`) is too large for the software
  // renderer's triangle filler, fills the plan's cut vertices and batch with it cut into pieces that are not;
  // false, and nothing filled, when none is.
  bool CutForFiller(const Texture& texture, uint32_t low, uint32_t high);

  SDL_Renderer* renderer_;
  BatchPlan& p_;
  FrameStats& stats_;
  std::optional<frame::Box> clip_;
  bool clipSet_ = false;
};

// Draws the plan's pieces again inside the marked tiles only, as a few rectangles (left in `plan.regions`).
void PaintMarked(SDL_Renderer* renderer, BatchPlan& plan, const frame::TileGrid& grid, FrameStats& stats);

// The picture under a translucent veil over the whole view, with the pieces it shows. The texture belongs to the
// renderer of `link`: freed with it when that renderer is gone first.
struct UnderVeil {
  std::shared_ptr<RendererLink> link;
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool valid = false;  // holds `plan`'s picture
  BatchPlan plan;      // what it shows (its pieces; the rest is scratch)
  BatchPlan over;      // scratch: the veil and what lies over it
  void Release();
  ~UnderVeil() { Release(); }
};

// Draws the whole frame of a plan veiled at step `veil` (VeilStep): what lies under the veil is brought up to date
// in its own picture (only its changes, when it showed the last veiled frame's), copied over the view one to one,
// and the veil and what lies over it are drawn on it. The pixels are those of drawing every step in turn. False
// when the picture cannot be made (the frame is then drawn the plain way).
bool DrawVeiled(SDL_Renderer* renderer, BatchPlan& plan, std::size_t veil, UnderVeil& under,
                const std::shared_ptr<RendererLink>& link, FrameStats& stats);

}  // namespace detail
}  // namespace eng
