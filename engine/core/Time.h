#pragma once
// The engine's clocks. Every value here advances only when the frame loop ticks, so a
// fixed-step run (tests, headless) is deterministic however fast it actually runs.
#include <cstdint>

namespace eng {

namespace detail {
struct TimeState {
  double delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0, realtime = 0;
  int64_t frame = 0;
  float timeScale = 1;
  int targetFrameRate = 60;
};
}  // namespace detail

class Time {
 public:
  // Scaled game time: obeys TimeScale (0 freezes it).
  static float DeltaTime() { return static_cast<float>(s_.delta); }
  static double TimeSinceStart() { return s_.time; }
  // Unscaled: ignores TimeScale.
  static float UnscaledDeltaTime() { return static_cast<float>(s_.unscaledDelta); }
  static double UnscaledTime() { return s_.unscaledTime; }
  // Monotonic time since start-up; keeps running while paused or in the background.
  static double RealtimeSinceStartup() { return s_.realtime; }
  static int64_t FrameCount() { return s_.frame; }

  static float TimeScale() { return s_.timeScale; }
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
  static int TargetFrameRate() { return s_.targetFrameRate; }
  static void SetTargetFrameRate(int fps) { s_.targetFrameRate = fps; }

  // Called by the frame loop only.
  static void Advance(double unscaledSeconds);
  // Time that passes outside frames (the app was in the background): real time only.
  static void AdvanceRealtimeOnly(double seconds) { s_.realtime += seconds; }
  static void Reset();

 private:
  using State = detail::TimeState;
  static inline State s_{};
};

}  // namespace eng
