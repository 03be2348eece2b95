// One frame of the engine core under load: 10,000 running tweens and 10,000 routines that resume every frame
// (each waits for the next frame, or for a short time that keeps running out, so every frame resumes and
// re-schedules them). Goal: World::Frame well under 1 ms. The tween-only and routine-only rows show where time
// goes.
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

// Resumed every frame for as long as the benchmark runs: half wait for the next frame, half for a wait shorter
// than a frame, which the scheduler times and ends each frame.
eng::Routine Ticker(bool timed, int& resumes) {
  for (;;) {
    if (timed)
      co_await eng::Wait(0.001f);
    else
      co_await eng::NextFrame();
    ++resumes;
  }
}

int resumes = 0;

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
  for (int i = 0; i < count; ++i) host->StartRoutine(Ticker(i % 2 == 1, resumes));
}

void RunFrames(benchmark::State& state, int tweens, int routines) {
  eng::World::Reset();
  AddTweens(tweens);
  AddRoutines(routines);
  eng::World::Frame(STEP);  // the tweens start and the components have run Start
  resumes = 0;
  for (auto _ : state) eng::World::Frame(STEP);
  state.counters["tweens"] = eng::Tween::ActiveCount();
  state.counters["routines"] = eng::Routines::RunningCount();
  // Every routine resumed in every timed frame: the figure is the cost of resuming them, not of skipping them.
  state.counters["resumes/frame"] = state.iterations() ? static_cast<double>(resumes) / static_cast<double>(state.iterations()) : 0;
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
