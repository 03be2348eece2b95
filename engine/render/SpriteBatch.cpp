#include "engine/render/SpriteBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

static_assert(sizeof(SDL_Color) == 4 && offsetof(DrawVertex, r) + 4 == offsetof(DrawVertex, u),
              "DrawVertex colour must be four bytes that SDL reads as SDL_Color");

}  // namespace

namespace {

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

}  // namespace

FrameStats SpriteBatch::Draw(RenderDevice& device, const DrawList& list, std::optional<Color> clear) {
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
  const Vec2 screen = device.ScreenSize();
  stats_.items = static_cast<int>(items.size());

  order_.resize(items.size());
  std::iota(order_.begin(), order_.end(), 0u);
  auto byKey = [&](uint32_t a, uint32_t b) { return items[a].key < items[b].key; };
  // Keys are unique (the submission number is part of them), so a plain sort is stable in effect.
  if (!std::is_sorted(order_.begin(), order_.end(), byKey)) std::sort(order_.begin(), order_.end(), byKey);

  if (clear) {
    auto first = std::find_if(order_.begin(), order_.end(), [&](uint32_t i) { return items[i].indexCount > 0; });
    if (first == order_.end() || !CoversView(items[*first], vertices, indices, screen)) {
      auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, channel(clear->r), channel(clear->g), channel(clear->b), channel(clear->a));
      SDL_RenderClear(renderer);
      stats_.cleared = true;
    }
  }
  if (items.empty()) return stats_;

  // Untextured geometry blends with the renderer's draw mode.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const int stride = static_cast<int>(sizeof(DrawVertex));
  int currentClip = -1;
  Texture* batchTexture = nullptr;
  int batchClip = -1;
  bool batchBlend = false, batchLinear = false;
  uint32_t lowVertex = UINT32_MAX, highVertex = 0;
  auto applyClip = [&](int clip) {
    if (clip == currentClip) return;
    if (clip < 0) {
      SDL_RenderSetClipRect(renderer, nullptr);
    } else {
      const Rect& c = clips[static_cast<size_t>(clip)];
      SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                 static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
      SDL_RenderSetClipRect(renderer, &r);
    }
    currentClip = clip;
  };
  auto flush = [&]() {
    if (batchIndices_.empty()) return;
    applyClip(batchClip);
    SDL_Texture* native = batchTexture != nullptr ? batchTexture->Native() : nullptr;
    if (batchTexture == nullptr || native != nullptr) {
      if (batchTexture != nullptr) batchTexture->UseModes(batchBlend, batchLinear);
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
    batchBlend = batchLinear = false;
  };
  // Draws the item from its texture's copy stretched once; false when there is none.
  auto drawStretched = [&](const DrawItem& item, const QuadRect& q) {
    Texture& t = *item.texture;
    const float tw = static_cast<float>(t.Width()), th = static_cast<float>(t.Height());
    // The size from the quad's own extent, so that one picture at one scale is one size wherever it stands.
    const int x0 = static_cast<int>(std::lround(q.topLeft->x)), y0 = static_cast<int>(std::lround(q.topLeft->y));
    const int w = static_cast<int>(std::lround(q.bottomRight->x - q.topLeft->x));
    const int h = static_cast<int>(std::lround(q.bottomRight->y - q.topLeft->y));
    const int sx = static_cast<int>(std::lround(q.topLeft->u * tw)), sy = static_cast<int>(std::lround(q.topLeft->v * th));
    const int sw = static_cast<int>(std::lround(q.bottomRight->u * tw)) - sx;
    const int sh = static_cast<int>(std::lround(q.bottomRight->v * th)) - sy;
    if (sw <= 0 || sh <= 0) return false;
    SDL_Texture* copy = t.StretchedCopy(sx, sy, sw, sh, w, h);
    if (copy == nullptr) return false;
    applyClip(-1);
    SDL_Rect to{x0, y0, w, h};
    SDL_RenderCopy(renderer, copy, nullptr, &to);
    ++stats_.drawCalls;
    ++stats_.stretchedCopies;
    stats_.triangles += 2;
    return true;
  };

  auto addIndices = [&](const DrawItem& item, uint32_t from, uint32_t count) {
    if (item.texture != batchTexture || item.clip != batchClip) {
      flush();
      batchTexture = item.texture;
      batchClip = item.clip;
    }
    batchBlend |= item.texture == nullptr || !item.texture->IsOpaque() || item.translucent;
    batchLinear |= item.scaled;
    const uint32_t* first = indices.data() + item.firstIndex + from;
    for (const uint32_t* p = first; p != first + count; ++p) {
      lowVertex = std::min(lowVertex, *p);
      highVertex = std::max(highVertex, *p);
      batchIndices_.push_back(*p);
    }
  };
  // The software renderer stretches every scaled quad it copies; a quad shown at a steady size is drawn from a
  // copy stretched once instead. A GL renderer samples as cheaply stretched as not, and batches: only a large
  // background is worth a copy there.
  const bool software = !device.IsAccelerated();
  for (uint32_t i : order_) {
    const DrawItem& item = items[i];
    if (item.indexCount == 0) continue;
    const bool candidate = item.texture != nullptr && item.texture->Native() != nullptr && item.plain &&
                           item.scaled && !item.translucent && item.clip < 0;
    if (!candidate) {
      addIndices(item, 0, item.indexCount);
      continue;
    }
    for (uint32_t k = 0; k + 6 <= item.indexCount; k += 6) {
      const uint32_t base = indices[item.firstIndex + k];
      const QuadRect q{&vertices[base], &vertices[base + 2]};
      // Solid shapes (a texel or a few stretched) cost the software renderer little, and batch.
      const bool picture = item.texture->Width() >= MIN_COPIED_SIDE && item.texture->Height() >= MIN_COPIED_SIDE;
      const bool worth = WorthStretchingOnce(item, q, screen) ||
                         (software && picture && q.topLeft->u < q.bottomRight->u && q.topLeft->v < q.bottomRight->v);
      if (worth) {
        flush();
        if (drawStretched(item, q)) {
          batchTexture = nullptr;
          batchClip = -1;
          continue;
        }
      }
      addIndices(item, k, 6);
    }
  }
  flush();
  if (currentClip >= 0) SDL_RenderSetClipRect(renderer, nullptr);
  return stats_;
}

}  // namespace eng
