#pragma once
// What each frame of the run cost, measured on the real frame loop: our update (everything but the render pass),
// the draw submission (building the draw list and handing the batches to the renderer) and the present (the
// renderer drawing them and showing the frame). Runtime::Frame records every frame while recording is on;
// `--stats` prints the summary at the end of a run and the frame benchmark reads it. Main thread only.
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

struct FrameTiming {
  double update = 0, submit = 0, present = 0;  // milliseconds
  int drawCalls = 0;
  bool presented = true;  // false: the frame showed nothing new (nothing changed, or the app was not seen)
  double Total() const { return update + submit + present; }
};

struct TimingSummary {
  double median = 0, p95 = 0;  // milliseconds
};

struct FrameTimingReport {
  std::size_t frames = 0;
  TimingSummary update, submit, present, total;
  int drawCalls = 0;  // median
  double longest = 0;          // the longest frame, milliseconds
  std::size_t longestAt = 0;   // its index among the frames summarised
  double unchangedShare = 0;   // share of frames that presented nothing new, 0..1
};

class FrameTimings {
 public:
  // Recording also makes the render pass wait for the renderer at the end of each frame, so the present
  // includes the drawing a GL renderer would otherwise finish during the next frame.
  static void SetRecording(bool on);
  static bool Recording();
  static void Clear();
  static void Record(const FrameTiming& frame);
  static const std::vector<FrameTiming>& Frames();
  // Medians and 95th percentiles of the frames from `skip` on (the first frames load the scenes).
  static FrameTimingReport Summarise(std::size_t skip = 0);
  static FrameTimingReport Summarise(const std::vector<FrameTiming>& frames);
  // The summary as the lines `--stats` prints.
  static std::string Describe(const FrameTimingReport& report, const std::string& renderer);

  // The render pass's share of the frame being recorded (set by Graphics::RenderFrame).
  static void SetRenderShare(double submitMs, double presentMs, int drawCalls, bool presented);
  static void TakeRenderShare(FrameTiming& frame);
};

}  // namespace eng
