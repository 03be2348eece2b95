#include "engine/scene/Runtime.h"

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/Physics2D.h"

namespace eng {
namespace {

struct RuntimeState {
  std::unique_ptr<RenderDevice> device;
  bool headless = false;
  std::unique_ptr<InputScript> script;
  std::vector<HookId> hooks;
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
  config.headless = r.headless;
  bool ok = r.device->Init(config);
  if (ok) {
    r.device->SetSafeAreaInsets(options.safeLeft, options.safeTop, options.safeRight, options.safeBottom);
    Graphics::Init(r.device.get());
  } else {
    Log::Error("runtime", "no window could be opened; running without drawing");
    r.device.reset();
    Graphics::Init(nullptr);
  }
  Audio::Init(r.headless);
  if (!options.inputScript.empty()) {
    r.script = std::make_unique<InputScript>();
    std::string error;
    if (!r.script->LoadFile(options.inputScript, &error)) {
      Log::Error("runtime", "input script " + options.inputScript + ": " + error);
      r.script.reset();
    }
  }
  InstallHooks();
  return ok;
}

void Runtime::InstallHooks() {
  RuntimeState& r = R();
  for (HookId h : r.hooks) World::RemoveHook(h);
  r.hooks.clear();
  r.hooks.push_back(World::AddHook(FramePhase::PreUpdate, 0, [] {
    RuntimeState& rs = R();
    if (rs.script) {
      for (const std::string& app : rs.script->Pump(Time::UnscaledTime())) {
        if (app == "background") World::EnterBackground();
        if (app == "foreground") World::EnterForeground();
      }
    }
    Input::BeginFrame();
  }));
  r.hooks.push_back(World::AddHook(FramePhase::PreUpdate, 20, [] { Physics2D::Step(Time::DeltaTime()); }));
  r.hooks.push_back(World::AddHook(FramePhase::PreUpdate, 30, [] { Audio::Update(); }));
  r.hooks.push_back(World::AddHook(FramePhase::Render, 0, [] { Graphics::RenderFrame(); }));
}

void Runtime::Frame(double seconds) {
  if (R().device) Platform::PumpEvents(*R().device);
  World::Frame(seconds);
}

void Runtime::Shutdown() {
  RuntimeState& r = R();
  World::Reset();
  Physics2D::Reset();
  Graphics::Shutdown();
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
