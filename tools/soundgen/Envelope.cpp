/*
 * Shapes loudness by multiplying a Signal's samples in place by a gain computed from each sample's
 * time in seconds.
 */
#include "tools/soundgen/Envelope.h"

#include <cmath>

namespace soundgen {

void Percussive(Signal& s, double attack, double decay) {
  for (std::size_t i = 0; i < s.Size(); ++i) {
    const double t = static_cast<double>(i) / s.rate;
    // An attack of 0 never reaches the division; at attack + decay the gain is 1/e, about 0.37.
    const double g = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    s.samples[i] *= static_cast<float>(g);
  }
}

void Adsr(Signal& s, double attack, double decay, float sustain, double release) {
  const double total = s.Seconds();
  const double releaseStart = total - release;
  for (std::size_t i = 0; i < s.Size(); ++i) {
    const double t = static_cast<double>(i) / s.rate;
    double g;
    if (t < attack) {
      g = t / attack;
    } else if (t < attack + decay) {
      g = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    } else {
      g = sustain;
    }
    // Multiplying lets the fade start from whatever level the earlier stages give, even where the
    // release overlaps them.
    if (t > releaseStart && release > 0) g *= std::max(0.0, (total - t) / release);
    s.samples[i] *= static_cast<float>(g);
  }
}

}  // namespace soundgen
