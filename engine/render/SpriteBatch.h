#pragma once
// Draws a DrawList into the current frame: items in sort-key order, consecutive items with the same texture and
// clip merged into one SDL_RenderGeometry call. Keeps its scratch buffers between frames. Main thread only.
#include <cstdint>
#include <vector>

namespace eng {

class DrawList;
class RenderDevice;

struct FrameStats {
  int drawCalls = 0;
  int items = 0;
  int triangles = 0;
};

class SpriteBatch {
 public:
  // Call between RenderDevice::BeginFrame and EndFrame.
  FrameStats Draw(RenderDevice& device, const DrawList& list);
  const FrameStats& LastStats() const { return stats_; }

 private:
  std::vector<uint32_t> order_;
  std::vector<uint32_t> batchIndices_;
  FrameStats stats_;
};

}  // namespace eng
