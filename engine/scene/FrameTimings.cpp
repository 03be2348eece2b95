/*
 * Keeps the recorded frames and a running render share in one function-local state, and reduces
 * frames to a report and its text. SetRenderShare adds up what render passes cost, TakeRenderShare
 * moves that sum into a frame and zeroes it, and Record appends the frame as given, without
 * looking at the recording flag. Summarise and Describe only read, so they can be called at any
 * point and repeated.
 */
#include "engine/scene/FrameTimings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {
namespace {

struct TimingState {
  bool recording = false;
  std::vector<FrameTiming> frames;
  double submit = 0, present = 0;
  int drawCalls = 0;
  bool presented = false;
};

TimingState& T() {
  static TimingState t;
  return t;
}

// Nearest-rank percentile of an unsorted list (sorted here).
TimingSummary Summary(std::vector<double> values) {
  TimingSummary s;
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  auto rank = [&](double p) {
    // Ranks count from 1: of 10 values the median is rank 5 and the 95th percentile is ceil(9.5) =
    // 10, the largest. The result is thus a value that occurred, not an average of two.
    const auto k = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(k, 1, values.size()) - 1];
  };
  s.median = rank(0.5);
  s.p95 = rank(0.95);
  return s;
}

}  // namespace

void FrameTimings::SetRecording(bool on) { T().recording = on; }
bool FrameTimings::Recording() { return T().recording; }
void FrameTimings::Clear() { T().frames.clear(); }
void FrameTimings::Record(const FrameTiming& frame) { T().frames.push_back(frame); }
const std::vector<FrameTiming>& FrameTimings::Frames() { return T().frames; }

FrameTimingReport FrameTimings::Summarise(std::size_t skip) {
  const std::vector<FrameTiming>& all = T().frames;
  // Also keeps the start iterator below from passing the end.
  if (skip >= all.size()) return {};
  return Summarise(std::vector<FrameTiming>(all.begin() + static_cast<std::ptrdiff_t>(skip), all.end()));
}

FrameTimingReport FrameTimings::Summarise(const std::vector<FrameTiming>& frames) {
  FrameTimingReport r;
  r.frames = frames.size();
  std::vector<double> update, submit, present, total, calls;
  std::size_t unchanged = 0;
  for (const FrameTiming& f : frames) {
    if (f.Total() > r.longest) {
      r.longest = f.Total();
      // The total is pushed at the end of the loop body, so its size is still this frame's index;
      // among equal frames the first stays the longest.
      r.longestAt = total.size();
    }
    unchanged += f.presented ? 0 : 1;
    calls.push_back(f.drawCalls);
    update.push_back(f.update);
    submit.push_back(f.submit);
    present.push_back(f.present);
    total.push_back(f.Total());
  }
  r.update = Summary(std::move(update));
  r.submit = Summary(std::move(submit));
  r.present = Summary(std::move(present));
  r.total = Summary(std::move(total));
  r.drawCalls = static_cast<int>(Summary(std::move(calls)).median);
  r.unchangedShare = frames.empty() ? 0 : static_cast<double>(unchanged) / static_cast<double>(frames.size());
  return r;
}

std::string FrameTimings::Describe(const FrameTimingReport& r, const std::string& renderer) {
  char line[256];
  std::string out;
  std::snprintf(line, sizeof line, "frame stats: %zu frames, renderer %s (ms: median / 95th percentile)\n", r.frames,
                renderer.empty() ? "none" : renderer.c_str());
  out += line;
  const struct {
    const char* name;
    const TimingSummary& s;
  } rows[] = {{"update", r.update}, {"submit", r.submit}, {"present", r.present}, {"frame", r.total}};
  for (const auto& row : rows) {
    std::snprintf(line, sizeof line, "  %-8s %8.3f / %8.3f\n", row.name, row.s.median, row.s.p95);
    out += line;
  }
  std::snprintf(line, sizeof line, "  draw calls %d (median)\n", r.drawCalls);
  out += line;
  // The index is counted from 0 and printed from 1; it is relative to the frames summarised, so
  // skipped ones are not counted.
  std::snprintf(line, sizeof line, "  longest  %8.3f ms (frame %zu)\n", r.longest, r.longestAt + 1);
  out += line;
  std::snprintf(line, sizeof line, "  nothing new %5.1f %% of frames (nothing changed, or not seen)\n",
                100 * r.unchangedShare);
  out += line;
  return out;
}

void FrameTimings::SetRenderShare(double submitMs, double presentMs, int drawCalls, bool presented) {
  // Adds rather than replaces, so several passes before the next take are summed, and one that
  // presented marks the whole frame.
  T().submit += submitMs;
  T().present += presentMs;
  T().drawCalls += drawCalls;
  T().presented |= presented;
}

// Overwrites everything but the update time. With no pass since the last take, the frame gets
// zeros and counts as not presented.
void FrameTimings::TakeRenderShare(FrameTiming& frame) {
  frame.submit = T().submit;
  frame.present = T().present;
  frame.drawCalls = T().drawCalls;
  frame.presented = T().presented;
  T().submit = T().present = 0;
  T().drawCalls = 0;
  T().presented = false;
}

}  // namespace eng
