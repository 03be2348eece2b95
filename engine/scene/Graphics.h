#pragma once
// The drawing service of the scene layer: the device, the sprite library (assets/Sprites/
// sprites.json plus images by path), fonts, sorting layers, and the frame's render pass.
// Works without a device too (tests of game logic): sprites then resolve to metadata with
// no texture and nothing is drawn. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"

namespace eng {

class RenderDevice;
class DrawList;
class SpriteBatch;
class Font;
class SortingLayers;
class TextCache;
class TextureCache;
struct Sprite;
struct FrameStats;

class Graphics {
 public:
  // `device` may be null. The device must outlive Shutdown.
  static void Init(RenderDevice* device);
  static void Shutdown();
  static RenderDevice* Device();
  static Vec2 ScreenSize();

  // A sprite by name from the sprite table ("bubble_blue", "Background/3"), or an image by
  // path under assets/ (pivot at the centre, 100 pixels per unit). Null (logged once) when
  // missing or undecodable. The pointer stays valid until Shutdown.
  static const Sprite* GetSprite(std::string_view name);
  // Sprites a scene about to open will ask for, loaded a few at a time by PrefetchStep at the end of each
  // frame, so that the scene's first frame does not decode every picture at once. Names already loaded are
  // skipped; a name that is missing logs as GetSprite does. Replaces what is still queued.
  static void Prefetch(std::vector<std::string> names);
  // Loads queued sprites until `budgetMs` of this call's time is spent (at least one per call). Frame loop.
  static void PrefetchStep(double budgetMs);
  static size_t PrefetchPending();
  // Called with the name of every sprite the library loads for the first time (tests; empty to stop).
  static void SetLoadObserver(std::function<void(std::string_view)> observer);
  // The sprite already in the library under `name` (made by MakeSprite or loaded by GetSprite), or null; loads
  // and logs nothing. Valid until Shutdown or the next Init, like every sprite of the library.
  static const Sprite* FindSprite(std::string_view name);
  // A sprite made from raw RGBA pixels (rows from the top), registered under `name`.
  static const Sprite* MakeSprite(std::string name, int width, int height, const uint8_t* rgba, float pixelsPerUnit = 100);
  // Pictures that components load from raw bytes by path, apart from the sprite library: each holder takes
  // and gives back its own reference, so a texture lives exactly as long as something shows it. Emptied by
  // Init and Shutdown; null without a device.
  static TextureCache* LoadedTextures();
  // Labels drawn from textures of their own (used on the software renderer); null without a device.
  static const TextCache* Texts();
  static Font* DefaultFont(bool bold = false);
  static std::shared_ptr<Font> DefaultFontShared(bool bold = false);
  static SortingLayers& Layers();

  static Color ClearColor();
  static void SetClearColor(Color c);
  // Drawn after the world: the UI canvas, debug overlays. Lower order draws first.
  static void AddOverlay(int order, std::function<void(DrawList&)> submit);
  // The render pass: camera from the main scene camera, every renderer, the overlays, then the batch.
  static void RenderFrame();
  // On by default. Off, the render pass still builds each frame's list as it does when drawing (every
  // renderer's visibility and parking, the overlays, the UI's drawn elements, the labels' textures), but hands
  // nothing to the device: the picture stays the one drawn last, nothing is presented, and the first frame
  // drawn after is drawn whole. For a run that reads the pixels of a few frames only (the layout check reads
  // them at its stops); what the game does and when does not depend on it.
  static void SetDrawing(bool on);
  static bool Drawing();
  static const FrameStats& LastStats();
  // The draw list of the last frame (tests inspect it).
  static const DrawList& LastDrawList();
  // The render pass's batch: checks and benchmarks draw the last frame again whole through it.
  static SpriteBatch& Batch();
  // How long the last frame's batch took to compare and hand its draws to the renderer, milliseconds.
  static double LastBatchMilliseconds();
};

}  // namespace eng
