#include "engine/scene/Graphics.h"

#include <chrono>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/Resources.h"
#include "engine/i18n/Localization.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameTimings.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/SceneCamera.h"

namespace eng {
namespace {

// Render passes a renderer's bounds must stay the same, out of view, before it is parked (half a second at 60 Hz):
// what moves now and then is not parked and unparked over and over.
constexpr uint64_t PARK_AFTER_PASSES = 30;

constexpr const char* FONT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Covers Japanese (and Latin), for languages the DejaVu faces do not write.
constexpr const char* FONT_CJK = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

struct SpriteInfo {
  std::string file;
  Vec2 pivot{0.5f, 0.5f};  // bottom-left origin
  float pixelsPerUnit = 100;
};

struct Overlay {
  int order;
  std::function<void(DrawList&)> submit;
};

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct GraphicsState {
  RenderDevice* device = nullptr;
  std::unique_ptr<TextureCache> textures;
  std::unique_ptr<TextureCache> loaded;
  std::unordered_map<std::string, SpriteInfo> table;
  bool tableLoaded = false;
  // Looked up by string_view without building a key: a level start asks for a sprite by name for every cell.
  std::unordered_map<std::string, std::unique_ptr<Sprite>, NameHash, std::equal_to<>> sprites;
  std::set<std::string, std::less<>> missing;
  std::deque<std::string> prefetch;
  std::function<void(std::string_view)> loadObserver;
  std::shared_ptr<Font> regular, bold, cjk;
  bool fontsTried = false, cjkTried = false;
  // Labels drawn from textures of their own on the software renderer, where every glyph copy is blended pixel
  // by pixel on the CPU; a GPU draws the glyph quads of one atlas in a batch for next to nothing, at the
  // positions between pixels it is given.
  std::unique_ptr<TextCache> texts;
  SortingLayers layers;
  DrawList list;
  SpriteBatch batch;
  FrameStats stats;
  double batchMs = 0;
  Color clear{0.08f, 0.1f, 0.16f, 1};
  std::vector<Overlay> overlays;
  std::vector<Renderer*> renderers;  // the render pass's list, kept to spare an allocation a frame
  uint64_t passes = 0;
  bool drawing = true;
};

GraphicsState& G() {
  static GraphicsState g;
  return g;
}

void LoadTable() {
  GraphicsState& g = G();
  if (g.tableLoaded) return;
  g.tableLoaded = true;
  auto text = Resources::LoadText("Sprites/sprites");
  if (!text) return;
  auto parsed = Json::Parse(*text);
  if (!parsed.ok) {
    Log::Error("graphics", "sprite table is not valid JSON: " + parsed.error.message);
    return;
  }
  for (const auto& [name, v] : parsed.value["sprites"].Members()) {
    SpriteInfo info;
    info.file = v["file"].AsString();
    // The table writes pivots from the top-left corner, y down.
    auto pivot = v["pivot"].Items();
    if (pivot.size() == 2) info.pivot = {pivot[0].AsFloat(0.5f), 1.f - pivot[1].AsFloat(0.5f)};
    info.pixelsPerUnit = v["pixelsPerUnit"].AsFloat(100);
    g.table[name] = std::move(info);
  }
}

std::string StripExtension(const std::string& file) {
  auto dot = file.rfind('.');
  auto slash = file.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
  return file.substr(0, dot);
}

}  // namespace

void Graphics::Init(RenderDevice* device) {
  GraphicsState& g = G();
  g.device = device;
  g.sprites.clear();
  g.missing.clear();
  g.prefetch.clear();
  g.textures.reset();
  g.loaded.reset();
  g.texts.reset();
  if (device) {
    auto bytes = [](std::string_view path) { return Resources::LoadBytes(path); };
    g.textures = std::make_unique<TextureCache>(*device, bytes);
    g.loaded = std::make_unique<TextureCache>(*device, bytes);
    g.texts = std::make_unique<TextCache>(*device);
  }
}

void Graphics::Shutdown() {
  GraphicsState& g = G();
  g.sprites.clear();
  g.prefetch.clear();
  g.textures.reset();
  g.loaded.reset();
  g.list.SetTextCache(nullptr);
  g.texts.reset();  // before the fonts whose glyphs it holds
  g.regular.reset();
  g.bold.reset();
  g.cjk.reset();
  g.fontsTried = g.cjkTried = false;
  g.overlays.clear();
  g.device = nullptr;
}

RenderDevice* Graphics::Device() { return G().device; }

const TextCache* Graphics::Texts() { return G().texts.get(); }

Vec2 Graphics::ScreenSize() { return G().device ? G().device->ScreenSize() : Vec2{540, 960}; }

const Sprite* Graphics::GetSprite(std::string_view name) {
  GraphicsState& g = G();
  if (auto it = g.sprites.find(name); it != g.sprites.end()) return it->second.get();
  std::string key(name);
  if (g.missing.count(key)) return nullptr;
  LoadTable();
  SpriteInfo info;
  if (auto it = g.table.find(key); it != g.table.end())
    info = it->second;
  else
    info.file = key;
  // Without a device (headless tests) a sprite keeps its table metrics but has no texture.
  std::shared_ptr<Texture> texture = g.textures ? g.textures->Acquire(StripExtension(info.file)) : nullptr;
  bool available =
      g.textures ? texture != nullptr : (g.table.count(key) != 0 || Resources::Exists(StripExtension(info.file)));
  if (!available) {
    g.missing.insert(key);
    Log::Warning("graphics", "sprite not available: " + key);
    return nullptr;
  }
  auto sprite = std::make_unique<Sprite>(Sprite::FromTexture(std::move(texture), info.pixelsPerUnit));
  sprite->pivot = info.pivot;
  const Sprite* raw = sprite.get();
  g.sprites[key] = std::move(sprite);
  if (g.loadObserver) g.loadObserver(key);
  return raw;
}

void Graphics::Prefetch(std::vector<std::string> names) {
  GraphicsState& g = G();
  g.prefetch.assign(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
}

void Graphics::PrefetchStep(double budgetMs) {
  GraphicsState& g = G();
  if (g.prefetch.empty()) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  do {
    const std::string name = std::move(g.prefetch.front());
    g.prefetch.pop_front();
    GetSprite(name);
  } while (!g.prefetch.empty() &&
           std::chrono::duration<double, std::milli>(Clock::now() - start).count() < budgetMs);
}

size_t Graphics::PrefetchPending() { return G().prefetch.size(); }

void Graphics::SetLoadObserver(std::function<void(std::string_view)> observer) {
  G().loadObserver = std::move(observer);
}

const Sprite* Graphics::FindSprite(std::string_view name) {
  const GraphicsState& g = G();
  const auto it = g.sprites.find(name);
  return it == g.sprites.end() ? nullptr : it->second.get();
}

const Sprite* Graphics::MakeSprite(std::string name, int width, int height, const uint8_t* rgba, float pixelsPerUnit) {
  GraphicsState& g = G();
  auto sprite = std::make_unique<Sprite>();
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->source = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
  if (g.device) {
    auto texture = Texture::FromPixels(*g.device, width, height, std::span<const uint8_t>(rgba, static_cast<size_t>(width) * static_cast<size_t>(height) * 4));
    if (!texture) return nullptr;
    *sprite = Sprite::FromTexture(texture, pixelsPerUnit);
  }
  const Sprite* raw = sprite.get();
  g.sprites[std::move(name)] = std::move(sprite);
  return raw;
}

TextureCache* Graphics::LoadedTextures() { return G().loaded.get(); }

Font* Graphics::DefaultFont(bool bold) { return DefaultFontShared(bold).get(); }

std::shared_ptr<Font> Graphics::DefaultFontShared(bool bold) {
  GraphicsState& g = G();
  if (g.device && Localization::Shared().CurrentLanguage() == "Japanese") {
    if (!g.cjkTried) {
      g.cjkTried = true;
      g.cjk = Font::Load(*g.device, FONT_CJK);
    }
    if (g.cjk) return g.cjk;
  }
  if (!g.fontsTried && g.device) {
    g.fontsTried = true;
    g.regular = Font::Load(*g.device, FONT_REGULAR);
    g.bold = Font::Load(*g.device, FONT_BOLD);
    if (!g.bold) g.bold = g.regular;
  }
  return bold ? g.bold : g.regular;
}

SortingLayers& Graphics::Layers() { return G().layers; }
Color Graphics::ClearColor() { return G().clear; }
void Graphics::SetClearColor(Color c) { G().clear = c; }

void Graphics::AddOverlay(int order, std::function<void(DrawList&)> submit) {
  auto& o = G().overlays;
  auto it = std::upper_bound(o.begin(), o.end(), order, [](int v, const Overlay& x) { return v < x.order; });
  o.insert(it, {order, std::move(submit)});
}

void Graphics::RenderFrame() {
  GraphicsState& g = G();
  if (!g.device || !g.device->IsReady()) return;
  // Nobody sees a minimised or hidden window: nothing is drawn until it comes back.
  if (World::InBackground()) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  SceneCamera* main = SceneCamera::Main();
  Camera camera = main ? main->View() : Camera{};
  camera.SetScreenSize(g.device->ScreenSize());
  g.list.SetTextCache(g.texts.get());
  g.list.Begin(camera);
  g.list.SetSnap(g.device->IsAccelerated() ? DrawList::Snap::All : DrawList::Snap::Upright);
  Rect view = camera.WorldBounds();
  // Still renderers out of view are parked: the pass skips them at the cost of a flag, so its work follows what
  // is seen and what moves, not the size of the level. The view coming over one brings it back first.
  Renderer::UnparkIn(view);
  // Plain pointers: a renderer is destroyed only at the end of the frame, and one that leaves the registry
  // during a visibility callback changes the epoch, after which the rest is taken from the registry again.
  const uint64_t pass = ++g.passes;
  uint64_t epoch = Renderer::RegistryEpoch();
  Renderer::CollectUnparked(g.renderers);
  for (size_t i = 0; i < g.renderers.size(); ++i) {
    if (Renderer::RegistryEpoch() != epoch) {
      epoch = Renderer::RegistryEpoch();
      Renderer::CollectUnparked(g.renderers);
      i = 0;
      if (g.renderers.empty()) break;
    }
    Renderer* r = g.renderers[i];
    if (r->passNumber_ == pass || r->IsParked()) continue;
    r->passNumber_ = pass;
    if (!r->IsActiveAndEnabled()) continue;
    if (r->layerIndex_ < 0) r->layerIndex_ = g.layers.IndexOf(r->SortingLayerName());
    bool visible = view.Overlaps(r->CurrentBounds(pass));
    if (visible != r->visible_) r->SetVisible(visible);
    if (visible && r->IsActiveAndEnabled()) r->Submit(g.list);
    else if (!visible && !r->visible_ && pass - r->stillSince_ >= PARK_AFTER_PASSES && r->keptSource_ != nullptr &&
             r->keptSource_ == r->BoundsSource() && r->IsActiveAndEnabled())
      r->Park();
  }
  Renderer::DropParked();
  for (auto& o : g.overlays) o.submit(g.list);
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  if (!g.drawing) {
    g.batch.SkipFrame(*g.device);
    g.stats = FrameStats{};
    g.stats.changed = g.stats.whole = false;
    g.batchMs = 0;
    if (FrameTimings::Recording()) FrameTimings::SetRenderShare(ms(Clock::now() - start), 0, 0, false);
    return;
  }
  // The batch clears only when the first thing it draws does not cover the view.
  g.device->BeginFrame(std::nullopt);
  const Clock::time_point listed = Clock::now();
  g.stats = g.batch.Draw(*g.device, g.list, main ? main->background : g.clear);
  const Clock::time_point submitted = Clock::now();
  g.batchMs = std::chrono::duration<double, std::milli>(submitted - listed).count();
  // A frame that changed nothing leaves the window showing the last one.
  const bool present = g.stats.changed || g.device->PresentWanted();
  // A frame drawn in part shows only its changed parts where the window allows it (never when a present of the
  // whole was asked for).
  if (present && (g.stats.whole || !g.device->PresentPart(g.batch.ChangedRegions()))) g.device->EndFrame();
  if (FrameTimings::Recording()) {
    if (present) g.device->Finish();
    FrameTimings::SetRenderShare(ms(submitted - start), ms(Clock::now() - submitted), g.stats.drawCalls,
                                 g.stats.changed);
  }
}

void Graphics::SetDrawing(bool on) { G().drawing = on; }
bool Graphics::Drawing() { return G().drawing; }

const FrameStats& Graphics::LastStats() { return G().stats; }
const DrawList& Graphics::LastDrawList() { return G().list; }
SpriteBatch& Graphics::Batch() { return G().batch; }
double Graphics::LastBatchMilliseconds() { return G().batchMs; }

}  // namespace eng
