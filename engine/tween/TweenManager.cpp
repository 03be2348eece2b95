#include "engine/tween/TweenManager.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenStore.h"

namespace eng {
namespace {

using tween_detail::Store;

// Owned by the frame hook: World::Reset drops hooks, and with it this guard, which ends the old
// world's tweens and lets the next tween install the hook again.
struct HookGuard {
  HookGuard() = default;
  HookGuard(const HookGuard&) = delete;
  HookGuard& operator=(const HookGuard&) = delete;
  ~HookGuard() {
    Store& s = Store::Get();
    s.installed = false;
    s.KillAll();
  }
};

}  // namespace

void TweenManager::Install() {
  Store& s = Store::Get();
  if (s.installed) return;
  s.installed = true;
  auto guard = std::make_shared<HookGuard>();
  World::AddHook(FramePhase::PostUpdate, 0, [guard] { TweenManager::Update(); });
}

bool TweenManager::IsInstalled() { return Store::Get().installed; }

void TweenManager::KillAll() { Store::Get().KillAll(); }

void TweenManager::Update() { Store::Get().UpdatePass(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

}  // namespace eng
