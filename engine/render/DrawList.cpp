#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

constexpr int LAYER_MAX = 4095;
constexpr int ORDER_BIAS = 1 << 19;

uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// The renderer rejects a whole call if any texture coordinate leaves 0..1, even by a rounding error.
float Unit(float v) { return std::clamp(v, 0.f, 1.f); }

Vec2 Rotate(Vec2 p, float c, float s) { return {p.x * c - p.y * s, p.x * s + p.y * c}; }

// Texture coordinates of a sprite's source rect: u left to right, v top to bottom (the renderer's way).
struct UvRect {
  float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
};

UvRect SpriteUv(const Sprite& sprite) {
  const Texture& t = *sprite.texture;
  float tw = static_cast<float>(t.Width()), th = static_cast<float>(t.Height());
  return {sprite.source.x / tw, sprite.source.XMax() / tw, 1.f - sprite.source.YMax() / th, 1.f - sprite.source.y / th};
}

// The point where a ray from the centre of a half-extent box, at `angle` clockwise from up, leaves the box.
Vec2 BoxEdge(float halfW, float halfH, float angle) {
  float dx = std::sin(angle), dy = std::cos(angle);
  float tx = std::abs(dx) > 1e-6f ? halfW / std::abs(dx) : 1e30f;
  float ty = std::abs(dy) > 1e-6f ? halfH / std::abs(dy) : 1e30f;
  float t = std::min(tx, ty);
  return {dx * t, dy * t};
}

}  // namespace

uint64_t DrawList::SortKey(int layer, int order, uint32_t seq) {
  auto l = static_cast<uint64_t>(std::clamp(layer, 0, LAYER_MAX));
  auto o = static_cast<uint64_t>(std::clamp(order, -ORDER_BIAS, ORDER_BIAS - 1) + ORDER_BIAS);
  return (l << 52) | (o << 32) | seq;
}

void DrawList::Begin(const Camera& camera) {
  if (textCache_ != nullptr) textCache_->BeginFrame();
  camera_ = camera;
  screenHeight_ = camera.ScreenSize().y;
  seq_ = 0;
  canMerge_ = false;
  items_.clear();
  vertices_.clear();
  indices_.clear();
  clips_.clear();
}

void DrawList::StartItem(int layer, int order, Texture* texture, int clip) {
  uint64_t key = SortKey(layer, order, seq_);
  if (canMerge_) {
    DrawItem& last = items_.back();
    // Consecutive submissions at the same layer and order sort next to each other anyway, so they share one item.
    if ((last.key >> 32) == (key >> 32) && last.texture == texture && last.clip == clip) return;
  }
  items_.push_back({key, texture, clip, static_cast<uint32_t>(indices_.size()), 0});
  ++seq_;
  canMerge_ = true;
}

void DrawList::PushQuad(const Vec2 given[4], const Vec2 uv[4], Color color, bool joined) {
  const bool turned = std::abs(given[0].y - given[1].y) > 0.01f || std::abs(given[0].x - given[3].x) > 0.01f;
  const Texture* texture = items_.back().texture;
  float texX = 0, texY = 0;
  bool oneToOne = false;
  if (texture != nullptr && !turned) {
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    texX = std::abs(uv[1].x - uv[0].x) * tw;
    texY = std::abs(uv[3].y - uv[0].y) * th;
    // Texels per pixel along each edge; 1 within a hundredth of a pixel over the quad is a plain copy.
    oneToOne = std::abs(std::abs(given[1].x - given[0].x) - texX) <= 0.01f &&
               std::abs(std::abs(given[3].y - given[0].y) - texY) <= 0.01f;
  }
  Vec2 corners[4] = {given[0], given[1], given[2], given[3]};
  const bool wholePixels = snap_ != Snap::Off;
  if (wholePixels && !turned) {
    float x0, y0, x1, y1;
    if (oneToOne && given[1].x > given[0].x && given[3].y > given[0].y) {
      // One texel to one pixel: the corner rounded, the size the texels'.
      x0 = RoundHalfAway(given[0].x), y0 = RoundHalfAway(given[0].y);
      x1 = x0 + RoundHalfAway(texX), y1 = y0 + RoundHalfAway(texY);
    } else if (!joined && Channel(color.a) < 255) {
      // Translucent and on its own: the corner to its nearest pixel and the size rounded apart, so its size
      // stays while it drifts. (A far edge on a whole pixel line n is still reached: round(a) + round(n - a)
      // is n, or n + 1 at halves.)
      x0 = RoundHalfAway(given[0].x), y0 = RoundHalfAway(given[0].y);
      x1 = x0 + RoundHalfAway(given[1].x - given[0].x), y1 = y0 + RoundHalfAway(given[3].y - given[0].y);
    } else {
      // Stretched: each edge to its nearest pixel line, so the software renderer's cut loses no row or column
      // (a strip ending at the screen's last row keeps it) and pieces that share an edge (a sliced panel's
      // parts) still meet without a gap.
      x0 = RoundHalfAway(given[0].x), x1 = RoundHalfAway(given[1].x);
      y0 = RoundHalfAway(given[0].y), y1 = RoundHalfAway(given[3].y);
    }
    corners[0] = {x0, y0};
    corners[1] = {x1, y0};
    corners[2] = {x1, y1};
    corners[3] = {x0, y1};
  } else if (snap_ == Snap::All) {
    // Turned (GL only): each corner to its nearest pixel.
    for (Vec2& c : corners) c = {RoundHalfAway(c.x), RoundHalfAway(c.y)};
  }
  Vec2 coords[4] = {uv[0], uv[1], uv[2], uv[3]};
  if (snap_ == Snap::All && texture != nullptr) {
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    auto onEdge = [](float t, float size) {
      const float texel = t * size, edge = std::round(texel);
      // (+0, not the -0 that rounding noise below zero gives: the frame compares the bits.)
      return std::abs(texel - edge) <= 1.0f / 256.0f ? edge / size + 0.0f : t;
    };
    for (Vec2& c : coords) c = {onEdge(c.x, tw), onEdge(c.y, th)};
  }
  auto base = static_cast<uint32_t>(vertices_.size());
  uint8_t r = Channel(color.r), g = Channel(color.g), b = Channel(color.b), a = Channel(color.a);
  vertices_.resize(base + 4);
  DrawVertex* v = vertices_.data() + base;
  for (int k = 0; k < 4; ++k)
    v[k] = {corners[k].x, corners[k].y, r, g, b, a, Unit(coords[k].x), Unit(coords[k].y)};
  // Corners come top-left first, clockwise on screen, split along 0-2: SDL's software renderer turns such a pair
  // of triangles into a rectangle copy, many times faster than its triangle filler. (Starting at another corner
  // makes it mis-map quads turned by a quarter.)
  const size_t first = indices_.size();
  indices_.resize(first + 6);
  uint32_t* ix = indices_.data() + first;
  ix[0] = base, ix[1] = base + 1, ix[2] = base + 2, ix[3] = base, ix[4] = base + 2, ix[5] = base + 3;
  DrawItem& item = items_.back();
  item.indexCount += 6;
  item.translucent |= a < 255;
  item.plain &= !turned && r == 255 && g == 255 && b == 255;
  item.scaled |= item.texture != nullptr && !oneToOne;
}

int DrawList::AddClip(const Rect& c) {
  clips_.push_back({c.x, screenHeight_ - c.YMax(), c.width, c.height});
  canMerge_ = false;
  return static_cast<int>(clips_.size() - 1);
}

void DrawList::AddSprite(const SpriteDraw& d) {
  if (d.sprite == nullptr || !d.sprite->texture) {
    if (!warnedNoSprite_) Log::Warning("render", "sprite draw without a sprite or texture skipped");
    warnedNoSprite_ = true;
    return;
  }
  if (d.color.a <= 0) return;
  const Sprite& sprite = *d.sprite;
  Vec2 size = sprite.WorldSize();
  // A negative scale is a flip about the mirrored pivot; folding it in keeps the corners in their usual order.
  Vec2 pivot = sprite.pivot, scale = d.scale;
  bool flipX = d.flipX, flipY = d.flipY;
  if (scale.x < 0) {
    scale.x = -scale.x;
    pivot.x = 1 - pivot.x;
    flipX = !flipX;
  }
  if (scale.y < 0) {
    scale.y = -scale.y;
    pivot.y = 1 - pivot.y;
    flipY = !flipY;
  }
  float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  // Top-left first, clockwise on screen: the order SDL's software renderer recognises as a plain rectangle.
  Vec2 local[4] = {{x0, y0 + size.y}, {x0 + size.x, y0 + size.y}, {x0 + size.x, y0}, {x0, y0}};
  float c = 1, s = 0;
  if (d.rotation != 0) {
    c = std::cos(d.rotation * DEG2RAD);
    s = std::sin(d.rotation * DEG2RAD);
  }
  float ppu = camera_.PixelsPerUnit();
  Vec2 screen = camera_.ScreenSize();
  float offX = (d.position.x - camera_.position.x) * ppu + screen.x * 0.5f;
  float offY = (d.position.y - camera_.position.y) * ppu + screen.y * 0.5f;
  Vec2 corners[4];
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (int k = 0; k < 4; ++k) {
    Vec2 p = Rotate({local[k].x * scale.x, local[k].y * scale.y}, c, s);
    corners[k] = {p.x * ppu + offX, screenHeight_ - (p.y * ppu + offY)};
    minX = std::min(minX, corners[k].x);
    maxX = std::max(maxX, corners[k].x);
    minY = std::min(minY, corners[k].y);
    maxY = std::max(maxY, corners[k].y);
  }
  if (maxX < 0 || minX > screen.x || maxY < 0 || minY > screen.y) return;  // off screen
  int clip = -1;
  if (d.clip) {
    // The world rect on screen (bottom-left origin), as AddClip takes it.
    Rect w = *d.clip;
    Rect sc{(w.x - camera_.position.x) * ppu + screen.x * 0.5f, (w.y - camera_.position.y) * ppu + screen.y * 0.5f,
            w.width * ppu, w.height * ppu};
    if (sc.IsEmpty() || sc.XMax() < minX || sc.x > maxX || sc.YMax() < screenHeight_ - maxY ||
        sc.y > screenHeight_ - minY)
      return;  // wholly outside its mask
    clip = AddClip(sc);
  }

  UvRect uv = SpriteUv(sprite);
  if (flipX) std::swap(uv.u0, uv.u1);
  if (flipY) std::swap(uv.vTop, uv.vBottom);
  Vec2 uvs[4] = {{uv.u0, uv.vTop}, {uv.u1, uv.vTop}, {uv.u1, uv.vBottom}, {uv.u0, uv.vBottom}};
  StartItem(d.layer, d.order, sprite.texture.get(), clip);
  PushQuad(corners, uvs, d.color, d.joined);
}

void DrawList::AddQuad(const QuadDraw& d) {
  if (d.color.a <= 0 || d.rect.IsEmpty()) return;
  Texture* texture = d.sprite != nullptr && d.sprite->texture ? d.sprite->texture.get() : nullptr;
  UvRect uv = texture != nullptr ? SpriteUv(*d.sprite) : UvRect{};
  float amount = std::clamp(d.fillAmount, 0.f, 1.f);
  if (d.fill != FillMethod::None && amount <= 0) return;
  Rect r = d.rect;
  if (d.fill == FillMethod::Horizontal) {
    r.width *= amount;
    uv.u1 = uv.u0 + (uv.u1 - uv.u0) * amount;
  } else if (d.fill == FillMethod::Vertical) {
    r.height *= amount;
    uv.vTop = uv.vBottom + (uv.vTop - uv.vBottom) * amount;
  }
  bool radial = d.fill == FillMethod::Radial360 && amount < 1;
  int clip = -1;
  if (d.clip && d.rotation == 0 && !radial) {
    // Axis-aligned: cut the quad itself so that clipped UI still batches with everything else.
    Rect cut = Rect::Intersect(r, *d.clip);
    if (cut.IsEmpty()) return;
    float fx0 = (cut.x - r.x) / r.width, fx1 = (cut.XMax() - r.x) / r.width;
    float fy0 = (cut.y - r.y) / r.height, fy1 = (cut.YMax() - r.y) / r.height;
    UvRect cu = uv;
    cu.u0 = uv.u0 + (uv.u1 - uv.u0) * fx0;
    cu.u1 = uv.u0 + (uv.u1 - uv.u0) * fx1;
    cu.vBottom = uv.vBottom + (uv.vTop - uv.vBottom) * fy0;
    cu.vTop = uv.vBottom + (uv.vTop - uv.vBottom) * fy1;
    r = cut;
    uv = cu;
  } else if (d.clip) {
    if (Rect::Intersect(d.rect, *d.clip).IsEmpty()) return;
    clip = AddClip(*d.clip);
  }
  StartItem(d.layer, d.order, texture, clip);

  Vec2 pivot{d.rect.x + d.pivot.x * d.rect.width, d.rect.y + d.pivot.y * d.rect.height};
  float c = std::cos(d.rotation * DEG2RAD), s = std::sin(d.rotation * DEG2RAD);
  auto place = [&](Vec2 p) {
    Vec2 q = d.rotation != 0 ? Rotate(p - pivot, c, s) + pivot : p;
    return Vec2{q.x, FlipY(q.y)};
  };
  if (radial) {
    // A fan from the centre, clockwise from the top, through every box corner the fill passes.
    Vec2 centre = r.Center();
    float halfW = r.width * 0.5f, halfH = r.height * 0.5f;
    float end = amount * 2 * std::numbers::pi_v<float>;
    float corner = std::atan2(halfW, halfH);
    float stops[6] = {0};
    int n = 1;
    for (float a : {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner,
                    2 * std::numbers::pi_v<float> - corner})
      if (a < end) stops[n++] = a;
    stops[n++] = end;
    auto vertexAt = [&](Vec2 p) {
      float fx = (p.x - r.x) / r.width, fy = (p.y - r.y) / r.height;
      Vec2 q = place(p);
      return DrawVertex{q.x, q.y, Channel(d.color.r), Channel(d.color.g), Channel(d.color.b), Channel(d.color.a),
                        Unit(uv.u0 + (uv.u1 - uv.u0) * fx), Unit(uv.vBottom + (uv.vTop - uv.vBottom) * fy)};
    };
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back(vertexAt(centre));
    for (int k = 0; k < n; ++k) vertices_.push_back(vertexAt(centre + BoxEdge(halfW, halfH, stops[k])));
    for (int k = 0; k + 1 < n; ++k) {
      indices_.push_back(base);
      indices_.push_back(base + 1 + static_cast<uint32_t>(k));
      indices_.push_back(base + 2 + static_cast<uint32_t>(k));
    }
    DrawItem& item = items_.back();
    item.indexCount += static_cast<uint32_t>(3 * (n - 1));
    item.translucent |= Channel(d.color.a) < 255;
    item.scaled = true;
    item.plain = false;
    return;
  }
  Vec2 corners[4] = {place({r.x, r.YMax()}), place({r.XMax(), r.YMax()}), place({r.XMax(), r.y}), place({r.x, r.y})};
  Vec2 uvs[4] = {{uv.u0, uv.vTop}, {uv.u1, uv.vTop}, {uv.u1, uv.vBottom}, {uv.u0, uv.vBottom}};
  PushQuad(corners, uvs, d.color, d.joined);
}

void DrawList::PushLayoutQuad(Rect box, float u0, float v0, float u1, float v1, Color color,
                              const std::array<float, 6>& m, const std::optional<Rect>& clip) {
  if (clip) {
    Rect cut = Rect::Intersect(box, *clip);
    if (cut.IsEmpty()) return;
    float du = u1 - u0, dv = v1 - v0;
    u0 += du * (cut.x - box.x) / box.width;
    u1 = u0 + du * cut.width / box.width;
    v0 += dv * (cut.y - box.y) / box.height;
    v1 = v0 + dv * cut.height / box.height;
    box = cut;
  }
  auto map = [&](float x, float y) { return Vec2{m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5]}; };
  Vec2 corners[4] = {map(box.x, box.y), map(box.XMax(), box.y), map(box.XMax(), box.YMax()), map(box.x, box.YMax())};
  Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  PushQuad(corners, uvs, color);
}

namespace {

// Every glyph copy the text draws, in drawing order: the outline's four offset copies under the fill.
template <typename F>
void ForEachGlyphCopy(const std::vector<PlacedGlyph>& glyphs, const TextStyle& style, F&& visit) {
  auto layer = [&](float dx, float dy, const Color* tint) {
    for (const PlacedGlyph& g : glyphs) {
      Color color = tint != nullptr ? tint->WithAlpha(tint->a * g.color.a) : g.color;
      if (Channel(color.a) == 0) continue;
      visit(g, dx, dy, color);
    }
  };
  if (style.outline) {
    float w = style.outlineWidth;
    for (Vec2 o : {Vec2{-w, 0}, Vec2{w, 0}, Vec2{0, -w}, Vec2{0, w}}) layer(o.x, o.y, &*style.outline);
  }
  layer(0, 0, nullptr);
}

}  // namespace

bool DrawList::EmitCachedText(const TextStyle& style, int layer, int order, const std::array<float, 6>& m,
                              const std::optional<Rect>& clip) {
  // A text only translated is placed as glyph by glyph would place it on whole pixels: each copy's corner
  // rounded where it lands, so the label's texture depends on where between pixels it stands. Turned or scaled,
  // the copies are rounded in the text's own pixels.
  constexpr float EPS = 1e-4f;
  const bool translated = std::abs(m[0] - 1) < EPS && std::abs(m[1]) < EPS && std::abs(m[3]) < EPS &&
                     std::abs(m[4] - 1) < EPS;
  const float fx = translated ? m[2] - std::floor(m[2]) : 0, fy = translated ? m[5] - std::floor(m[5]) : 0;
  textQuads_.clear();
  ForEachGlyphCopy(layout_.Glyphs(), style, [&](const PlacedGlyph& g, float dx, float dy, Color color) {
    TextQuad q;
    q.pixels = g.pixels;
    q.stride = g.page->Width();
    q.pageId = g.pageId;
    q.srcX = static_cast<int>(g.source.x);
    q.srcY = static_cast<int>(g.source.y);
    q.width = static_cast<int>(g.source.width);
    q.height = static_cast<int>(g.source.height);
    q.x = static_cast<int>(std::floor(fx + g.x + dx + 0.5f));
    q.y = static_cast<int>(std::floor(fy + g.y + dy + 0.5f));
    q.r = Channel(color.r), q.g = Channel(color.g), q.b = Channel(color.b), q.a = Channel(color.a);
    textQuads_.push_back(q);
  });
  std::optional<TextImage> image = textCache_->Find(textQuads_);
  if (!image) return false;
  const Rect box{static_cast<float>(image->x) - fx, static_cast<float>(image->y) - fy,
                 static_cast<float>(image->width), static_cast<float>(image->height)};
  Rect drawn = box;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (clip) {
    drawn = Rect::Intersect(box, *clip);
    if (drawn.IsEmpty()) return true;
    // The software renderer reads a cut's texels by truncating u times the width; a label's width is seldom a
    // power of two, so k / width times width may come out a hair under k. Nudged a sixteenth of a texel in, the
    // cut starts and ends on the texels glyph by glyph would.
    constexpr float NUDGE = 1.f / 16;
    u0 = (drawn.x - box.x + NUDGE) / box.width;
    u1 = (drawn.XMax() - box.x + NUDGE) / box.width;
    v0 = (drawn.y - box.y + NUDGE) / box.height;
    v1 = (drawn.YMax() - box.y + NUDGE) / box.height;
  }
  StartItem(layer, order, image->texture, -1);
  PushLayoutQuad(drawn, u0, v0, u1, v1, Color::White(), m, std::nullopt);
  return true;
}

void DrawList::EmitGlyphs(const TextStyle& style, int layer, int order, const std::array<float, 6>& m,
                          const std::optional<Rect>& clip) {
  const std::vector<PlacedGlyph>& glyphs = layout_.Glyphs();
  if (glyphs.empty()) return;
  if (textCache_ != nullptr && EmitCachedText(style, layer, order, m, clip)) return;
  ForEachGlyphCopy(glyphs, style, [&](const PlacedGlyph& g, float dx, float dy, Color color) {
    float tw = static_cast<float>(g.page->Width()), th = static_cast<float>(g.page->Height());
    Rect box{g.x + dx, g.y + dy, g.width, g.height};  // y down
    if (clip && Rect::Intersect(box, *clip).IsEmpty()) return;
    StartItem(layer, order, g.page, -1);
    PushLayoutQuad(box, g.source.x / tw, g.source.y / th, g.source.XMax() / tw, g.source.YMax() / th, color, m, clip);
  });
}

void DrawList::AddWorldText(std::string_view text, const TextStyle& style, const WorldTextPlacement& p) {
  float ppuText = p.pixelsPerUnit > 0 ? p.pixelsPerUnit : 100;
  layout_.Build(text, style, p.box.width * ppuText, p.box.height * ppuText);
  float c = std::cos(p.rotation * DEG2RAD), s = std::sin(p.rotation * DEG2RAD);
  // Layout pixels -> world -> renderer pixels; the whole chain is affine, so three points define it.
  auto toScreen = [&](float x, float y) {
    Vec2 local{(p.box.x + x / ppuText) * p.scale.x, (p.box.YMax() - y / ppuText) * p.scale.y};
    Vec2 w = Rotate(local, c, s);
    Vec3 sp = camera_.WorldToScreen({p.position.x + w.x, p.position.y + w.y, p.position.z});
    return Vec2{sp.x, FlipY(sp.y)};
  };
  Vec2 o = toScreen(0, 0), ex = toScreen(1, 0) - o, ey = toScreen(0, 1) - o;
  EmitGlyphs(style, p.layer, p.order, {ex.x, ey.x, o.x, ex.y, ey.y, o.y}, std::nullopt);
}

void DrawList::AddScreenText(std::string_view text, const TextStyle& style, const ScreenTextPlacement& p) {
  layout_.Build(text, style, p.box.width, p.box.height);
  // Whole pixels keep small HUD text crisp.
  float left = std::round(p.box.x), top = std::round(p.box.YMax());
  std::optional<Rect> clip;
  if (p.clip) clip = Rect{p.clip->x - left, top - p.clip->YMax(), p.clip->width, p.clip->height};
  EmitGlyphs(style, p.layer, p.order, {1, 0, left, 0, 1, FlipY(top)}, clip);
}

}  // namespace eng
