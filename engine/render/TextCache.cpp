/*
 * Decides for each label whether one composed texture can stand in for its glyph quads. Find turns
 * the quads into a byte key, remembers it at first sight, composes it when it is asked for again
 * in the next frame, and hands out the stored picture after that. The use-ordered list and the
 * index pointing into it change together, and Drop passes textures to a retired list that
 * BeginFrame thins by age. BeginFrame must run once per frame, since these decisions compare frame
 * numbers.
 */
#include "engine/render/TextCache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

// Transparent texels around the label, so a turned or scaled draw filters its edge against nothing.
constexpr int PAD = 1;
// A texture let go of may still be drawn by the frame listed before and compared against by the next.
constexpr uint64_t RETIRE_FRAMES = 2;

// Appends raw bytes. Fields have fixed sizes, so quads need no separators in the key.
template <typename T>
void Append(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

TextCache::TextCache(RenderDevice& device, size_t maxEntries, size_t maxBytes)
    : device_(device), maxEntries_(std::max<size_t>(1, maxEntries)), maxBytes_(maxBytes) {}

TextCache::~TextCache() = default;

void TextCache::BeginFrame() {
  ++frame_;
  // A texture dropped in frame 5 survives frame 6 and is freed as frame 7 begins (5 + 2 <= 7).
  std::erase_if(retired_, [&](const Retired& r) { return r.frame + RETIRE_FRAMES <= frame_; });
}

void TextCache::Clear() {
  while (!lru_.empty()) Drop(std::prev(lru_.end()));
}

void TextCache::Drop(Lru::iterator it) {
  if (it->texture) {
    bytes_ -= static_cast<size_t>(it->width) * static_cast<size_t>(it->height) * 4;
    retired_.push_back({std::move(it->texture), frame_});
  }
  // The key pointer refers to the index's own string, so it dangles after this; the list entry
  // goes next.
  index_.erase(*it->key);
  lru_.erase(it);
}

// Labels dropped on the way stay dropped even when the answer is false.
bool TextCache::MakeRoom(size_t entries, size_t bytes) {
  while (!lru_.empty() && (lru_.size() + entries > maxEntries_ || bytes_ + bytes > maxBytes_)) {
    auto last = std::prev(lru_.end());
    if (last->lastFrame == frame_) return false;  // everything left is drawn this frame
    Drop(last);
  }
  return lru_.size() + entries <= maxEntries_ && bytes_ + bytes <= maxBytes_;
}

std::optional<TextImage> TextCache::Find(std::span<const TextQuad> quads) {
  if (quads.empty()) return std::nullopt;
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (const TextQuad& q : quads) {
    if (q.pixels == nullptr) return std::nullopt;
    minX = std::min(minX, q.x);
    minY = std::min(minY, q.y);
    maxX = std::max(maxX, q.x + q.width);
    maxY = std::max(maxY, q.y + q.height);
  }
  // The same glyphs in the same places relative to one another, wherever the label stands.
  key_.clear();
  for (const TextQuad& q : quads) {
    Append(key_, q.pageId);
    for (int v : {q.srcX, q.srcY, q.width, q.height, q.x - minX, q.y - minY}) Append(key_, v);
    for (uint8_t c : {q.r, q.g, q.b, q.a}) Append(key_, c);
  }
  auto found = index_.find(key_);
  if (found == index_.end()) {
    if (!MakeRoom(1, 0)) return std::nullopt;
    lru_.push_front({});
    auto [at, inserted] = index_.emplace(key_, lru_.begin());
    // Map elements keep their address when the table grows, so this pointer holds until Drop
    // erases the element.
    lru_.front().key = &at->first;
    lru_.front().lastFrame = frame_;
    return std::nullopt;
  }
  auto it = found->second;
  // Splicing relinks the node without moving it, so the iterator in the index stays valid.
  lru_.splice(lru_.begin(), lru_, it);
  Entry& e = *it;
  if (e.texture) {
    if (e.lastFrame != frame_) ++reused_;
    e.lastFrame = frame_;
    return TextImage{e.texture.get(), minX + e.x, minY + e.y, e.width, e.height};
  }
  // Must be read before the stamp below. Last seen in frame 7 and asked for in frame 8 is steady;
  // a repeat within one frame or a gap is not.
  const bool steady = e.lastFrame + 1 == frame_;
  e.lastFrame = frame_;
  if (!steady || e.refused) return std::nullopt;

  const int width = maxX - minX + 2 * PAD, height = maxY - minY + 2 * PAD;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // With the default 16 MiB budget the limit is 4 MiB, which a 1024 x 1024 picture just meets.
  if (bytes > maxBytes_ / 4) {
    e.refused = true;
    return std::nullopt;
  }
  // The entry was stamped with this frame above, so making room cannot drop it and the reference
  // stays valid.
  if (!MakeRoom(0, bytes)) return std::nullopt;
  std::vector<uint8_t> rgba = Compose(quads, minX - PAD, minY - PAD, width, height);
  e.texture = Texture::FromPixels(device_, width, height, rgba);
  if (!e.texture) {
    Log::Warning("render", "cannot make a label's texture; it is drawn glyph by glyph");
    e.refused = true;
    return std::nullopt;
  }
  e.texture->SetName("label");
  // Kept relative to the quads' corner, so a label that moves reuses its texture: a least x of 40
  // draws at 39.
  e.x = -PAD;
  e.y = -PAD;
  e.width = width;
  e.height = height;
  bytes_ += bytes;
  ++made_;
  return TextImage{e.texture.get(), minX + e.x, minY + e.y, width, height};
}

// Needs non-null pixels in each quad and, unless the picture is empty, at least one quad; Find
// checks both.
std::vector<uint8_t> TextCache::Compose(std::span<const TextQuad> quads, int originX, int originY, int width,
                                        int height) {
  const size_t count = static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height));
  // Premultiplied colour and alpha, 0..255, laid over in drawing order.
  std::vector<float> acc(count * 4, 0.f);
  std::vector<uint8_t> out(count * 4, 0);
  if (count == 0) return out;
  for (const TextQuad& q : quads) {
    const int x0 = std::max(q.x - originX, 0), y0 = std::max(q.y - originY, 0);
    const int x1 = std::min(q.x - originX + q.width, width), y1 = std::min(q.y - originY + q.height, height);
    for (int y = y0; y < y1; ++y) {
      // Starts at the clipped corner: a quad with 3 columns left of the picture is read from its
      // fourth texel.
      const uint8_t* src = q.pixels + ((static_cast<ptrdiff_t>(q.srcY + y - (q.y - originY)) * q.stride) + q.srcX +
                                       (x0 - (q.x - originX))) * 4;
      float* dst = acc.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x0)) * 4;
      for (int x = x0; x < x1; ++x, src += 4, dst += 4) {
        // The renderer's tint: each channel times the vertex colour, divided by 255 and cut.
        const int a = src[3] * q.a / 255;
        if (a == 0) continue;
        const float f = static_cast<float>(a) / 255.f, keep = 1.f - f;
        dst[0] = static_cast<float>(src[0] * q.r / 255) * f + dst[0] * keep;
        dst[1] = static_cast<float>(src[1] * q.g / 255) * f + dst[1] * keep;
        dst[2] = static_cast<float>(src[2] * q.b / 255) * f + dst[2] * keep;
        dst[3] = static_cast<float>(a) + dst[3] * keep;
      }
    }
  }
  // Texels nothing covers take the top layer's colour, so filtering at the edges does not darken them.
  const TextQuad top = quads.back();
  for (size_t i = 0; i < count; ++i) {
    const float* p = acc.data() + i * 4;
    uint8_t* o = out.data() + i * 4;
    const float a = p[3];
    // Such an alpha would round to 0, and dividing by it below could blow up the colour.
    if (a < 0.5f) {
      o[0] = top.r, o[1] = top.g, o[2] = top.b, o[3] = 0;
      continue;
    }
    // Undoes the premultiplying: a red of 51 at alpha 51 is scaled by 5, back to 255.
    const float scale = 255.f / a;
    for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(std::clamp(RoundToInt(p[c] * scale), 0, 255));
    o[3] = static_cast<uint8_t>(std::clamp(RoundToInt(a), 0, 255));
  }
  return out;
}

}  // namespace eng
