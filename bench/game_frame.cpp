// The gameplay frame of the real game: the executable's boot, the gameplay scene as the game builds it, a level
// played with scripted shots, on the fixed 1/60 s step. Each configuration (renderer x screen size x an 11-row
// or a 200-row level) runs in a child process of its own, as the game would, and reports update, draw submission
// and present per frame (median and 95th percentile). On the software renderer every frame is also drawn a
// second time the way the engine drew before it spared pixel work (every texture blended and filtered, the view
// cleared, backgrounds stretched each frame), so the two are compared on the same frames. The goals' ratios are
// printed at the end. Run from anywhere: `build/release/bench/game_frame` (`--quick` for fewer frames and one
// round instead of three).
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/CommandLine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/scene/FrameTimings.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCamera.h"
#include "game/screens/GameScenes.h"

namespace fs = std::filesystem;

namespace {

constexpr int WARM_UP_FRAMES = 300;  // boot, loader, level banner: 5 s of the fixed step
constexpr int RECORDED_FRAMES = 900;
constexpr int QUICK_FRAMES = 240;
constexpr int ROUNDS = 3;
constexpr int FLOOR_FRAMES = 400;

struct Config {
  std::string renderer;
  int width, height;
  int rows;
  std::string Name() const {
    return renderer + " " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(rows) + " rows";
  }
};

// A level of `rows` full rows of five colours in pairs, so that shots pop groups and drop what hangs below.
std::string LevelText(int rows) {
  std::string text = "{\"id\": 1, \"steps_num\": 80, \"target_bubbles\": {\"type_4\": 11}, "
                     "\"target_scores\": [100, 200, 300], \"bubbles\": [";
  const int ids[] = {1, 2, 3, 4, 5};
  for (int y = 1; y <= rows; ++y)
    for (int x = 0; x < 11; ++x)
      text += std::string(y > 1 || x > 0 ? ", " : "") + "{\"id\": " + std::to_string(ids[(x / 2 + y / 2) % 5]) +
              ", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}";
  return text + "]}";
}

// A shot every 1.6 s from 4 s on, aimed up at ten points across a 540-wide screen (scaled to the size).
std::string ShotScript(int width, int height) {
  std::ostringstream out;
  const int xs[] = {150, 390, 270, 100, 440, 200, 340, 60, 480, 270};
  const double sx = width / 540.0, sy = height / 960.0;
  double t = 4.0;
  for (int i = 0; i < 60; ++i, t += 1.6) {
    const double x = xs[i % 10] * sx, y = 600 * sy;
    out << t << " down " << x << " " << y << "\n"
        << t + 0.1 << " move " << x + 5 * sx << " " << y + 10 * sy << "\n"
        << t + 0.3 << " up " << x + 5 * sx << " " << y + 10 * sy << "\n";
  }
  return out.str();
}

// The frame's draw list drawn as the engine drew before: cleared first, every texture blended and linearly
// filtered, each batch of one texture and clip in one call, nothing kept between frames. Returns milliseconds,
// the renderer's drawing included.
double DrawTheEarlierWay(eng::RenderDevice& device, const eng::DrawList& list, eng::Color clear) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  SDL_Renderer* renderer = device.NativeRenderer();
  const auto& items = list.Items();
  const auto& vertices = list.Vertices();
  const auto& indices = list.Indices();
  std::vector<uint32_t> order(items.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return items[a].key < items[b].key; });
  device.BeginFrame(clear);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  std::vector<int> batch;
  const eng::DrawItem* batchItem = nullptr;
  auto flush = [&] {
    if (batch.empty()) return;
    eng::Texture* t = batchItem->texture;
    if (t != nullptr) t->UseModes(true, true);
    SDL_Texture* native = t != nullptr ? t->Native() : nullptr;
    if (batchItem->clip >= 0) {
      const eng::Rect& c = list.Clips()[static_cast<size_t>(batchItem->clip)];
      SDL_Rect r{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.width), static_cast<int>(c.height)};
      SDL_RenderSetClipRect(renderer, &r);
    } else {
      SDL_RenderSetClipRect(renderer, nullptr);
    }
    if (t == nullptr || native != nullptr) {
      // As before, SDL is handed only the span of vertices the batch uses.
      const int low = *std::min_element(batch.begin(), batch.end());
      const int high = *std::max_element(batch.begin(), batch.end());
      for (int& index : batch) index -= low;
      const int stride = static_cast<int>(sizeof(eng::DrawVertex));
      const char* base = reinterpret_cast<const char*>(vertices.data() + low);
      SDL_RenderGeometryRaw(renderer, native, reinterpret_cast<const float*>(base + offsetof(eng::DrawVertex, x)),
                            stride, reinterpret_cast<const SDL_Color*>(base + offsetof(eng::DrawVertex, r)), stride,
                            reinterpret_cast<const float*>(base + offsetof(eng::DrawVertex, u)), stride,
                            high - low + 1, batch.data(), static_cast<int>(batch.size()), 4);
    }
    batch.clear();
  };
  for (uint32_t i : order) {
    const eng::DrawItem& item = items[i];
    if (item.indexCount == 0) continue;
    if (batchItem == nullptr || item.texture != batchItem->texture || item.clip != batchItem->clip) {
      flush();
      batchItem = &item;
    }
    for (uint32_t k = 0; k < item.indexCount; ++k) batch.push_back(static_cast<int>(indices[item.firstIndex + k]));
  }
  flush();
  SDL_RenderSetClipRect(renderer, nullptr);
  device.EndFrame();
  device.Finish();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The frames after warm-up, in a function of their own so that a profiler can be told to take only them
// (valgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame() { eng::Runtime::Frame(1.0 / 60.0); }

// One configuration, in this process: prints one line "RESULT <fields>" for the parent.
int RunOne(const Config& config, int frames) {
  eng::Log::SetMinLevel(eng::LogLevel::Error);
  const fs::path dir = fs::temp_directory_path() / ("bubble_game_frame_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "levels");
  // Level 2: the first level opens with a tutorial popup, which would hold the shots back and be measured instead.
  std::ofstream(dir / "levels" / "level_1.json") << LevelText(config.rows);
  eng::Paths::SetUserDataDir((dir / "data").string());
  eng::Prefs::Open((dir / "data" / "progress.db").string());
  eng::Random::SetGlobalSeed(7);

  eng::CommandLine cli("game_frame", "");
  game::AddOptions(cli);
  const std::string levels = (dir / "levels").string();
  const char* args[] = {"game_frame", "--level", "2", "--levels", levels.c_str()};
  if (cli.Parse(5, args) != eng::CommandLine::Outcome::Run) return 2;

  eng::RuntimeOptions options;
  options.headless = true;
  options.width = config.width;
  options.height = config.height;
  options.renderer = config.renderer;
  eng::InputScript script;
  if (!script.Parse(ShotScript(config.width, config.height))) return 2;
  options.inputScript = std::move(script);
  eng::FrameTimings::SetRecording(true);
  if (!eng::Runtime::Start(options)) return 3;
  eng::RenderDevice& device = *eng::Runtime::Device();
  game::RegisterScenes();
  eng::SceneManager::LoadSceneNow(game::FIRST_SCENE);

  std::vector<double> earlier;
  const bool compare = device.RendererName() == "software";
  for (int frame = 0; frame < WARM_UP_FRAMES + frames; ++frame) {
    if (frame < WARM_UP_FRAMES) {
      eng::Runtime::Frame(1.0 / 60.0);
      continue;
    }
    MeasuredFrame();
    if (!compare) continue;
    const eng::SceneCamera* camera = eng::SceneCamera::Main();
    earlier.push_back(DrawTheEarlierWay(device, eng::Graphics::LastDrawList(),
                                        camera != nullptr ? camera->background : eng::Graphics::ClearColor()));
  }
  const eng::FrameTimingReport r = eng::FrameTimings::Summarise(WARM_UP_FRAMES);
  double earlierMedian = 0;
  if (!earlier.empty()) {
    std::sort(earlier.begin(), earlier.end());
    earlierMedian = earlier[(earlier.size() - 1) / 2];
  }
  std::vector<double> ours;  // update + submission
  for (size_t i = WARM_UP_FRAMES; i < eng::FrameTimings::Frames().size(); ++i)
    ours.push_back(eng::FrameTimings::Frames()[i].update + eng::FrameTimings::Frames()[i].submit);
  std::sort(ours.begin(), ours.end());
  const double oursMedian = ours.empty() ? 0 : ours[(ours.size() - 1) / 2];
  std::printf("RESULT %s %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %d\n", device.RendererName().c_str(),
              r.update.median, r.update.p95, r.submit.median, r.submit.p95, r.present.median, r.present.p95,
              r.total.median, earlierMedian, oursMedian, r.drawCalls);
  std::fflush(stdout);
  eng::World::SendQuit();
  eng::Runtime::Shutdown();
  eng::Prefs::Close();
  fs::remove_all(dir);
  return 0;
}

// The least frame the game draws on `renderer`: one opaque full-screen picture (a 270x480 image stretched, as the
// backgrounds are), through the same device, batch and present. Prints "FLOOR <renderer> <median ms>". What a
// renderer costs per frame whatever the scene holds: on a software GL this is the rasterizer's own fixed cost.
int RunFloor(const std::string& renderer, int width, int height, int frames) {
  eng::Log::SetMinLevel(eng::LogLevel::Error);
  eng::RenderDevice device;
  eng::WindowConfig config;
  config.headless = true;
  config.width = width;
  config.height = height;
  config.renderer = renderer;
  if (!device.Init(config)) return 3;
  std::vector<uint8_t> pixels(270 * 480 * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<uint8_t>(i / 4 % 270);
    pixels[i + 1] = static_cast<uint8_t>(i / 4 / 270 % 256);
    pixels[i + 2] = 160;
    pixels[i + 3] = 255;
  }
  const eng::Sprite picture = eng::Sprite::FromTexture(eng::Texture::FromPixels(device, 270, 480, pixels));
  eng::DrawList list;
  eng::SpriteBatch batch;
  eng::Camera camera;
  camera.SetScreenSize(device.ScreenSize());
  std::vector<double> times;
  using Clock = std::chrono::steady_clock;
  for (int frame = 0; frame < frames; ++frame) {
    const Clock::time_point start = Clock::now();
    list.Begin(camera);
    eng::QuadDraw quad;
    quad.rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    quad.sprite = &picture;
    list.AddQuad(quad);
    device.BeginFrame(std::nullopt);
    batch.Draw(device, list, eng::Color::Black());
    device.EndFrame();
    device.Finish();
    if (frame >= frames / 4) times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("FLOOR %s %.4f\n", device.RendererName().c_str(), times[(times.size() - 1) / 2]);
  std::fflush(stdout);
  device.Shutdown();
  return 0;
}

double RunFloorChild(const std::string& self, const std::string& renderer, int width, int height) {
  const std::string cmd = self + " --floor " + renderer + " " + std::to_string(width) + " " + std::to_string(height) +
                          " 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (pipe == nullptr) return 0;
  char line[256], name[32];
  double ms = 0, found = 0;
  while (std::fgets(line, sizeof line, pipe) != nullptr)
    if (std::sscanf(line, "FLOOR %31s %lf", name, &ms) == 2) found = ms;
  pclose(pipe);
  return found;
}

struct Result {
  std::string renderer;
  double update, updateP95, submit, submitP95, present, presentP95, frame, earlier, ours;
  int drawCalls;
};

std::optional<Result> RunChild(const std::string& self, const Config& c, int frames, const std::string& env = "") {
  const std::string cmd = env + self + " --one " + c.renderer + " " + std::to_string(c.width) + " " +
                          std::to_string(c.height) + " " + std::to_string(c.rows) + " " + std::to_string(frames) +
                          " 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  char line[512];
  std::optional<Result> result;
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    char renderer[32];
    Result r{};
    if (std::sscanf(line, "RESULT %31s %lf %lf %lf %lf %lf %lf %lf %lf %lf %d", renderer, &r.update, &r.updateP95,
                    &r.submit, &r.submitP95, &r.present, &r.presentP95, &r.frame, &r.earlier, &r.ours,
                    &r.drawCalls) == 11) {
      r.renderer = renderer;
      result = r;
    }
  }
  pclose(pipe);
  return result;
}

}  // namespace

// Field by field, the median of the rounds' results (the machine's other load comes and goes between rounds).
Result MedianOf(std::vector<Result> rounds) {
  Result out = rounds.front();
  auto median = [&](double Result::*field) {
    std::vector<double> v;
    for (const Result& r : rounds) v.push_back(r.*field);
    std::sort(v.begin(), v.end());
    out.*field = v[(v.size() - 1) / 2];
  };
  for (double Result::*field : {&Result::update, &Result::updateP95, &Result::submit, &Result::submitP95,
                                &Result::present, &Result::presentP95, &Result::frame, &Result::earlier, &Result::ours})
    median(field);
  return out;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--floor")
    return RunFloor(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), FLOOR_FRAMES);
  if (argc == 7 && std::string(argv[1]) == "--one")
    return RunOne({argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])}, std::atoi(argv[6]));
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  const int frames = quick ? QUICK_FRAMES : RECORDED_FRAMES;
  const int roundCount = quick ? 1 : ROUNDS;
  const std::string self = fs::canonical("/proc/self/exe").string();

  std::vector<Config> configs;
  for (const char* renderer : {"opengles2", "software"})
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
      for (int rows : {11, 200}) configs.push_back({renderer, w, h, rows});
  // Round after round of every configuration, so that a burst of other work spoils one round of each, not all
  // rounds of one.
  std::map<std::string, std::vector<Result>> rounds;
  for (int n = 0; n < roundCount; ++n)
    for (const Config& c : configs)
      if (const std::optional<Result> r = RunChild(self, c, frames)) rounds[c.Name()].push_back(*r);

  std::map<std::string, Result> results;
  std::printf("Gameplay frame of the real game, %d frames after %d of warm-up, median of %d rounds, ms per frame "
              "(median / p95)\n",
              frames, WARM_UP_FRAMES, roundCount);
  std::printf("%-34s %15s %15s %15s %9s %9s %6s\n", "configuration", "update", "submit", "present", "frame",
              "earlier", "calls");
  for (const Config& c : configs) {
    const char* renderer = c.renderer.c_str();
    auto found = rounds.find(c.Name());
    if (found == rounds.end()) {
      std::printf("%-34s failed\n", c.Name().c_str());
      continue;
    }
    const std::optional<Result> r = MedianOf(found->second);
    results[c.Name()] = *r;
    std::printf("%-34s %6.3f / %6.3f %6.3f / %6.3f %6.3f / %6.3f %9.3f %9s %6d%s\n", c.Name().c_str(), r->update,
                r->updateP95, r->submit, r->submitP95, r->present, r->presentP95, r->frame,
                r->earlier > 0 ? std::to_string(r->earlier).substr(0, 6).c_str() : "-", r->drawCalls,
                r->renderer != renderer ? ("  (fell back to " + r->renderer + ")").c_str() : "");
  }

  auto get = [&](const std::string& name) -> const Result* {
    auto it = results.find(name);
    return it == results.end() ? nullptr : &it->second;
  };
  std::printf("\nThe least frame (one full-screen picture), ms per frame (median)\n");
  std::map<std::string, double> floors;
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
    for (const char* renderer : {"opengles2", "software"}) {
      const std::string size = std::to_string(w) + "x" + std::to_string(h);
      floors[std::string(renderer) + " " + size] = RunFloorChild(self, renderer, w, h);
      std::printf("  %-10s %-9s %7.3f\n", renderer, size.c_str(), floors[std::string(renderer) + " " + size]);
    }
  // Mesa's software GL rasterizes on every core; on one thread it shows what its pixel work costs against the
  // software renderer, which draws on one.
  std::printf("\nThe 11-row frame with the GL rasterizer on one thread (LP_NUM_THREADS=1; no effect on a GPU)\n");
  std::map<std::string, double> oneThread;
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (const std::optional<Result> r = RunChild(self, {"opengles2", w, h, 11}, frames, "LP_NUM_THREADS=1 ")) {
      oneThread[size] = r->frame;
      std::printf("  %-10s %-9s %7.3f ms per frame\n", r->renderer.c_str(), size.c_str(), r->frame);
    }
  }
  std::printf("\nGoals\n");
  for (const char* size : {"540x960", "1080x1920"}) {
    const Result* gl = get(std::string("opengles2 ") + size + " 11 rows");
    const Result* sw = get(std::string("software ") + size + " 11 rows");
    if (gl != nullptr && sw != nullptr && gl->frame > 0)
      std::printf("  accelerated vs software frame, %s 11 rows: %.2fx faster (goal >= 4x: a frame of %.3f ms; the "
                  "accelerated renderer's least frame costs %.3f ms here, its frame on one thread %.3f ms)\n",
                  size, sw->frame / gl->frame, sw->frame / 4, floors[std::string("opengles2 ") + size],
                  oneThread[size]);
    if (sw != nullptr && sw->earlier > 0)
      std::printf("  software drawing vs the earlier way, %s 11 rows: %.2fx faster (goal >= 2x)\n", size,
                  sw->earlier / (sw->submit + sw->present));
  }
  for (const char* renderer : {"opengles2", "software"})
    for (const char* size : {"540x960", "1080x1920"}) {
      const Result* big = get(std::string(renderer) + " " + size + " 200 rows");
      const Result* small = get(std::string(renderer) + " " + size + " 11 rows");
      if (big != nullptr && small != nullptr && small->frame > 0)
        std::printf("  200-row vs 11-row frame, %s %s: %.2fx (goal <= 1.1x)\n", renderer, size,
                    big->frame / small->frame);
      if (big != nullptr)
        std::printf("  our update + submission, 200 rows, %s %s: %.3f ms (goal < 0.3 ms)\n", renderer, size,
                    big->ours);
    }
  return 0;
}
