// The game's executable: flags, the engine, the scenes, the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Runtime.h"
#include "game/screens/GameScenes.h"

namespace {

struct Options {
  eng::RuntimeOptions runtime;
  std::optional<int64_t> frames;
  std::string screenshot;
  int64_t screenshotFrame = -1;  // -1: the last frame
  std::string dataDir;
  std::optional<uint64_t> seed;
  std::string logFile;
  bool help = false;
};

void Usage() {
  std::puts(
      "bubble [options]\n"
      "  --headless            no window: SDL's offscreen driver, silent audio\n"
      "  --frames N            run N frames of the fixed 1/60 s clock, then exit\n"
      "  --screenshot FILE[@F] write a PNG of frame F (default: the last frame)\n"
      "  --size WxH            logical screen size in pixels (default 540x960)\n"
      "  --safe-area L,T,R,B   emulate a notch: insets in pixels\n"
      "  --input FILE          replay timed pointer and key events (see docs/architecture.md)\n"
      "  --data-dir DIR        where progress is stored (default $XDG_DATA_HOME/bubble)\n"
      "  --seed N              seed of the random source (default: from the clock)\n"
      "  --log FILE            also write the log to FILE");
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "bubble: %s needs a value\n", a.c_str());
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.runtime.headless = true;
    } else if (a == "--frames") {
      auto v = next();
      auto n = v ? eng::ParseInt64(*v) : std::nullopt;
      if (!n || *n < 0) return std::fprintf(stderr, "bubble: --frames takes a whole number\n"), false;
      o.frames = *n;
    } else if (a == "--screenshot") {
      auto v = next();
      if (!v) return false;
      auto at = v->rfind('@');
      if (at != std::string::npos) {
        auto f = eng::ParseInt64(v->substr(at + 1));
        if (!f || *f < 0) return std::fprintf(stderr, "bubble: --screenshot FILE@FRAME needs a frame number\n"), false;
        o.screenshotFrame = *f;
        o.screenshot = v->substr(0, at);
      } else {
        o.screenshot = *v;
      }
    } else if (a == "--size") {
      auto v = next();
      int w = 0, h = 0;
      if (!v || std::sscanf(v->c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
        return std::fprintf(stderr, "bubble: --size takes WxH, e.g. 1080x1920\n"), false;
      o.runtime.width = w;
      o.runtime.height = h;
    } else if (a == "--safe-area") {
      auto v = next();
      float l, t, r, b;
      if (!v || std::sscanf(v->c_str(), "%f,%f,%f,%f", &l, &t, &r, &b) != 4)
        return std::fprintf(stderr, "bubble: --safe-area takes L,T,R,B pixels\n"), false;
      o.runtime.safeLeft = l;
      o.runtime.safeTop = t;
      o.runtime.safeRight = r;
      o.runtime.safeBottom = b;
    } else if (a == "--input") {
      auto v = next();
      if (!v) return false;
      o.runtime.inputScript = *v;
    } else if (a == "--data-dir") {
      auto v = next();
      if (!v) return false;
      o.dataDir = *v;
    } else if (a == "--seed") {
      auto v = next();
      auto n = v ? eng::ParseInt64(*v) : std::nullopt;
      if (!n) return std::fprintf(stderr, "bubble: --seed takes a number\n"), false;
      o.seed = static_cast<uint64_t>(*n);
    } else if (a == "--log") {
      auto v = next();
      if (!v) return false;
      o.logFile = *v;
    } else if (!game::HandleFlag(a, next)) {
      std::fprintf(stderr, "bubble: unknown option %s (see --help)\n", a.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;
  if (o.help) {
    Usage();
    return 0;
  }
  if (!o.logFile.empty()) eng::Log::SetFile(o.logFile);
  if (!o.dataDir.empty()) eng::Paths::SetUserDataDir(o.dataDir);
  eng::Random::SetGlobalSeed(o.seed ? *o.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

  auto opened = eng::Prefs::Open(eng::Paths::UserDataDir() + "/progress.db");
  if (!opened.Persistent()) eng::Log::Warning("app", "progress will not be kept: " + opened.error);

  // Fixed steps whenever the run is scripted or headless, so it is deterministic.
  bool fixedStep = o.frames.has_value() || o.runtime.headless || !o.runtime.inputScript.empty();
  eng::Runtime::Start(o.runtime);
  game::RegisterScenes();
  eng::SceneManager::LoadSceneNow(game::FIRST_SCENE);

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int64_t frame = 0;
  bool shotTaken = false;
  while (!eng::Device::QuitRequested()) {
    if (o.frames && frame >= *o.frames) break;
    double dt = 1.0 / 60.0;
    if (!fixedStep) {
      auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
      if (dt > 0.1) dt = 0.1;  // a stall (debugger, window drag) must not become a huge step
    }
    eng::Runtime::Frame(dt);
    ++frame;
    if (!o.screenshot.empty() && o.screenshotFrame == frame && eng::Runtime::Device()) {
      shotTaken = eng::Runtime::Device()->SaveScreenshot(o.screenshot);
    }
    if (!fixedStep) {
      int fps = eng::Time::TargetFrameRate() > 0 ? eng::Time::TargetFrameRate() : 60;
      auto budget = std::chrono::duration<double>(1.0 / fps);
      auto spent = Clock::now() - last;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  if (!o.screenshot.empty() && !shotTaken && eng::Runtime::Device())
    shotTaken = eng::Runtime::Device()->SaveScreenshot(o.screenshot);
  // The app is quitting: every component hears it (a level left unfinished costs its life) before the
  // progress is written.
  eng::World::SendQuit();
  game::OnExit();
  eng::Runtime::Shutdown();
  eng::Prefs::Close();
  if (!o.screenshot.empty() && !shotTaken) {
    eng::Log::Error("app", "no screenshot was written to " + o.screenshot);
    return 1;
  }
  return 0;
}
