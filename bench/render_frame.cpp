// One offscreen frame of 1,000 sprites, 200 text labels and 500 particle quads, drawn three ways over the same
// quads: through our DrawList + SpriteBatch (layout, sorting and batching included), and as plain SDL loops
// calling SDL_RenderGeometry or SDL_RenderCopyEx once per quad (layout done beforehand). The goal is that ours
// costs at most 1.5x the plain loop; each is run five times and the ratios of the medians are printed after
// the table.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"

namespace {

constexpr int SPRITES = 1000;
constexpr int LABELS = 200;
constexpr int PARTICLES = 500;
constexpr int KINDS = 6;  // distinct sprite textures, like bubble colours

struct Scene {
  eng::RenderDevice device;
  eng::Camera camera;
  std::vector<std::shared_ptr<eng::Texture>> textures;
  std::vector<eng::Sprite> sprites;
  std::unique_ptr<eng::Shapes> shapes;
  std::shared_ptr<eng::Font> font;
  std::vector<eng::SpriteDraw> spriteDraws;
  std::vector<eng::QuadDraw> particles;
  std::vector<std::string> labelTexts;
  std::vector<eng::ScreenTextPlacement> labelPlaces;
  eng::TextStyle labelStyle;
  // The same frame as plain per-quad data: texture, renderer-space corners, UVs, colour.
  struct PlainQuad {
    SDL_Texture* texture;
    SDL_Vertex v[4];
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
  };
  std::vector<PlainQuad> plain;
  eng::DrawList list;
  eng::SpriteBatch batch;
  int lastDrawCalls = 0;

  Scene() {
    eng::WindowConfig config;
    config.headless = true;
    // Our batching against plain SDL loops, both on the software renderer, which draws as it is called.
    config.renderer = "software";
    if (!device.Init(config)) std::abort();
    camera.SetScreenSize(device.ScreenSize());
    for (int k = 0; k < KINDS; ++k) {
      std::vector<uint8_t> px(64 * 64 * 4);
      for (int i = 0; i < 64 * 64; ++i) {
        int x = i % 64 - 32, y = i / 64 - 32;
        bool inside = x * x + y * y < 31 * 31;
        px[i * 4] = static_cast<uint8_t>(60 + 30 * k);
        px[i * 4 + 1] = static_cast<uint8_t>(200 - 25 * k);
        px[i * 4 + 2] = static_cast<uint8_t>(40 * k);
        px[i * 4 + 3] = inside ? 255 : 0;
      }
      textures.push_back(eng::Texture::FromPixels(device, 64, 64, px));
      sprites.push_back(eng::Sprite::FromTexture(textures.back(), 100));
    }
    shapes = std::make_unique<eng::Shapes>(device);
    font = eng::Font::Load(device, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!font) std::abort();

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> wx(-2.6f, 2.6f), wy(-4.8f, 4.8f), unit(0, 1);
    for (int i = 0; i < SPRITES; ++i) {
      eng::SpriteDraw d;
      int kind = i % KINDS;
      d.sprite = &sprites[static_cast<size_t>(kind)];
      d.position = {wx(rng), wy(rng), 0};
      d.rotation = i % 10 == 0 ? unit(rng) * 360 : 0;
      d.order = kind;  // bubbles of one colour share an order, so each colour is one batch
      spriteDraws.push_back(d);
    }
    for (int i = 0; i < PARTICLES; ++i) {
      eng::QuadDraw q;
      q.rect = {unit(rng) * 530, unit(rng) * 950, 10, 10};
      q.sprite = &shapes->SoftCircle();
      q.color = eng::Color(1, unit(rng), 0.2f, 0.4f + 0.6f * unit(rng));
      q.layer = eng::SortingLayers::EFFECT;
      particles.push_back(q);
    }
    labelStyle.font = font.get();
    labelStyle.size = 18;
    labelStyle.hAlign = eng::HAlign::Center;
    for (int i = 0; i < LABELS; ++i) {
      labelTexts.push_back("Score " + std::to_string(1000 + i * 37));
      eng::ScreenTextPlacement p;
      p.box = {unit(rng) * 440, unit(rng) * 930, 100, 24};
      labelPlaces.push_back(p);
    }
    BuildPlain();
  }

  void Submit() {
    list.Begin(camera);
    for (const eng::SpriteDraw& d : spriteDraws) list.AddSprite(d);
    for (const eng::QuadDraw& q : particles) list.AddQuad(q);
    for (int i = 0; i < LABELS; ++i) list.AddScreenText(labelTexts[static_cast<size_t>(i)], labelStyle, labelPlaces[static_cast<size_t>(i)]);
  }

  // Turns our submissions into one plain quad each (in submission order), so the plain loops draw exactly the
  // same pixels from the same textures without any of our code in the frame.
  void BuildPlain() {
    Submit();
    const auto& vs = list.Vertices();
    const auto& is = list.Indices();
    for (const eng::DrawItem& item : list.Items()) {
      for (uint32_t k = 0; k < item.indexCount; k += 6) {
        uint32_t i0 = is[item.firstIndex + k];
        PlainQuad q{};
        q.texture = item.texture->Native();
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f, minU = 1, minV = 1, maxU = 0, maxV = 0;
        for (int c = 0; c < 4; ++c) {
          const eng::DrawVertex& dv = vs[i0 + static_cast<uint32_t>(c)];
          q.v[c] = {{dv.x, dv.y}, {dv.r, dv.g, dv.b, dv.a}, {dv.u, dv.v}};
          minX = std::min(minX, dv.x);
          maxX = std::max(maxX, dv.x);
          minY = std::min(minY, dv.y);
          maxY = std::max(maxY, dv.y);
          minU = std::min(minU, dv.u);
          maxU = std::max(maxU, dv.u);
          minV = std::min(minV, dv.v);
          maxV = std::max(maxV, dv.v);
        }
        int tw = item.texture->Width(), th = item.texture->Height();
        q.src = {static_cast<int>(minU * tw), static_cast<int>(minV * th), static_cast<int>((maxU - minU) * tw),
                 static_cast<int>((maxV - minV) * th)};
        // Rotated sprites: unrotated destination of the sprite's size and the angle, like a hand-written loop.
        float ex = q.v[1].position.x - q.v[0].position.x, ey = q.v[1].position.y - q.v[0].position.y;
        float w = std::hypot(ex, ey);
        float h = std::hypot(q.v[3].position.x - q.v[0].position.x, q.v[3].position.y - q.v[0].position.y);
        float cx = (minX + maxX) * 0.5f, cy = (minY + maxY) * 0.5f;
        q.dst = {cx - w * 0.5f, cy - h * 0.5f, w, h};
        q.angle = -std::atan2(-ey, ex) * 180.0 / 3.14159265358979;
        q.flip = SDL_FLIP_NONE;
        plain.push_back(q);
      }
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_OurFrame(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    s.device.BeginFrame(eng::Color(0.1f, 0.1f, 0.2f));
    s.Submit();
    eng::FrameStats stats = s.batch.Draw(s.device, s.list);
    s.device.EndFrame();
    s.lastDrawCalls = stats.drawCalls;
  }
  state.counters["drawCalls"] = s.lastDrawCalls;
  state.counters["quads"] = static_cast<double>(s.plain.size());
}

void BM_PlainRenderGeometry(benchmark::State& state) {
  Scene& s = TheScene();
  SDL_Renderer* r = s.device.NativeRenderer();
  static const int QUAD[6] = {0, 1, 2, 0, 2, 3};
  for (auto _ : state) {
    s.device.BeginFrame(eng::Color(0.1f, 0.1f, 0.2f));
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (const Scene::PlainQuad& q : s.plain) SDL_RenderGeometry(r, q.texture, q.v, 4, QUAD, 6);
    s.device.EndFrame();
  }
  state.counters["drawCalls"] = static_cast<double>(s.plain.size());
}

void BM_PlainRenderCopyEx(benchmark::State& state) {
  Scene& s = TheScene();
  SDL_Renderer* r = s.device.NativeRenderer();
  for (auto _ : state) {
    s.device.BeginFrame(eng::Color(0.1f, 0.1f, 0.2f));
    for (const Scene::PlainQuad& q : s.plain) {
      SDL_SetTextureColorMod(q.texture, q.v[0].color.r, q.v[0].color.g, q.v[0].color.b);
      SDL_SetTextureAlphaMod(q.texture, q.v[0].color.a);
      SDL_RenderCopyExF(r, q.texture, &q.src, &q.dst, q.angle, nullptr, q.flip);
    }
    s.device.EndFrame();
  }
  for (const Scene::PlainQuad& q : s.plain) {
    SDL_SetTextureColorMod(q.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(q.texture, 255);
  }
  state.counters["drawCalls"] = static_cast<double>(s.plain.size());
}

constexpr int REPETITIONS = 5;
BENCHMARK(BM_OurFrame)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS);
BENCHMARK(BM_PlainRenderGeometry)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS);
BENCHMARK(BM_PlainRenderCopyEx)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS);

// Prints the usual table and remembers each benchmark's median time per frame over its repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        times[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ours = reporter.times.find("BM_OurFrame");
  for (const char* plain : {"BM_PlainRenderGeometry", "BM_PlainRenderCopyEx"}) {
    auto it = reporter.times.find(plain);
    if (ours != reporter.times.end() && it != reporter.times.end() && it->second > 0)
      std::printf("ours / %s = %.2fx of the medians (goal <= 1.50x)\n", plain + 3, ours->second / it->second);
  }
  benchmark::Shutdown();
  return 0;
}
