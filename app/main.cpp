// The game's executable: options, the engine, the scenes, the frame loop.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/CommandLine.h"
#include "engine/core/Files.h"
#include "engine/core/FolderLock.h"
#include "engine/core/FramePacer.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Body2D.h"
#include "engine/scene/FrameTimings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Physics2D.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Runtime.h"
#include "game/devtools/ScreenTour.h"
#include "game/screens/GameScenes.h"
#include "sdk/core/Background.h"

namespace {

constexpr std::int64_t MIN_SIDE = 64, MAX_SIDE = 8192;

struct Options {
  eng::RuntimeOptions runtime;
  std::optional<std::int64_t> frames;
  std::string screenshot;
  std::int64_t screenshotFrame = -1;  // -1: the last frame
  std::string dataDir;
  std::optional<std::int64_t> seed;
  std::string logFile;
  bool stats = false;
  bool sizeGiven = false;
};

// "WxH" with both sides whole numbers of pixels in range.
std::string ReadSize(const std::string& value, Options& o) {
  const std::string takes = "takes WxH pixels, each side from " + std::to_string(MIN_SIDE) + " to " +
                            std::to_string(MAX_SIDE) + " (e.g. 1080x1920)";
  const auto x = value.find('x');
  if (x == std::string::npos) return eng::CommandLine::Not(takes, value);
  const auto w = eng::CommandLine::WholeInt(value.substr(0, x), MIN_SIDE, MAX_SIDE);
  const auto h = eng::CommandLine::WholeInt(value.substr(x + 1), MIN_SIDE, MAX_SIDE);
  if (!w || !h) return eng::CommandLine::Not(takes, value);
  o.runtime.width = static_cast<int>(*w);
  o.runtime.height = static_cast<int>(*h);
  o.sizeGiven = true;
  return {};
}

// "L,T,R,B": four finite insets of zero or more pixels. That they fit the screen is checked once --size is known.
std::string ReadSafeArea(const std::string& value, Options& o) {
  const std::string takes = "takes L,T,R,B: four insets of 0 or more pixels";
  double insets[4];
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = i < 3 ? value.find(',', start) : value.size();
    if (comma == std::string::npos) return eng::CommandLine::Not(takes, value);
    const auto n = eng::CommandLine::WholeNumber(value.substr(start, comma - start));
    if (!n || *n < 0) return eng::CommandLine::Not(takes, value);
    insets[i] = *n;
    start = comma + 1;
  }
  o.runtime.safeLeft = static_cast<float>(insets[0]);
  o.runtime.safeTop = static_cast<float>(insets[1]);
  o.runtime.safeRight = static_cast<float>(insets[2]);
  o.runtime.safeBottom = static_cast<float>(insets[3]);
  return {};
}

// "FILE" or "FILE@F" with F a frame number from 1.
std::string ReadScreenshot(const std::string& value, Options& o) {
  std::string file = value;
  o.screenshotFrame = -1;
  if (const auto at = value.rfind('@'); at != std::string::npos) {
    const auto frame = eng::CommandLine::WholeInt(value.substr(at + 1), 1);
    if (!frame) return eng::CommandLine::Not("takes FILE or FILE@FRAME with a frame number from 1", value);
    o.screenshotFrame = *frame;
    file = value.substr(0, at);
  }
  if (file.empty()) return eng::CommandLine::Not("takes FILE or FILE@FRAME", value);
  if (std::string problem = eng::Files::WriteProblem(file); !problem.empty()) return problem;
  o.screenshot = file;
  return {};
}

std::string ReadInputScript(const std::string& path, Options& o) {
  eng::InputScript script;
  if (std::string error; !script.LoadFile(path, &error)) return "takes a script of timed events: " + error;
  o.runtime.inputScript = std::move(script);
  return {};
}

std::string ReadDataDir(const std::string& dir) {
  std::error_code ec;
  if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec))
    return "takes a folder; " + dir + " is not one";
  return {};
}

void DeclareOptions(eng::CommandLine& cli, Options& o) {
  cli.Switch("--headless", "no window: SDL's offscreen driver, silent audio", [&o] { o.runtime.headless = true; });
  cli.Int("--frames", "N", "run N frames of the fixed 1/60 s clock as fast as possible, then exit", o.frames, 1);
  cli.Value("--screenshot", "FILE[@F]", "write a PNG of frame F (default: the last frame)",
            [&o](const std::string& v) { return ReadScreenshot(v, o); });
  cli.Value("--size", "WxH",
            "window size in pixels (default 540x960, smaller when the display is; landscape shows the portrait "
            "game between bars)",
            [&o](const std::string& v) { return ReadSize(v, o); });
  cli.Value("--safe-area", "L,T,R,B", "emulate a notch: insets in pixels",
            [&o](const std::string& v) { return ReadSafeArea(v, o); });
  cli.Value("--input", "FILE", "replay timed pointer and key events (see docs/architecture.md)",
            [&o](const std::string& v) { return ReadInputScript(v, o); });
  cli.Text("--data-dir", "DIR", "where progress is stored (default $XDG_DATA_HOME/bubble)", o.dataDir, ReadDataDir);
  cli.Text("--renderer", "NAME",
           "draw with auto (the fastest here: OpenGL ES 2 or OpenGL on a GPU, software when the only GL runs on the "
           "CPU), opengles2, opengl or software",
           o.runtime.renderer, eng::RenderDevice::RendererProblem);
  cli.Switch("--stats", "print what the frames cost (update, draw submission, present; median and 95th percentile)",
             [&o] { o.stats = true; });
  cli.Int("--seed", "N", "seed of the random source (default: from the clock)", o.seed);
  cli.Text("--log", "FILE", "also write the log to FILE", o.logFile, eng::Files::WriteProblem);
  game::AddOptions(cli);
}

// What only the options together can tell.
eng::CommandLine::Outcome CheckTogether(eng::CommandLine& cli, const Options& o) {
  const eng::RuntimeOptions& r = o.runtime;
  if (r.safeLeft + r.safeRight >= static_cast<float>(r.width) || r.safeTop + r.safeBottom >= static_cast<float>(r.height))
    return cli.Fail("--safe-area", "takes insets that leave part of the " + std::to_string(r.width) + "x" +
                                       std::to_string(r.height) + " screen");
  if (o.frames && o.screenshotFrame > *o.frames)
    return cli.Fail("--screenshot", "takes a frame within --frames " + std::to_string(*o.frames) + ", not " +
                                        std::to_string(o.screenshotFrame));
  if (game::ScreenTour::Requested() && o.screenshotFrame > 0)
    return cli.Fail("--screenshot", "takes no @FRAME with the screen tour: its picture is of the frame the tour ends on");
  if (game::ScreenTour::Requested() && o.dataDir.empty())
    return cli.Fail("--layout-check", "and --screen need --data-dir: the tour plays levels and stores progress");
  return eng::CommandLine::Outcome::Run;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  eng::CommandLine cli("bubble", "[options]");
  DeclareOptions(cli, o);
  if (const std::optional<int> code = cli.ParseForMain(argc, argv)) return *code;
  if (CheckTogether(cli, o) == eng::CommandLine::Outcome::Error) return 2;

  if (!o.logFile.empty()) eng::Log::SetFile(o.logFile);
  if (!o.dataDir.empty()) eng::Paths::SetUserDataDir(o.dataDir);
  eng::Random::SetGlobalSeed(o.seed ? static_cast<uint64_t>(*o.seed)
                                    : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

  // A write past a file-size limit must fail like one on a full disk, which the store logs and retries, rather
  // than end the game.
  std::signal(SIGXFSZ, SIG_IGN);

  // Two games on one data folder would each write their own copy of the progress over the other's: the
  // second one is refused before it reads anything. The lock lives until main returns, after the store closes.
  const std::string dataDir = eng::Paths::UserDataDir();
  // The player's files are theirs alone; the folder is made so (or found so) before any is written.
  if (const std::string why = eng::Paths::MakeUserDataDir(); !why.empty()) eng::Log::Warning("app", why);
  eng::FolderLock folderLock;
  std::string lockError;
  switch (folderLock.Acquire(dataDir, &lockError)) {
    case eng::FolderLock::Status::Held: break;
    case eng::FolderLock::Status::InUse:
      std::fprintf(stderr, "bubble: the data folder %s is in use by another game\n", dataDir.c_str());
      return 2;
    case eng::FolderLock::Status::Unlocked:
      eng::Log::Warning("app", "the data folder is not locked against a second game: " + lockError);
      break;
  }

  auto opened = eng::Prefs::Open(dataDir + "/progress.db");
  if (!opened.Persistent()) eng::Log::Warning("app", "progress will not be kept: " + opened.error);

  // Fixed steps whenever the run is scripted or headless, so it is deterministic.
  const bool fixedStep = o.frames.has_value() || o.runtime.headless || o.runtime.inputScript.has_value() ||
                         game::ScreenTour::Requested();
  // A counted run goes as fast as the machine allows (tests, screenshots); any other run keeps to the target
  // frame rate instead of spinning a core.
  const bool paced = !o.frames.has_value() && !game::ScreenTour::Requested();
  eng::FrameTimings::SetRecording(o.stats);
  o.runtime.fitToDisplay = !o.sizeGiven;
  eng::Runtime::Start(o.runtime);
  game::RegisterScenes();
  eng::SceneManager::LoadSceneNow(game::FIRST_SCENE);

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  eng::FramePacer pacer;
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
    // The stand-ins answer from their own thread: a fixed-step run waits for what it was given before the frame
    // drains the main-thread queue, so each answer lands on the same frame however busy the machine is.
    if (fixedStep) sdk::Background::WaitIdle();
    eng::Runtime::Frame(dt);
    ++frame;
    if (!o.screenshot.empty() && o.screenshotFrame == frame && eng::Runtime::Device()) {
      shotTaken = eng::Runtime::Device()->SaveScreenshot(o.screenshot);
    }
    if (paced) pacer.Wait(eng::Time::TargetFrameRate());
  }
  // A tour that has not reached its screen leaves no picture: this frame shows another screen.
  const bool tourShort = game::ScreenTour::Unfinished();
  if (!o.screenshot.empty() && !shotTaken && eng::Runtime::Device() && !tourShort)
    shotTaken = eng::Runtime::Device()->SaveScreenshot(o.screenshot);
  // The app is quitting: every component hears it (a level left unfinished costs its life) before the
  // progress is written.
  if (o.stats) {
    const eng::RenderDevice* device = eng::Runtime::Device();
    std::fputs(eng::FrameTimings::Describe(eng::FrameTimings::Summarise(),
                                           device != nullptr ? device->RendererName() + " (" +
                                                                   device->RendererChoice() + ")"
                                                             : "")
                   .c_str(),
               stdout);
    // What the passes skipped at the end: still renderers out of view and still bodies.
    std::printf("  parked   %zu of %zu renderers, %zu of %zu bodies\n", eng::Renderer::ParkedCount(),
                eng::Renderer::All().size(), eng::Body2D::ParkedCount(), eng::Physics2D::BodyCount());
    std::printf("  physics  %llu of %llu steps spared (nothing awake or changed)\n",
                static_cast<unsigned long long>(eng::Physics2D::World().SparedSteps()),
                static_cast<unsigned long long>(eng::Physics2D::World().StepCount()));
  }
  eng::World::SendQuit();
  game::OnExit();
  eng::Runtime::Shutdown();
  eng::Prefs::Close();
  if (!o.screenshot.empty() && !shotTaken) {
    eng::Log::Error("app", "no screenshot was written to " + o.screenshot +
                               (tourShort ? ": the screen tour did not reach its screen" : ""));
    return 1;
  }
  return game::ScreenTour::ExitCode();
}
