#include "engine/render/SpriteBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

static_assert(sizeof(SDL_Color) == 4 && offsetof(DrawVertex, r) + 4 == offsetof(DrawVertex, u),
              "DrawVertex colour must be four bytes that SDL reads as SDL_Color");

}  // namespace

FrameStats SpriteBatch::Draw(RenderDevice& device, const DrawList& list) {
  stats_ = {};
  SDL_Renderer* renderer = device.NativeRenderer();
  if (renderer == nullptr) {
    Log::Error("render", "SpriteBatch::Draw without a render device");
    return stats_;
  }
  const std::vector<DrawItem>& items = list.Items();
  const std::vector<DrawVertex>& vertices = list.Vertices();
  const std::vector<uint32_t>& indices = list.Indices();
  const std::vector<Rect>& clips = list.Clips();
  stats_.items = static_cast<int>(items.size());
  if (items.empty()) return stats_;

  order_.resize(items.size());
  std::iota(order_.begin(), order_.end(), 0u);
  auto byKey = [&](uint32_t a, uint32_t b) { return items[a].key < items[b].key; };
  // Keys are unique (the submission number is part of them), so a plain sort is stable in effect.
  if (!std::is_sorted(order_.begin(), order_.end(), byKey)) std::sort(order_.begin(), order_.end(), byKey);

  // Untextured geometry blends with the renderer's draw mode.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const int stride = static_cast<int>(sizeof(DrawVertex));
  int currentClip = -1;
  Texture* batchTexture = nullptr;
  int batchClip = -1;
  uint32_t lowVertex = UINT32_MAX, highVertex = 0;
  auto flush = [&]() {
    if (batchIndices_.empty()) return;
    if (batchClip != currentClip) {
      if (batchClip < 0) {
        SDL_RenderSetClipRect(renderer, nullptr);
      } else {
        const Rect& c = clips[static_cast<size_t>(batchClip)];
        SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                   static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
        SDL_RenderSetClipRect(renderer, &r);
      }
      currentClip = batchClip;
    }
    SDL_Texture* native = batchTexture != nullptr ? batchTexture->Native() : nullptr;
    if (batchTexture == nullptr || native != nullptr) {
      // SDL checks every vertex it is given, so hand it only the span this batch uses.
      for (uint32_t& index : batchIndices_) index -= lowVertex;
      const char* base = reinterpret_cast<const char*>(vertices.data() + lowVertex);
      SDL_RenderGeometryRaw(renderer, native, reinterpret_cast<const float*>(base + offsetof(DrawVertex, x)), stride,
                            reinterpret_cast<const SDL_Color*>(base + offsetof(DrawVertex, r)), stride,
                            reinterpret_cast<const float*>(base + offsetof(DrawVertex, u)), stride,
                            static_cast<int>(highVertex - lowVertex + 1), batchIndices_.data(),
                            static_cast<int>(batchIndices_.size()), 4);
      ++stats_.drawCalls;
      stats_.triangles += static_cast<int>(batchIndices_.size() / 3);
    }
    batchIndices_.clear();
    lowVertex = UINT32_MAX;
    highVertex = 0;
  };

  for (uint32_t i : order_) {
    const DrawItem& item = items[i];
    if (item.indexCount == 0) continue;
    if (item.texture != batchTexture || item.clip != batchClip) {
      flush();
      batchTexture = item.texture;
      batchClip = item.clip;
    }
    const uint32_t* first = indices.data() + item.firstIndex;
    for (const uint32_t* p = first; p != first + item.indexCount; ++p) {
      lowVertex = std::min(lowVertex, *p);
      highVertex = std::max(highVertex, *p);
      batchIndices_.push_back(*p);
    }
  }
  flush();
  if (currentClip >= 0) SDL_RenderSetClipRect(renderer, nullptr);
  return stats_;
}

}  // namespace eng
