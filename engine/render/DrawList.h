#pragma once
// One frame's draw submissions, independent of any scene type. Every submission becomes DrawItems whose 64-bit
// sort key is (sorting layer, order in layer, submission number), so drawing is stable-sorted by layer, then
// order, then submission. World items are placed through the frame's camera; screen items (the UI canvas) use
// pixels with a BOTTOM-LEFT origin and carry a layer and order too, so the caller decides where the canvas sits
// in the global order (by default at "UI", order 0; a world sprite in "UI" with a higher order draws above it).
// Textures and fonts referenced by submissions must stay alive until the list is drawn. Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Camera.h"
#include "engine/render/Rect.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextLayout.h"

namespace eng {

struct Sprite;
class Texture;

// How much of an image quad is shown: Horizontal fills from the left, Vertical from the bottom, Radial360
// clockwise from the top (12 o'clock).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct SpriteDraw {
  const Sprite* sprite = nullptr;  // required
  Vec3 position;                   // world units; the sprite's pivot lands here
  float rotation = 0;              // degrees, counter-clockwise about z
  Vec2 scale{1, 1};                // a negative axis mirrors
  bool flipX = false, flipY = false;
  Color color;                     // multiplies the texture, alpha included
  int layer = SortingLayers::DEFAULT;
  int order = 0;
  std::optional<Rect> clip;        // world units, axis-aligned; nothing outside is drawn (a sprite mask)
  bool joined = false;             // one of several pieces that meet (see QuadDraw)
};

struct QuadDraw {
  Rect rect;                         // screen pixels, bottom-left origin
  float rotation = 0;                // degrees counter-clockwise about the pivot
  Vec2 pivot{0.5f, 0.5f};            // 0..1 within rect
  Color color;
  const Sprite* sprite = nullptr;    // null draws solid colour
  std::optional<Rect> clip;          // screen pixels; nothing outside is drawn
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;              // 0..1
  int layer = SortingLayers::BUILTIN_UI;
  int order = 0;
  // One of several pieces of a picture that meet edge to edge (a sliced panel's parts, a tiled picture's
  // tiles, a cover round a hole): stretched, its edges land on their nearest pixel lines, so the pieces meet
  // without a gap or an overlap. A translucent picture on its own keeps its rounded size instead (see Snap).
  bool joined = false;
};

struct WorldTextPlacement {
  Vec3 position;                 // world units; origin of `box`
  Rect box{-1, -0.5f, 2, 1};     // world units relative to position; the text is aligned inside it
  float rotation = 0;            // degrees counter-clockwise about position
  Vec2 scale{1, 1};
  float pixelsPerUnit = 100;     // font pixels per world unit (a 24 px font is 0.24 units tall by default)
  int layer = SortingLayers::DEFAULT;
  int order = 0;
};

struct ScreenTextPlacement {
  Rect box;                   // screen pixels, bottom-left origin
  std::optional<Rect> clip;   // screen pixels
  int layer = SortingLayers::BUILTIN_UI;
  int order = 0;
};

// Screen-space vertex ready for the renderer: pixels with a TOP-LEFT origin, 8-bit colour, texture coords 0..1.
struct DrawVertex {
  float x, y;
  uint8_t r, g, b, a;
  float u, v;
};

struct DrawItem {
  uint64_t key;
  Texture* texture;    // null: solid colour
  int clip;            // index into Clips(), -1 for none
  uint32_t firstIndex, indexCount;  // into Indices(), which index Vertices() directly
  // Some vertex is not fully opaque: the item must be blended even on an opaque texture.
  bool translucent = false;
  // Some texel is not mapped one to one onto a screen pixel (scaled, turned, or a fan): the texture is
  // filtered. An item drawn 1:1 samples with the nearest texel, which is exact and cheaper.
  bool scaled = false;
  // Every quad has white vertices and no turn: the item is plain rectangle copies.
  bool plain = true;
};

class DrawList {
 public:
  // Layer and order are clamped to their key fields (layer 0..4095, order -524288..524287).
  static uint64_t SortKey(int layer, int order, uint32_t seq);

  // Starts a frame: forgets previous submissions and places world items through `camera` (and its screen size).
  void Begin(const Camera& camera);
  // How quads are brought to whole pixels.
  //  - Upright: pictures drawn one texel to one pixel, unturned, land on whole pixels (their corner rounded,
  //    their size the texels'). The software renderer cuts a rectangle's corner and size to whole pixels
  //    apart, so one placed between pixels would come out a pixel short, stretched; placed whole it is a plain
  //    copy. Other unturned quads get each edge rounded to the nearest pixel line, for the same reason; but a
  //    translucent one that is not `joined` gets its corner rounded and its size rounded apart, so a picture
  //    drifting slowly (a sky's cloud) changes once a pixel crossed, not twice as its two edges cross pixel
  //    lines at different times, each change blended again. Its far edge still reaches a whole pixel line it
  //    ends on (the screen's edge). (The software renderer cuts a turned quad's corners to whole pixels
  //    itself.)
  //  - All: the same, and a turned quad's corners are rounded too, and a texture coordinate within a small
  //    fraction of a texel of a texel's edge is put on it. A GL renderer places and samples between pixels, so
  //    a picture drifting a fraction of a pixel, or one whose coordinates carry float noise from its placing,
  //    would change the frame every frame; this way a still or slowly drifting screen draws frames that are
  //    the same as the last until something crosses a pixel, as on the software renderer.
  enum class Snap { Off, Upright, All };
  void SetSnap(Snap snap) { snap_ = snap; }
  void SetWholePixels(bool on) { snap_ = on ? Snap::Upright : Snap::Off; }
  // Texts are drawn from their own textures where `cache` has them (null: glyph by glyph). The cache must
  // outlive the frames listed with it; Begin starts its frame too.
  void SetTextCache(TextCache* cache) { textCache_ = cache; }

  void AddSprite(const SpriteDraw& draw);
  void AddQuad(const QuadDraw& draw);
  void AddWorldText(std::string_view text, const TextStyle& style, const WorldTextPlacement& placement);
  void AddScreenText(std::string_view text, const TextStyle& style, const ScreenTextPlacement& placement);

  const Camera& FrameCamera() const { return camera_; }
  const std::vector<DrawItem>& Items() const { return items_; }
  const std::vector<DrawVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  // Clip rects in renderer pixels (TOP-LEFT origin): x, y, width, height.
  const std::vector<Rect>& Clips() const { return clips_; }

 private:
  void StartItem(int layer, int order, Texture* texture, int clip);
  void PushQuad(const Vec2 corners[4], const Vec2 uv[4], Color color, bool joined = false);
  void PushRadial(const QuadDraw& draw, Rect uvRect, Color color);
  // `toScreen` maps layout pixels (x right, y down) to renderer pixels: X = m0*x + m1*y + m2, Y = m3*x + m4*y + m5.
  // `clip` is in layout pixels and only valid when the mapping is a pure translation.
  void EmitGlyphs(const TextStyle& style, int layer, int order, const std::array<float, 6>& toScreen,
                  const std::optional<Rect>& clip);
  // Draws the laid-out text as one quad from the cache's texture; false when the cache has none for it.
  bool EmitCachedText(const TextStyle& style, int layer, int order, const std::array<float, 6>& toScreen,
                      const std::optional<Rect>& clip);
  // One quad in layout pixels (y down) mapped through `toScreen`, cut to `clip` (layout pixels) first.
  void PushLayoutQuad(Rect box, float u0, float v0, float u1, float v1, Color color,
                      const std::array<float, 6>& toScreen, const std::optional<Rect>& clip);
  int AddClip(const Rect& screenClip);
  float FlipY(float y) const { return screenHeight_ - y; }

  Camera camera_;
  float screenHeight_ = 0;
  uint32_t seq_ = 0;
  bool canMerge_ = false;
  bool warnedNoSprite_ = false;
  Snap snap_ = Snap::Off;
  TextCache* textCache_ = nullptr;
  std::vector<TextQuad> textQuads_;
  std::vector<DrawItem> items_;
  std::vector<DrawVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Rect> clips_;
  TextLayout layout_;
};

}  // namespace eng
