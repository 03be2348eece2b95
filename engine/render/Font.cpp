/*
 * Turns a font held in memory into glyph quads that are rendered on demand and packed into atlas
 * textures. Loading a path reads the whole file and hands the bytes to the same routine that
 * accepts raw bytes, which starts SDL_ttf and proves the face opens. A glyph request clamps the
 * size and looks in the cache; on a miss it opens the face at that size, rasterises the glyph and
 * stores it in the newest page. Faces, glyphs and pages are kept until the font is destroyed, so
 * the pointers inside a glyph stay good that long.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

constexpr const char* MODULE = "render";
constexpr int PAGE_SIZE = 512;
constexpr int PADDING = 1;  // empty pixels around each glyph so linear filtering never picks up a neighbour

int ClampSize(int size) { return std::clamp(size, 1, Font::MAX_SIZE); }

// One counter serves all fonts. It starts at 1, so an id of 0 marks a glyph that was never stored
// on a page.
uint64_t NextPageId() {
  static uint64_t last = 0;
  return ++last;
}

// One atlas texture filled shelf by shelf.
struct Page {
  std::shared_ptr<Texture> texture;
  std::vector<uint8_t> pixels;  // what the texture holds, PAGE_SIZE x PAGE_SIZE RGBA
  uint64_t id = 0;
  int shelfX = PADDING, shelfY = PADDING, shelfHeight = 0;

  bool Place(int w, int h, int& x, int& y) {
    // Example: five 100x20 glyphs land at x = 1, 102, 203, 304 and 405. A sixth would need 506 +
    // 100 + 1 > 512, so it opens a shelf at y = 1 + 20 + 1 = 22.
    if (shelfX + w + PADDING > PAGE_SIZE) {
      shelfY += shelfHeight + PADDING;
      shelfX = PADDING;
      shelfHeight = 0;
    }
    // A new shelf cannot help a glyph wider than 510, so width is tested separately from the
    // height left.
    if (shelfY + h + PADDING > PAGE_SIZE || w + 2 * PADDING > PAGE_SIZE) return false;
    x = shelfX;
    y = shelfY;
    shelfX += w + PADDING;
    shelfHeight = std::max(shelfHeight, h);
    return true;
  }
};

}  // namespace

struct Font::Impl {
  RenderDevice& device;
  std::string name;
  std::vector<uint8_t> bytes;  // SDL_ttf reads the face from here lazily, so it lives as long as the font
  std::unordered_map<int, TTF_Font*> sizes;
  std::unordered_map<uint64_t, Glyph> glyphs;
  std::vector<Page> pages;
  std::vector<uint8_t> scratch;
  bool ttfStarted = false;

  Impl(RenderDevice& d, std::vector<uint8_t> b, std::string n) : device(d), name(std::move(n)), bytes(std::move(b)) {}
  ~Impl() {
    for (auto& [size, font] : sizes)
      if (font != nullptr) TTF_CloseFont(font);
    // Faces must be closed before SDL_ttf shuts down, and the quit has to pair with a successful
    // TTF_Init.
    if (ttfStarted) TTF_Quit();
  }

  TTF_Font* AtSize(int size) {
    if (auto it = sizes.find(size); it != sizes.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = rw != nullptr ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (font == nullptr) Log::Warning(MODULE, "cannot open font " + name + " at size " + std::to_string(size));
    // A failed size is cached as null too, so it is neither reopened nor logged again.
    sizes.emplace(size, font);
    return font;
  }

  bool Store(SDL_Surface* rgba, Glyph& glyph) {
    int x = 0, y = 0;
    // Only the last page is tried; space left on earlier pages is not revisited.
    if (pages.empty() || !pages.back().Place(rgba->w, rgba->h, x, y)) {
      std::vector<uint8_t> blank(static_cast<size_t>(PAGE_SIZE) * PAGE_SIZE * 4, 0);
      Page page;
      page.texture = Texture::FromPixels(device, PAGE_SIZE, PAGE_SIZE, blank);
      if (!page.texture) return false;
      page.pixels = std::move(blank);
      page.id = NextPageId();
      pages.push_back(std::move(page));
      if (!pages.back().Place(rgba->w, rgba->h, x, y)) {
        Log::Warning(MODULE, "glyph larger than an atlas page in font " + name);
        return false;
      }
    }
    // Surface rows may be padded to `pitch`, so they are packed tightly here for the texture
    // update.
    scratch.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int row = 0; row < rgba->h; ++row) {
      const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(row) * rgba->pitch;
      std::copy(src, src + rgba->w * 4, scratch.begin() + static_cast<ptrdiff_t>(row) * rgba->w * 4);
    }
    Page& page = pages.back();
    page.texture->Update(x, y, rgba->w, rgba->h, scratch);
    for (int row = 0; row < rgba->h; ++row)
      std::copy(scratch.begin() + static_cast<ptrdiff_t>(row) * rgba->w * 4,
                scratch.begin() + static_cast<ptrdiff_t>(row + 1) * rgba->w * 4,
                page.pixels.begin() + (static_cast<ptrdiff_t>(y + row) * PAGE_SIZE + x) * 4);
    glyph.page = page.texture.get();
    // Growing `pages` moves the Page objects but not their heap buffers, so this pointer survives
    // as long as `pixels` is never resized.
    glyph.pixels = page.pixels.data();
    glyph.pageId = page.id;
    glyph.source = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(rgba->w),
                    static_cast<float>(rgba->h)};
    return true;
  }

  Glyph Render(uint32_t codepoint, int size) {
    Glyph glyph;
    TTF_Font* font = AtSize(size);
    if (font == nullptr) return glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0)
      glyph.advance = static_cast<float>(advance);
    // If the metrics call fails, both bounds are still 0, so the glyph comes back blank with no
    // advance.
    if (codepoint == ' ' || codepoint == '\t' || maxX <= minX) return glyph;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return glyph;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) return glyph;
    // SDL_ttf draws a lone glyph with its pen at x = 0, shifted right when the glyph hangs left of the pen.
    glyph.offsetX = static_cast<float>(std::min(0, minX));
    glyph.width = static_cast<float>(rgba->w);
    glyph.height = static_cast<float>(rgba->h);
    if (!Store(rgba, glyph)) glyph.page = nullptr;
    SDL_FreeSurface(rgba);
    return glyph;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying `impl_` needs the complete Impl.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(RenderDevice& device, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning(MODULE, "font not found: " + path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromBytes(device, std::move(bytes), path);
}

std::shared_ptr<Font> Font::FromBytes(RenderDevice& device, std::vector<uint8_t> bytes, std::string name) {
  if (!device.IsReady()) {
    Log::Error(MODULE, "cannot load font " + name + ": no render device");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(device, std::move(bytes), std::move(name));
  if (TTF_Init() != 0) {
    Log::Error(MODULE, std::string("cannot start SDL_ttf: ") + TTF_GetError());
    return nullptr;
  }
  impl->ttfStarted = true;
  // Opening one size tests the bytes. On failure `impl` goes out of scope and its destructor
  // balances TTF_Init.
  if (impl->AtSize(16) == nullptr) {
    Log::Warning(MODULE, "not a usable font: " + impl->name);
    return nullptr;
  }
  return std::shared_ptr<Font>(new Font(std::move(impl)));
}

const Glyph& Font::GetGlyph(uint32_t codepoint, int size) {
  size = ClampSize(size);
  // Size fills the high 32 bits and the codepoint the low ones, so the pairs cannot collide.
  // Clamping comes first, so sizes 256 and 300 share an entry.
  uint64_t key = (static_cast<uint64_t>(size) << 32) | codepoint;
  auto it = impl_->glyphs.find(key);
  // Blank results are cached as well. References to unordered_map elements survive rehashing, so
  // later insertions leave the returned glyph valid.
  if (it == impl_->glyphs.end()) it = impl_->glyphs.emplace(key, impl_->Render(codepoint, size)).first;
  return it->second;
}

FontMetrics Font::Metrics(int size) {
  FontMetrics m;
  TTF_Font* font = impl_->AtSize(ClampSize(size));
  if (font == nullptr) return m;
  m.ascent = static_cast<float>(TTF_FontAscent(font));
  m.height = static_cast<float>(TTF_FontHeight(font));
  m.lineSkip = static_cast<float>(TTF_FontLineSkip(font));
  return m;
}

const std::string& Font::Name() const { return impl_->name; }

int Font::PageCount() const { return static_cast<int>(impl_->pages.size()); }

}  // namespace eng
