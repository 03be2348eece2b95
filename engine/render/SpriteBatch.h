#pragma once
// Draws a DrawList into the current frame: items in sort-key order, consecutive items with the same texture and
// clip merged into one SDL_RenderGeometry call. Each call blends only when its texture or a vertex is not
// opaque and filters only when some texel is not drawn one to one. On the software renderer an untinted,
// unturned picture shown at a steady size is drawn from a copy stretched once (Texture::StretchedCopy); on a GL
// renderer only a large opaque one (a background) is. Keeps its scratch buffers between frames.
//
// The frame target keeps the last frame's picture, so a frame is compared with the last one, piece by piece in
// draw order (FrameCompare.h: texture and its contents, source, destination, colour, clip, blending): a frame
// that changes nothing draws nothing and is not presented, on every renderer, and only the regions that changed
// are drawn again, clipped, with the same pixels a whole redraw gives (on the software renderer a stretched
// picture, which SDL stretches differently under a clip, is drawn whole or not at all). When most of the view
// changed the frame is drawn whole. What lies under something that covers the view opaquely (the loader's
// overlay) is neither drawn nor compared, and inside a region drawn again what an opaque panel drawn later hides
// is not drawn. SpriteBatch keeps the last frame's plan and decides how much of the next is drawn; BatchPlan.h
// plans a frame (its steps and pieces) and BatchPainter.h paints it. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Vec.h"

namespace eng {

class DrawList;
class RenderDevice;
struct PixelRect;
namespace detail {
struct BatchPlan;
struct UnderVeil;
}

struct FrameStats {
  int drawCalls = 0;
  int items = 0;
  int triangles = 0;
  bool cleared = false;     // the frame was cleared before drawing
  int stretchedCopies = 0;  // items drawn from a copy stretched once
  bool changed = true;      // false: the picture is the last frame's, nothing was drawn
  bool whole = true;        // the whole view was drawn (else only the changed regions)
  int64_t redrawnPixels = 0;  // pixels inside the regions drawn
};

class SpriteBatch {
 public:
  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Call between RenderDevice::BeginFrame and EndFrame. With `clear`, the frame is first cleared to it unless
  // the first item drawn is an opaque picture covering the whole view. Without `clear` every frame is drawn
  // whole (what lies under it is the caller's).
  FrameStats Draw(RenderDevice& device, const DrawList& list, std::optional<Color> clear = std::nullopt);
  const FrameStats& LastStats() const { return stats_; }
  // The rectangles the last frame drew again (pixels, top-left origin) when it was drawn in part; empty when it
  // was drawn whole or not at all.
  const std::vector<PixelRect>& ChangedRegions() const { return changed_; }

  // While a translucent solid rectangle covers the whole view (on the software renderer), what lies under it is
  // kept in a picture of its own and only its changes are drawn there; each frame copies it and draws the veil
  // and what lies over it.
  //
  // Draws the last frame again over the whole view, as it is drawn without comparing, after filling the view
  // with `fill` when given: a check (or a benchmark) of what the compared frame left. The list drawn last must
  // not have changed since. Call between BeginFrame and EndFrame.
  void RedrawLast(RenderDevice& device, std::optional<Color> fill);
  // A frame that is not drawn: copies let go of are freed, and the next frame drawn is drawn whole, since the
  // list the last plan points into has been built again since (RedrawLast then draws nothing).
  void SkipFrame(RenderDevice& device);
  // On by default; off, every frame is drawn whole (changed or not), every step of it, even those under a
  // picture or solid rectangle that covers the view opaquely (which a compared frame leaves out).
  void SetCompare(bool on) { compare_ = on; }

 private:
  std::unique_ptr<detail::BatchPlan> plan_;  // this frame's
  std::unique_ptr<detail::BatchPlan> last_;  // the one the target shows
  // The picture under a translucent full-view veil (the loader's overlay fading), kept while the veil is up.
  std::unique_ptr<detail::UnderVeil> under_;
  std::vector<uint32_t> order_;
  FrameStats stats_;
  std::vector<PixelRect> changed_;
  bool compare_ = true;
};

}  // namespace eng
