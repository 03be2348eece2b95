// The frames of the real game: the executable's boot, the scenes as the game builds them, on the fixed 1/60 s
// step. Each configuration (renderer x screen size x screen: a level played with scripted shots on an 11-row or a
// 200-row level, the first level with its tutorial popup up, the map, Home, and a level whose camera is nudged
// every frame so that the whole view changes) runs in a child process of its own, as the game would, and reports
// update, draw submission and present per frame (median and 95th percentile). After every measured frame the same
// frame is drawn again whole, as the engine drew every frame before it compared frames, so the two are compared
// on the same frames. The idle screens (Home, the map, a level waiting for a shot, a popup) are also run on the
// paced loop of the executable, on each renderer, headless and (with $DISPLAY) in a window, for their share of a
// core and of frames that present nothing. The goals are printed at the end, one line each: `goal NAME: RATIO
// (target T) met` or `... missed`. Run from anywhere: `build/release/bench/game_frame` (`--quick` for fewer
// frames and one round instead of three, `--idle` for the idle screens alone; `--help` lists every mode).
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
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
#include "engine/core/GameObject.h"
#include "game/grid/GameManager.h"
#include "game/screens/Loading.h"
#include "game/screens/GameScenes.h"
#include "game/screens/MainScene.h"

namespace fs = std::filesystem;

namespace {

constexpr int WARM_UP_FRAMES = 300;  // boot, loader, level banner: 5 s of the fixed step
constexpr int RECORDED_FRAMES = 900;
constexpr int QUICK_FRAMES = 240;
constexpr int ROUNDS = 3;
constexpr int FLOOR_FRAMES = 400;

constexpr int IDLE_SECONDS = 8;
// An idle screen is measured from SETTLE_SECONDS after the game logs the load of its scene, once every opening
// animation has run. The slowest to settle is level 1's tutorial popup: after the gameplay scene's load come the
// loader's fade-out (0.25 s), the level banner (in 0.45 s, held 1 s, out 0.35 s), the popup's slide-in (0.65 s)
// and, 6 s after the popup shows, its pointing finger, which then moves for as long as the popup stays up: the
// popup stands as a player who leaves it sees it from about 8.1 s after the load. The other screens are still
// sooner (a level waits for its shot after the banner and the queue's jump, the map within a second of its load;
// Home never stops). 10 s leaves room for a busy machine's late frames, whose steps the paced loop caps at 0.1 s.
// The game gives no sign of its own that a screen has settled while it runs paced: its frames are recorded only
// with --stats, which the measurement must not use, and the screen tour leaves the paced loop.
constexpr int SETTLE_SECONDS = 10;
// Longer than any boot and load takes: the screen was not reached.
constexpr int SCENE_TIMEOUT_SECONDS = 60;

// What a configuration shows: a level played with shots, the first level's tutorial popup over its level, the
// map, Home, or a level whose camera moves every frame (the whole view changes).
const char* const SCREENS[] = {"level", "popup", "map", "home", "moving"};

struct Config {
  std::string renderer;
  int width, height;
  int rows;
  std::string screen = "level";
  std::string Name() const {
    return renderer + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
           (screen == "level" ? std::to_string(rows) + " rows" : screen);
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

// The last frame drawn again whole, as every frame was drawn before frames were compared: the draws of the
// frame's batch replayed over the view, presented, and waited for. Milliseconds.
double DrawWhole(eng::RenderDevice& device) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  device.BeginFrame(std::nullopt);
  eng::Graphics::Batch().RedrawLast(device, std::nullopt);
  device.EndFrame();
  device.Finish();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The frames after warm-up, in a function of their own so that a profiler can be told to take only them
// (valgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame() { eng::Runtime::Frame(1.0 / 60.0); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[(v.size() - 1) / 2];
}

// One configuration, in this process: prints one line "RESULT <fields>" for the parent.
int RunOne(const Config& config, int frames) {
  eng::Log::SetMinLevel(eng::LogLevel::Error);
  const fs::path dir = fs::temp_directory_path() / ("bubble_game_frame_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "levels");
  // Level 2 for a played level: the first level opens with a tutorial popup, which holds the shots back (and is
  // the popup screen).
  std::ofstream(dir / "levels" / "level_1.json") << LevelText(config.rows);
  eng::Paths::SetUserDataDir((dir / "data").string());
  eng::Prefs::Open((dir / "data" / "progress.db").string());
  eng::Random::SetGlobalSeed(7);

  const bool level = config.screen == "level" || config.screen == "moving";
  eng::CommandLine cli("game_frame", "");
  game::AddOptions(cli);
  const std::string levels = (dir / "levels").string();
  std::vector<const char*> args = {"game_frame", "--levels", levels.c_str()};
  if (level) args.insert(args.end(), {"--level", "2"});
  if (config.screen == "popup") args.insert(args.end(), {"--level", "1"});
  if (cli.Parse(static_cast<int>(args.size()), args.data()) != eng::CommandLine::Outcome::Run) return 2;

  eng::RuntimeOptions options;
  options.headless = true;
  options.width = config.width;
  options.height = config.height;
  options.renderer = config.renderer;
  if (level) {
    eng::InputScript script;
    if (!script.Parse(ShotScript(config.width, config.height))) return 2;
    options.inputScript = std::move(script);
  }
  eng::FrameTimings::SetRecording(true);
  if (!eng::Runtime::Start(options)) return 3;
  eng::RenderDevice& device = *eng::Runtime::Device();
  game::RegisterScenes();
  eng::SceneManager::LoadSceneNow(game::FIRST_SCENE);

  std::vector<double> whole, batch;
  const bool compare = device.RendererName() == "software";
  size_t levelLoadedAt = 0;  // index of the frame that built the gameplay scene (0: not seen)
  for (int frame = 0; frame < WARM_UP_FRAMES + frames; ++frame) {
    if (config.screen == "map" && frame == WARM_UP_FRAMES / 2 && game::Loading::load)
      game::Loading::load->LoadScene("SelectMap", false);
    if (config.screen == "moving" && frame >= WARM_UP_FRAMES)
      if (eng::SceneCamera* camera = eng::SceneCamera::Main()) {
        eng::Transform& t = camera->gameObject().transform();
        const eng::Vec3 p = t.Position();
        t.SetPosition({p.x + (frame % 2 == 0 ? 0.01f : -0.01f), p.y, p.z});
      }
    if (frame < WARM_UP_FRAMES) {
      eng::Runtime::Frame(1.0 / 60.0);
      const eng::Scene* scene = eng::SceneManager::ActiveScene();
      if (levelLoadedAt == 0 && frame > 0 && scene != nullptr && scene->Name() == game::MAIN_SCENE)
        levelLoadedAt = eng::FrameTimings::Frames().size() - 1;
      continue;
    }
    MeasuredFrame();
    batch.push_back(eng::Graphics::LastBatchMilliseconds());
    if (compare) whole.push_back(DrawWhole(device));
  }
  const eng::FrameTimingReport r = eng::FrameTimings::Summarise(WARM_UP_FRAMES);
  // The frame as drawn before frames were compared: the submission without this frame's batch, then the whole
  // frame's draws and present.
  std::vector<double> before, ours, drawn;
  const auto& all = eng::FrameTimings::Frames();
  for (size_t i = WARM_UP_FRAMES; i < all.size(); ++i) {
    const size_t k = i - WARM_UP_FRAMES;
    ours.push_back(all[i].update + all[i].submit);
    drawn.push_back(all[i].submit + all[i].present);
    if (k < whole.size()) before.push_back(all[i].submit - batch[k] + whole[k]);
  }
  double start = 0;
  if (levelLoadedAt > 0)
    for (size_t i = levelLoadedAt; i < std::min(all.size(), levelLoadedAt + 60); ++i)
      start = std::max(start, all[i].Total());
  std::printf("RESULT %s %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %d %.4f %.4f %.4f %.4f\n",
              device.RendererName().c_str(), r.update.median, r.update.p95, r.submit.median, r.submit.p95,
              r.present.median, r.present.p95, r.total.median, Median(before), Median(ours), r.drawCalls, r.longest,
              r.unchangedShare, Median(drawn), start);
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
  // The same picture every frame: drawn whole each time, as a frame that changes everything is.
  batch.SetCompare(false);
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
  std::fflush(nullptr);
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
  // `before`: the frame's submission and present as drawn whole; `drawn`: this frame's submission and present.
  double update, updateP95, submit, submitP95, present, presentP95, frame, before, ours;
  int drawCalls;
  double longest, unchanged, drawn;
  double start;  // the longest frame of the level's start: the frame that loads the gameplay scene and 1 s after
};

std::optional<Result> RunChild(const std::string& self, const Config& c, int frames) {
  const std::string cmd = self + " --one " + c.renderer + " " + std::to_string(c.width) + " " +
                          std::to_string(c.height) + " " + std::to_string(c.rows) + " " + std::to_string(frames) +
                          " " + c.screen + " 2>/dev/null";
  std::fflush(nullptr);
  FILE* pipe = popen(cmd.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  char line[512];
  std::optional<Result> result;
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    char renderer[32];
    Result r{};
    if (std::sscanf(line, "RESULT %31s %lf %lf %lf %lf %lf %lf %lf %lf %lf %d %lf %lf %lf %lf", renderer, &r.update,
                    &r.updateP95, &r.submit, &r.submitP95, &r.present, &r.presentP95, &r.frame, &r.before, &r.ours,
                    &r.drawCalls, &r.longest, &r.unchanged, &r.drawn, &r.start) == 15) {
      r.renderer = renderer;
      result = r;
    }
  }
  pclose(pipe);
  return result;
}

// The idle screens: Home (whose animation never stops), the map, a level waiting for a shot and the first level's
// tutorial popup over its level.
const char* const IDLE_SCREENS[] = {"home", "map", "level", "popup"};
// Each on OpenGL ES 2 and the software renderer; Home on auto too.
const char* const IDLE_RENDERERS[] = {"auto", "opengles2", "software"};

// The arguments that bring the executable, on a data folder `dir`, to the idle `screen` (540x960), after
// writing what that takes there: a store past its first run whose level is 2 and a press of Home's Play for
// the map.
std::vector<std::string> IdleArguments(const fs::path& dir, const std::string& screen) {
  std::vector<std::string> args = {"--size", "540x960", "--seed", "3", "--ads", "none", "--data-dir",
                                   (dir / "data").string()};
  if (screen == "map") {
    fs::create_directories(dir / "data");
    eng::KeyValueStore store;
    if (store.Open((dir / "data" / "progress.db").string()).status == eng::OpenStatus::Ok) {
      store.SetInt("is_firt_open_app", 1);
      store.SetInt("level", 2);
      store.SetInt("BestLevelFinish", 1);
      store.Close();
    }
    std::ofstream(dir / "input.txt") << "2.0 tap 270 262\n";
    args.insert(args.end(), {"--input", (dir / "input.txt").string()});
  }
  if (screen == "level") args.insert(args.end(), {"--level", "2"});
  if (screen == "popup") args.insert(args.end(), {"--level", "1"});
  return args;
}

struct Idle {
  double core = -1;       // share of one core, 0..1 (negative: the run failed)
  double unchanged = -1;  // share of frames that presented nothing
};

// The scene an idle screen stands on.
std::string IdleScene(const std::string& screen) {
  if (screen == "home") return std::string(game::GameManager::SCENE_HOME);
  if (screen == "map") return std::string(game::GameManager::SCENE_SELECTMAP);
  return game::MAIN_SCENE;
}

// Waits until the log file `log` of the running `child` says that `scene` was loaded: false when the child ended
// first or SCENE_TIMEOUT_SECONDS passed.
bool WaitForScene(pid_t child, const fs::path& log, const std::string& scene) {
  const std::string loaded = "scene: loaded '" + scene + "'";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(SCENE_TIMEOUT_SECONDS);
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
      if (line.find(loaded) != std::string::npos) return true;
    // Not reaped here: the caller waits for the child.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
      return false;
    ::usleep(50'000);
  }
  return false;
}

// The executable on its paced loop (no --frames) on an idle `screen`, headless or in a window, for IDLE_SECONDS
// from SETTLE_SECONDS after its log shows the screen's scene loaded: the share of one core it used, from its own
// CPU clock, without --stats (whose waits for the renderer would cost more than the frames). Then a counted
// headless run of the same screen with --stats for the share of frames that presented nothing.
Idle IdleRun(const std::string& bubble, const std::string& renderer, const std::string& screen, bool window) {
  const fs::path dir = fs::temp_directory_path() / ("bubble_game_idle_" + std::to_string(::getpid()));
  auto start = [&](std::vector<std::string> extra, const std::string& out) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> args = {bubble, "--renderer", renderer, "--log", (dir / "log").string()};
    for (const std::string& a : IdleArguments(dir, screen)) args.push_back(a);
    for (const std::string& a : extra) args.push_back(a);
    // The child starts with a copy of every buffer: what is waiting in ours would be written again by its
    // freopen and once more by us.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      // The log goes to its file; what the game prints is not the benchmark's.
      if (std::freopen(out.empty() ? "/dev/null" : out.c_str(), "w", stdout) == nullptr) _exit(126);
      if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(bubble.c_str(), argv.data());
      _exit(127);
    }
    return child;
  };
  Idle idle;
  std::vector<std::string> mode;
  if (!window) mode.push_back("--headless");
  const pid_t child = start(mode, "");
  auto cpuSeconds = [&] {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
      if (i == 14) utime = std::stod(field);
      if (i == 15) {
        stime = std::stod(field);
        break;
      }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  };
  using Clock = std::chrono::steady_clock;
  if (WaitForScene(child, dir / "log", IdleScene(screen))) {
    ::sleep(SETTLE_SECONDS);
    const double cpu0 = cpuSeconds();
    const Clock::time_point t0 = Clock::now();
    ::sleep(IDLE_SECONDS);
    const double cpu1 = cpuSeconds();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    idle.core = cpu0 < 0 || cpu1 < 0 ? -1 : (cpu1 - cpu0) / wall;
  }
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);

  const std::string stats = (fs::temp_directory_path() / ("bubble_game_idle_stats_" + std::to_string(::getpid()))).string();
  const pid_t counted = start({"--headless", "--stats", "--frames", "900"}, stats);
  ::waitpid(counted, &status, 0);
  std::ifstream in(stats);
  for (std::string line; std::getline(in, line);) {
    double percent = 0;
    if (std::sscanf(line.c_str(), "  nothing new %lf", &percent) == 1) idle.unchanged = percent / 100;
  }
  fs::remove(stats);
  fs::remove_all(dir);
  return idle;
}

const char* const USAGE =
    "game_frame [--quick | --idle [--screen NAME] [--renderer NAME]]\n"
    "  (nothing)        every configuration in a child of its own, 3 rounds of 900 frames after 300 of warm-up;\n"
    "                   the least frame of each renderer; the idle screens; the goals\n"
    "  --quick          the same with 240 frames and one round\n"
    "  --idle           the idle screens alone on the paced loop of ../bubble (beside bench/), then their goals:\n"
    "                   headless, and in a window too when $DISPLAY is set\n"
    "  --screen NAME    with --idle: only the screen NAME (home, map, level, popup)\n"
    "  --renderer NAME  with --idle: only the renderer NAME (auto, opengles2, software; auto on home alone)\n"
    "  --help           this help\n"
    "The modes the driver starts its children in (first, with their values alone):\n"
    "  --one RENDERER WIDTH HEIGHT ROWS FRAMES SCREEN\n"
    "                   one configuration in this process: prints \"RESULT RENDERER FIELDS...\" (SCREEN: level,\n"
    "                   popup, map, home or moving; RENDERER: auto, opengles2, opengl or software)\n"
    "  --floor RENDERER WIDTH HEIGHT\n"
    "                   the least frame in this process: prints \"FLOOR RENDERER MS\"\n"
    "Refused arguments exit with code 2.\n";

constexpr std::int64_t MIN_SIDE = 64, MAX_SIDE = 8192;  // pixels, as the executable's --size takes

// A command line the driver does not take: one line on stderr, exit code 2.
int Refuse(const std::string& reason) {
  std::fprintf(stderr, "game_frame: %s\n", reason.c_str());
  return 2;
}

// The value `what` of a child's mode as a whole number in [min, max]: "" when read, else the reason.
std::string ReadInt(const std::string& mode, const std::string& what, const std::string& value, std::int64_t min,
                    std::int64_t max, int& out) {
  const std::optional<std::int64_t> n = eng::CommandLine::WholeInt(value, min, max);
  // A bound that is only the int's own limit is not worth naming.
  const std::int64_t named = max == std::numeric_limits<int>::max() ? std::numeric_limits<std::int64_t>::max() : max;
  if (!n) return mode + " " + what + " " + eng::CommandLine::Not(eng::CommandLine::TakesInt(min, named), value);
  out = static_cast<int>(*n);
  return {};
}

// `--one RENDERER WIDTH HEIGHT ROWS FRAMES SCREEN` or `--floor RENDERER WIDTH HEIGHT`, read whole.
int RunChildMode(const std::vector<std::string>& args) {
  const std::string& mode = args[0];
  const bool one = mode == "--one";
  const std::size_t values = one ? 6 : 3;
  if (args.size() != values + 1)
    return Refuse(mode + " takes " + (one ? "RENDERER WIDTH HEIGHT ROWS FRAMES SCREEN" : "RENDERER WIDTH HEIGHT") +
                  ", not " + std::to_string(args.size() - 1) + " values");
  if (const std::string problem = eng::RenderDevice::RendererProblem(args[1]); !problem.empty())
    return Refuse(mode + " RENDERER " + problem);
  Config config{args[1], 0, 0, 0};
  int frames = 0;
  std::string problem = ReadInt(mode, "WIDTH", args[2], MIN_SIDE, MAX_SIDE, config.width);
  if (problem.empty()) problem = ReadInt(mode, "HEIGHT", args[3], MIN_SIDE, MAX_SIDE, config.height);
  if (problem.empty() && one) problem = ReadInt(mode, "ROWS", args[4], 1, std::numeric_limits<int>::max(), config.rows);
  if (problem.empty() && one) problem = ReadInt(mode, "FRAMES", args[5], 1, std::numeric_limits<int>::max(), frames);
  if (!problem.empty()) return Refuse(problem);
  if (!one) return RunFloor(config.renderer, config.width, config.height, FLOOR_FRAMES);
  if (std::find(std::begin(SCREENS), std::end(SCREENS), args[6]) == std::end(SCREENS))
    return Refuse(mode + " SCREEN " + eng::CommandLine::Not("takes one of level, popup, map, home, moving", args[6]));
  config.screen = args[6];
  return RunOne(config, frames);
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
                                &Result::present, &Result::presentP95, &Result::frame, &Result::before, &Result::ours,
                                &Result::longest, &Result::unchanged, &Result::drawn, &Result::start})
    median(field);
  return out;
}

void Goal(const std::string& name, double ratio, double target, bool atMost, const std::string& unit = "") {
  const bool met = ratio > 0 && (atMost ? ratio <= target : ratio >= target);
  std::printf("goal %s: %.2f%s (target %s %.2f%s) %s\n", name.c_str(), ratio, unit.c_str(), atMost ? "<=" : ">=",
              target, unit.c_str(), met ? "met" : "missed");
}

// The idle screens on the executable's paced loop, headless, and in a window when there is a display: one line
// each, keyed "SCREEN RENDERER headless|window"; only `onlyScreen` and `onlyRenderer` when they are given.
std::map<std::string, Idle> IdleLines(const std::string& bubble, const std::string& onlyScreen,
                                      const std::string& onlyRenderer) {
  std::printf("\nIdle screens on the paced loop of the executable (%d s each, from %d s after the screen's scene "
              "loaded; a window when $DISPLAY is set)\n",
              IDLE_SECONDS, SETTLE_SECONDS);
  std::map<std::string, Idle> idle;
  const char* display = std::getenv("DISPLAY");
  const bool windows = display != nullptr && *display != 0;
  for (const char* screen : IDLE_SCREENS)
    for (const char* renderer : IDLE_RENDERERS)
      for (const bool window : {false, true}) {
        if ((window && !windows) || (std::string(renderer) == "auto" && std::string(screen) != "home")) continue;
        if ((!onlyScreen.empty() && screen != onlyScreen) || (!onlyRenderer.empty() && renderer != onlyRenderer))
          continue;
        const std::string key = std::string(screen) + " " + renderer + (window ? " window" : " headless");
        const Idle r = IdleRun(bubble, renderer, screen, window);
        idle[key] = r;
        std::printf("  %-30s %5.1f %% of one core, %5.1f %% of frames present nothing\n", key.c_str(),
                    100 * r.core, 100 * r.unchanged);
        std::fflush(stdout);
      }
  return idle;
}

void IdleGoals(const std::map<std::string, Idle>& idle) {
  for (const char* screen : {"map", "level", "popup"})
    for (const char* where : {" headless", " window"})
      if (auto it = idle.find(std::string(screen) + " opengles2" + where); it != idle.end())
        Goal(std::string("idle ") + screen + " on opengles2," + where, 100 * it->second.core, 10, true,
             " % of a core");
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    }
  if (!args.empty() && (args[0] == "--one" || args[0] == "--floor")) return RunChildMode(args);

  bool quick = false, idleOnly = false;
  std::string onlyScreen, onlyRenderer;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--quick") {
      quick = true;
    } else if (a == "--idle") {
      idleOnly = true;
    } else if (a == "--screen" || a == "--renderer") {
      const bool screen = a == "--screen";
      const std::string takes = screen ? "one of home, map, level, popup" : "one of auto, opengles2, software";
      if (i + 1 >= args.size()) return Refuse(a + " needs a value: " + takes);
      const std::string& value = args[++i];
      const auto& names = screen ? std::vector<std::string>(std::begin(IDLE_SCREENS), std::end(IDLE_SCREENS))
                                 : std::vector<std::string>(std::begin(IDLE_RENDERERS), std::end(IDLE_RENDERERS));
      if (std::find(names.begin(), names.end(), value) == names.end())
        return Refuse(a + " " + eng::CommandLine::Not("takes " + takes, value));
      (screen ? onlyScreen : onlyRenderer) = value;
    } else if (a == "--one" || a == "--floor") {
      return Refuse(a + " is a child's mode: it comes first, with its values alone (see --help)");
    } else {
      return Refuse("unknown argument '" + a + "'; takes --quick, --idle [--screen NAME] [--renderer NAME] or --help");
    }
  }
  if (quick && idleOnly) return Refuse("--quick and --idle are two modes: give one");
  if (!idleOnly && (!onlyScreen.empty() || !onlyRenderer.empty()))
    return Refuse("--screen and --renderer choose idle lines: they go with --idle (the full run needs them all)");
  if (onlyRenderer == "auto" && !onlyScreen.empty() && onlyScreen != "home")
    return Refuse("--renderer auto is run on home alone, not on " + onlyScreen);
  const int frames = quick ? QUICK_FRAMES : RECORDED_FRAMES;
  const int roundCount = quick ? 1 : ROUNDS;
  const std::string self = fs::canonical("/proc/self/exe").string();
  const std::string bubble = (fs::path(self).parent_path().parent_path() / "bubble").string();

  const std::pair<int, int> sizes[] = {{540, 960}, {1080, 1920}};
  std::vector<Config> configs;
  for (const char* renderer : {"auto", "opengles2", "software"})
    for (auto [w, h] : sizes) {
      configs.push_back({renderer, w, h, 11});
      if (std::string(renderer) != "auto") configs.push_back({renderer, w, h, 200});
    }
  for (auto [w, h] : sizes)
    for (const char* screen : SCREENS)
      if (std::string(screen) != "level") configs.push_back({"auto", w, h, 11, screen});
  for (auto [w, h] : sizes) configs.push_back({"software", w, h, 11, "moving"});
  // Round after round of every configuration, so that a burst of other work spoils one round of each, not all
  // rounds of one.
  std::map<std::string, std::vector<Result>> rounds;
  if (idleOnly) {
    const std::map<std::string, Idle> idle = IdleLines(bubble, onlyScreen, onlyRenderer);
    std::printf("\nGoals\n");
    IdleGoals(idle);
    return 0;
  }
  for (int n = 0; n < roundCount; ++n)
    for (const Config& c : configs)
      if (const std::optional<Result> r = RunChild(self, c, frames)) rounds[c.Name()].push_back(*r);

  std::map<std::string, Result> results;
  std::printf("Frames of the real game, %d frames after %d of warm-up, median of %d rounds, ms per frame "
              "(median / p95)\n",
              frames, WARM_UP_FRAMES, roundCount);
  std::printf("%-30s %-10s %15s %15s %15s %8s %8s %8s %6s %8s\n", "configuration", "drawn by", "update", "submit",
              "present", "frame", "whole", "longest", "calls", "unchanged");
  for (const Config& c : configs) {
    auto found = rounds.find(c.Name());
    if (found == rounds.end()) {
      std::printf("%-30s failed\n", c.Name().c_str());
      continue;
    }
    const Result r = MedianOf(found->second);
    results[c.Name()] = r;
    std::printf("%-30s %-10s %6.3f / %6.3f %6.3f / %6.3f %6.3f / %6.3f %8.3f %8s %8.2f %6d %7.0f%%\n",
                c.Name().c_str(), r.renderer.c_str(), r.update, r.updateP95, r.submit, r.submitP95, r.present,
                r.presentP95, r.frame, r.before > 0 ? std::to_string(r.before).substr(0, 6).c_str() : "-",
                r.longest, r.drawCalls, 100 * r.unchanged);
  }
  std::printf("(whole: the frame's submission and present when every frame is drawn whole, on the same frames)\n");

  auto get = [&](const std::string& name) -> const Result* {
    auto it = results.find(name);
    return it == results.end() ? nullptr : &it->second;
  };
  std::printf("\nThe least frame (one full-screen picture), ms per frame (median)\n");
  for (auto [w, h] : sizes)
    for (const char* renderer : {"opengles2", "software"}) {
      const std::string size = std::to_string(w) + "x" + std::to_string(h);
      std::printf("  %-10s %-9s %7.3f\n", renderer, size.c_str(), RunFloorChild(self, renderer, w, h));
    }
  const std::map<std::string, Idle> idle = IdleLines(bubble, "", "");

  std::printf("\nGoals\n");
  for (auto [w, h] : sizes) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const Result* automatic = get("auto " + size + " 11 rows");
    const Result* gl = get("opengles2 " + size + " 11 rows");
    const Result* sw = get("software " + size + " 11 rows");
    if (automatic != nullptr && gl != nullptr && sw != nullptr && automatic->frame > 0)
      Goal("auto against the faster renderer, " + size + " (auto draws with " + automatic->renderer + ")",
           std::min(gl->frame, sw->frame) / automatic->frame, 0.95, false, "x");
    if (sw != nullptr && sw->before > 0)
      Goal("software gameplay frame against a whole redraw, " + size, sw->drawn / sw->before, w >= 1080 ? 0.25 : 0.4,
           true, "x");
    if (const Result* moving = get("software " + size + " moving"); moving != nullptr && moving->before > 0)
      Goal("a whole-view change against a whole redraw, " + size, moving->drawn / moving->before, 1.1, true, "x");
    if (automatic != nullptr && automatic->frame > 0)
      for (const char* screen : {"popup", "map", "home"})
        if (const Result* r = get("auto " + size + " " + screen))
          Goal(std::string(screen) + " frame against a level's, " + size, r->frame / automatic->frame, 1.5, true, "x");
  }
  for (const char* renderer : {"opengles2", "software"})
    for (auto [w, h] : sizes) {
      const std::string size = std::to_string(w) + "x" + std::to_string(h);
      const Result* big = get(std::string(renderer) + " " + size + " 200 rows");
      const Result* small = get(std::string(renderer) + " " + size + " 11 rows");
      if (big != nullptr && small != nullptr && small->frame > 0)
        Goal(std::string("200-row against 11-row frame, ") + renderer + " " + size, big->frame / small->frame, 1.1,
             true, "x");
      if (big != nullptr)
        Goal(std::string("our update and submission, 200 rows, ") + renderer + " " + size, big->ours, 0.3, true,
             " ms");
    }
  for (auto [w, h] : sizes) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (const Result* r = get("auto " + size + " 11 rows"); r != nullptr && r->start > 0)
      Goal("longest frame of a level's start, 11 rows, auto " + size, r->start, 33, true, " ms");
    for (const char* renderer : {"software", "opengles2"})
      if (const Result* r = get(std::string(renderer) + " " + size + " 200 rows"); r != nullptr && r->start > 0)
        Goal(std::string("longest frame of a level's start, 200 rows, ") + renderer + " " + size, r->start, 66, true,
             " ms");
  }
  Goal("idle Home on the paced loop (auto)", 100 * idle.at("home auto headless").core, 5, true, " % of a core");
  IdleGoals(idle);
  return 0;
}
