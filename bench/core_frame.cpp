// One frame of the engine core under load: 10,000 running tweens and 10,000 routines waiting.
// Goal: World::Frame well under 1 ms. The tween-only and routine-only rows show where time goes.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace {

constexpr int COUNT = 10000;
constexpr double STEP = 1.0 / 60.0;

struct Host : eng::Component {};

// Long enough that no wait ends while the benchmark runs, however many frames it takes.
eng::Routine Sleeper() { co_await eng::Wait(1e9); }

void AddTweens(int count) {
  for (int i = 0; i < count; ++i) {
    eng::GameObject* o = eng::GameObject::Create("bubble");
    float row = static_cast<float>(i / 11);
    o->transform().SetPosition({static_cast<float>(i % 11), row, 0});
    // Endless, so every one keeps running however long the benchmark takes.
    eng::Tween::MoveY(o, row + 1, 0.5f + static_cast<float>(i % 7) * 0.1f).SetLoops(-1, eng::LoopType::Yoyo);
  }
}

void AddRoutines(int count) {
  auto* host = eng::GameObject::Create("host")->AddComponent<Host>();
  for (int i = 0; i < count; ++i) host->StartRoutine(Sleeper());
}

void RunFrames(benchmark::State& state, int tweens, int routines) {
  eng::World::Reset();
  AddTweens(tweens);
  AddRoutines(routines);
  eng::World::Frame(STEP);  // the tweens start and the components have run Start
  for (auto _ : state) eng::World::Frame(STEP);
  state.counters["tweens"] = eng::Tween::ActiveCount();
  state.counters["routines"] = eng::Routines::RunningCount();
  eng::World::Reset();
}

void BM_CoreFrame(benchmark::State& state) {
  RunFrames(state, COUNT, COUNT);
  state.SetLabel("goal: < 1 ms per frame");
}
void BM_TweensOnly(benchmark::State& state) { RunFrames(state, COUNT, 0); }
void BM_RoutinesOnly(benchmark::State& state) { RunFrames(state, 0, COUNT); }

}  // namespace

BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweensOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesOnly)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
