#pragma once
// The plan of a SpriteBatch frame: the steps it issues to SDL, in draw order (the clear, a run of geometry of one
// texture and clip, a stretched copy), each split into the pieces that the frame comparison matches
// (FrameCompare.h). Planning decides what is drawn and how; BatchPainter.h issues a plan, whole or inside the
// changed regions. Engine-internal. Main thread only.
#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameCompare.h"

struct SDL_Texture;

namespace eng {

class DrawList;
class RenderDevice;
class Texture;
struct Rect;

namespace detail {

struct BatchStep {
  enum class Kind : uint8_t { Clear, Geometry, Copy };
  Kind kind = Kind::Geometry;
  bool hasClip = false, blend = false, linear = false;
  Texture* texture = nullptr;   // Geometry: null draws solid colour
  SDL_Texture* copy = nullptr;  // Copy: the stretched copy
  SDL_Rect rect{};              // Copy: where it goes; Geometry: the clip, when hasClip
  SDL_Color colour{};           // Clear: the colour; Copy: the copy's tint
  uint32_t firstPiece = 0, pieceCount = 0;
};

struct BatchPlan {
  std::vector<BatchStep> steps;
  std::vector<frame::Piece> pieces;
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
  std::vector<frame::Box> regions;
  std::vector<uint32_t> batch;
  // Scratch of the painter: a batch's vertices and indices with its too large turned triangles cut into pieces.
  std::vector<DrawVertex> cutVertices;
  std::vector<uint32_t> cutBatch;
  // Each texture's blending and filtering as the frame's last step using it leaves them: SDL's software renderer
  // reads a texture's filter when its queue runs at the present, so every draw of the texture in the frame gets
  // that one.
  struct Modes {
    Texture* texture;
    bool blend, linear;
  };
  std::vector<Modes> finalModes;
};

// Fills `plan` (its steps, pieces and final modes, emptied first by the caller) from `list` drawn in `order`
// (indices into its items, sorted by key): the same steps the batcher has always issued, in order, each split
// into pieces. With `clear` the plan starts with a clear unless its first item covers the view opaquely.
// `software`: the renderer rasterises on the CPU (SDL's software renderer), which decides how pieces are
// hashed and which pictures are drawn from a copy stretched once.
void PlanFrame(BatchPlan& plan, const DrawList& list, const std::vector<uint32_t>& order, Vec2 screen,
               bool software, std::optional<Color> clear);

// Leaves out of the plan every step before the last one that covers the view: nothing they draw would show. A
// scene built under the loader's opaque overlay then costs only the overlay, and is neither drawn nor compared
// until the overlay lets it show. Each texture's modes at the end of the frame stay those of the whole plan.
void DropHidden(BatchPlan& plan);

// The step holding a translucent solid rectangle over the whole view with something under it (the loader's
// overlay fading over a scene), or 0.
std::size_t VeilStep(const BatchPlan& plan);

// The steps [first, end) of `from` as a plan of their own (`into`'s scratch is kept).
void SubPlan(const BatchPlan& from, std::size_t first, std::size_t end, BatchPlan& into);

}  // namespace detail
}  // namespace eng
