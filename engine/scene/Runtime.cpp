#include "engine/scene/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Audio.h"
#include "engine/scene/DevDraw.h"
#include "engine/scene/FrameTimings.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/Physics2D.h"
#include "engine/scene/SceneCamera.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

// Work per frame on pictures queued for the next scene: small beside a frame, so a fade stays smooth.
constexpr double PREFETCH_MS_PER_FRAME = 3.0;

struct RuntimeState {
  std::unique_ptr<RenderDevice> device;
  bool headless = false;
  std::unique_ptr<InputScript> script;
  std::vector<HookId> hooks;
  Camera uiCamera;  // the main camera of this frame, for UI elements that fly effects into the world
};

RuntimeState& R() {
  static RuntimeState r;
  return r;
}

bool NoDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return !(d && *d) && !(w && *w);
}

}  // namespace

bool Runtime::Start(const RuntimeOptions& options) {
  RuntimeState& r = R();
  r.headless = options.headless || NoDisplay();
  if (r.headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
  }
  r.device = std::make_unique<RenderDevice>();
  WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  config.title = options.title;
  config.fitToDisplay = options.fitToDisplay;
  config.headless = r.headless;
  config.renderer = options.renderer;
  bool ok = r.device->Init(config);
  if (ok) {
    r.device->SetSafeAreaInsets(options.safeLeft, options.safeTop, options.safeRight, options.safeBottom);
    Graphics::Init(r.device.get());
    UISystem::SetDevice(r.device.get());
    UISystem::SetScreen(r.device->ScreenSize(), r.device->SafeArea());
    UISystem::SetDefaultFont(Graphics::DefaultFontShared(true));
    Graphics::AddOverlay(0, [](DrawList& list) { UISystem::Submit(list); });
    Graphics::AddOverlay(1000, [](DrawList& list) { SubmitDevDraw(list); });
  } else {
    Log::Error("runtime", "no window could be opened; running without drawing");
    r.device.reset();
    Graphics::Init(nullptr);
  }
  Audio::Init(r.headless);
  r.script.reset();
  if (options.inputScript) r.script = std::make_unique<InputScript>(*options.inputScript);
  InstallHooks();
  return ok;
}

void Runtime::InstallHooks() {
  RuntimeState& r = R();
  for (HookId h : r.hooks) World::RemoveHook(h);
  r.hooks.clear();
  // Input must be read before the UI hit-tests this frame's pointer.
  r.hooks.push_back(World::AddHook(FramePhase::PreUpdate, UISystem::INPUT_ORDER - 100, [] {
    RuntimeState& rs = R();
    if (rs.script) {
      for (const std::string& app : rs.script->Pump(Time::UnscaledTime())) {
        if (app == "background") World::EnterBackground();
        if (app == "foreground") World::EnterForeground();
      }
    }
    Input::BeginFrame();
    if (SceneCamera* cam = SceneCamera::Main()) rs.uiCamera = cam->View();
    if (rs.device) UISystem::SetScreen(rs.device->ScreenSize(), rs.device->SafeArea());
  }));
  UISystem::Install();
  UISystem::SetCamera(&r.uiCamera);
  r.hooks.push_back(World::AddHook(FramePhase::PreUpdate, 20, [] { Physics2D::Step(Time::DeltaTime()); }));
  r.hooks.push_back(World::AddHook(FramePhase::PreUpdate, 30, [] { Audio::Update(); }));
  r.hooks.push_back(World::AddHook(FramePhase::Render, 0, [] { Graphics::RenderFrame(); }));
  // Pictures queued for the next scene load after the frame is drawn, a little each frame.
  r.hooks.push_back(World::AddHook(FramePhase::EndOfFrame, 0, [] { Graphics::PrefetchStep(PREFETCH_MS_PER_FRAME); }));
}

void Runtime::Frame(double seconds) {
  if (R().device) Platform::PumpEvents(*R().device);
  if (!FrameTimings::Recording()) {
    World::Frame(seconds);
    return;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  World::Frame(seconds);
  const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  FrameTiming t;
  FrameTimings::TakeRenderShare(t);
  t.update = std::max(0.0, total - t.submit - t.present);
  FrameTimings::Record(t);
}

void Runtime::Shutdown() {
  RuntimeState& r = R();
  World::Reset();
  Physics2D::Reset();
  UISystem::SetDevice(nullptr);
  UISystem::SetCamera(nullptr);
  UISystem::SetDefaultFont(nullptr);
  Graphics::Shutdown();
  // The UI lays out for the screen Graphics reports without a window, not for the window just closed: a run
  // started later in this process without one (tests) would otherwise place its canvases for the old size.
  const Vec2 screen = Graphics::ScreenSize();
  UISystem::SetScreen(screen, Rect{0, 0, screen.x, screen.y});
  Audio::Shutdown();
  r.hooks.clear();
  r.script.reset();
  if (r.device) r.device->Shutdown();
  r.device.reset();
}

RenderDevice* Runtime::Device() { return R().device.get(); }
bool Runtime::Headless() { return R().headless; }
bool Runtime::InputScriptFinished() { return !R().script || R().script->Finished(); }

}  // namespace eng
