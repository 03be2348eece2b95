#pragma once
// Draws a DrawList into the current frame: items in sort-key order, consecutive items with the same texture and
// clip merged into one SDL_RenderGeometry call. Each call blends only when its texture or a vertex is not
// opaque and filters only when some texel is not drawn one to one. On the software renderer an untinted,
// unturned picture shown at a steady size is drawn from a copy stretched once (Texture::StretchedCopy); on a GL
// renderer only a large opaque one (a background) is. Keeps its scratch buffers between frames.
// Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Vec.h"

namespace eng {

class DrawList;
class RenderDevice;

struct FrameStats {
  int drawCalls = 0;
  int items = 0;
  int triangles = 0;
  bool cleared = false;    // the frame was cleared before drawing
  int stretchedCopies = 0;  // items drawn from a copy stretched once
};

class SpriteBatch {
 public:
  // Call between RenderDevice::BeginFrame and EndFrame. With `clear`, the frame is first cleared to it unless
  // the first item drawn is an opaque picture covering the whole view.
  FrameStats Draw(RenderDevice& device, const DrawList& list, std::optional<Color> clear = std::nullopt);
  const FrameStats& LastStats() const { return stats_; }

 private:
  std::vector<uint32_t> order_;
  std::vector<uint32_t> batchIndices_;
  FrameStats stats_;
};

}  // namespace eng
