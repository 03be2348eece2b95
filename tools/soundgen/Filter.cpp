/*
 * Runs a signal through a second-order recursive filter in place, recomputing the coefficients for
 * each sample so that the cutoff can glide.
 */
#include "tools/soundgen/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

void ApplyFilter(Signal& s, FilterType type, double startHz, double endHz, double q) {
  if (endHz <= 0) endHz = startHz;
  const double n = static_cast<double>(s.Size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (std::size_t i = 0; i < s.Size(); ++i) {
    // Both sweep ends must be positive because their ratio is raised to a power; 2200 to 600 Hz
    // passes about 1149 Hz halfway.
    double hz = startHz * std::pow(endHz / startHz, n > 1 ? static_cast<double>(i) / (n - 1) : 0.0);
    // Keeps the cutoff below half the sample rate: at 22050 Hz the ceiling is 9922.5 Hz.
    hz = std::clamp(hz, 10.0, s.rate * 0.45);
    const double w = 2 * std::numbers::pi * hz / s.rate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    double b0, b1, b2;
    switch (type) {
      case FilterType::LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
      case FilterType::HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
      default: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    const double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    const double x = s.samples[i];
    const double y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    s.samples[i] = static_cast<float>(y);
  }
}

}  // namespace soundgen
