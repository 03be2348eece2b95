/*
 * Runs a tree of particle emitters. Update moves and ages the simulated particles in state_, drops
 * the dead, emits for the elapsed time through Spawn and FireBursts, updates the children and then
 * rebuilds view_, the list a renderer reads. Play only restarts the emission clock, so new
 * particles wait for the next Update or Emit. Each emitter draws its random numbers from its own
 * generator, so the order of draws is part of the result.
 */
#include "engine/render/ParticleSim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"

namespace eng {

namespace {
constexpr std::string_view MODULE = "particles";
// One Update crossing more cycles than this (a huge dt on a short loop) only replays this many.
constexpr int MAX_CYCLES_PER_UPDATE = 4;

// Relies on keys sorted by t, which the constructor arranges. With keys (0, 1) and (1, 0), t =
// 0.25 gives 1 + (0 - 1) * 0.25 = 0.75. Keys sharing a t make a step: at that t the first one's
// value counts, just after it the last one's.
float Evaluate(const std::vector<ParticleCurveKey>& keys, float t) {
  if (keys.empty()) return 1;
  if (t <= keys.front().t) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].t) {
      float span = keys[i].t - keys[i - 1].t;
      float k = span > 0 ? (t - keys[i - 1].t) / span : 1;
      return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * k;
    }
  }
  return keys.back().value;
}

Color Evaluate(const std::vector<ParticleColorKey>& keys, float t) {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().t) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].t) {
      float span = keys[i].t - keys[i - 1].t;
      return Color::Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].t) / span : 1);
    }
  }
  return keys.back().color;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// def_ is declared before rng_, so the seed is read from the filled member; the parameter has been
// moved from by then.
ParticleSim::ParticleSim(ParticleSystemDef def) : def_(std::move(def)), rng_(def_.seed) {
  // Keys are evaluated in order of t; bursts keep the order given.
  std::stable_sort(def_.sizeOverLife.begin(), def_.sizeOverLife.end(),
                   [](const ParticleCurveKey& a, const ParticleCurveKey& b) { return a.t < b.t; });
  std::stable_sort(def_.colorOverLife.begin(), def_.colorOverLife.end(),
                   [](const ParticleColorKey& a, const ParticleColorKey& b) { return a.t < b.t; });
  def_.maxParticles = std::max(def_.maxParticles, 0);
  def_.emissionRate = std::max(def_.emissionRate, 0.0f);
  // The negated test catches NaN as well as zero and negative values.
  if (!(def_.duration > 0)) {
    Log::Warning(MODULE, "ParticleSim: duration must be > 0; using 1 s");
    def_.duration = 1;
  }
  burstFired_.assign(def_.bursts.size(), false);
  state_.reserve(static_cast<size_t>(std::min(def_.maxParticles, 1024)));
}

ParticleSim::~ParticleSim() = default;

ParticleSim& ParticleSim::AddChild(ParticleSystemDef def) {
  // Held by pointer so that the returned reference survives growth of the vector. A new child does
  // not emit until Play reaches it, even when its parent is already emitting.
  children_.push_back(std::make_unique<ParticleSim>(std::move(def)));
  return *children_.back();
}

void ParticleSim::Play(bool withChildren) {
  // Live particles and the generator's state carry over, so a replay continues the random sequence
  // instead of repeating it.
  if (!emitting_) {
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    std::fill(burstFired_.begin(), burstFired_.end(), false);
  }
  if (withChildren) {
    for (auto& c : children_) c->Play(true);
  }
}

void ParticleSim::Stop(ParticleStopMode mode, bool withChildren) {
  emitting_ = false;
  time_ = 0;
  rateCarry_ = 0;
  if (mode == ParticleStopMode::Clear) {
    state_.clear();
    view_.clear();
  }
  if (withChildren) {
    for (auto& c : children_) c->Stop(mode, true);
  }
}

bool ParticleSim::IsAlive() const {
  if (emitting_ || !state_.empty()) return true;
  return std::any_of(children_.begin(), children_.end(), [](const auto& c) { return c->IsAlive(); });
}

float ParticleSim::Random01() {
  // 24 high bits of the generator: the same numbers on every standard library, unlike its distributions.
  return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
}

float ParticleSim::RandomRange(float lo, float hi) { return lo + (hi - lo) * Random01(); }

// Particles beyond maxParticles are dropped, not postponed. Reordering the random draws below
// changes how every seeded effect looks.
void ParticleSim::Spawn(int count) {
  Vec2 axis = def_.direction.Normalized();
  if (axis == Vec2()) axis = {0, 1};
  for (int i = 0; i < count && static_cast<int>(state_.size()) < def_.maxParticles; ++i) {
    State p;
    Vec2 offset;
    Vec2 dir;
    switch (def_.shape) {
      case EmitterShape::Point:
        dir = Rotate({1, 0}, RandomRange(0, 360));
        break;
      case EmitterShape::Circle: {
        dir = Rotate({1, 0}, RandomRange(0, 360));
        // Without the root, particles would crowd the centre: a draw of 0.25 gives half the
        // radius, and that inner disc holds a quarter of the area.
        offset = dir * (def_.shapeRadius * std::sqrt(Random01()));  // uniform over the disc
        break;
      }
      case EmitterShape::Cone: {
        Vec2 across{-axis.y, axis.x};
        offset = across * RandomRange(-def_.shapeRadius, def_.shapeRadius);
        dir = Rotate(axis, RandomRange(-def_.coneAngle, def_.coneAngle));
        break;
      }
    }
    // World particles take in the emitter position once, here; local ones store only the offset,
    // and RefreshView adds the current position.
    p.position = def_.space == SimulationSpace::World ? emitterPos_ + offset : offset;
    p.velocity = dir * RandomRange(def_.startSpeedMin, def_.startSpeedMax);
    p.lifetime = RandomRange(def_.startLifetimeMin, def_.startLifetimeMax);
    p.startSize = RandomRange(def_.startSizeMin, def_.startSizeMax);
    p.rotation = RandomRange(def_.startRotationMin, def_.startRotationMax);
    p.startColor = def_.startColor;
    if (p.lifetime <= 0) continue;  // would die before it is seen
    state_.push_back(p);
  }
}

void ParticleSim::Emit(int count) {
  if (count <= 0) return;
  Spawn(count);
  RefreshView();
}

// Bursts are marked as fired even when the particle cap swallows them, so they are not retried
// within the cycle.
void ParticleSim::FireBursts(float upTo) {
  for (size_t i = 0; i < def_.bursts.size(); ++i) {
    const ParticleBurst& b = def_.bursts[i];
    if (!burstFired_[i] && b.time <= upTo && b.time <= def_.duration) {
      burstFired_[i] = true;
      Spawn(b.count);
    }
  }
}

void ParticleSim::Update(float dt, Vec2 emitterWorldPos) {
  if (!std::isfinite(dt) || dt < 0) {
    Log::Warning(MODULE, "ParticleSim::Update: dt must be finite and >= 0; ignored");
    return;
  }
  emitterPos_ = emitterWorldPos;

  // Existing particles first, so the ones emitted below start this frame at age 0.
  float keep = std::max(0.0f, 1.0f - def_.drag * dt);
  for (State& p : state_) {
    p.age += dt;
    // Velocity changes before position uses it. keep stops at 0 so that strong drag halts a
    // particle rather than reversing it: drag 2 with dt 1 gives 0, not -1.
    p.velocity = (p.velocity + def_.gravity * dt) * keep;
    p.position += p.velocity * dt;
  }
  // Removing the dead before emitting frees their places under maxParticles.
  std::erase_if(state_, [](const State& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    float remaining = dt;
    // Each pass covers the part of dt inside one cycle. With duration 1, looping, rate 10, time_
    // 0.75, no carry and dt 0.5, the first pass emits 2 and carries 0.5; the second emits 3 and
    // ends at time_ 0.25.
    for (int cycle = 0; cycle < MAX_CYCLES_PER_UPDATE; ++cycle) {
      float untilEnd = def_.duration - time_;
      float used = std::min(remaining, untilEnd);
      rateCarry_ += def_.emissionRate * used;
      int n = static_cast<int>(rateCarry_);
      rateCarry_ -= static_cast<float>(n);
      Spawn(n);
      time_ += used;
      remaining -= used;
      FireBursts(time_);
      if (time_ < def_.duration) break;
      if (!def_.looping) {
        emitting_ = false;
        break;
      }
      time_ = 0;
      std::fill(burstFired_.begin(), burstFired_.end(), false);
      // When dt ends exactly with the cycle, bursts at time 0 wait for the next Update.
      if (remaining <= 0) break;
    }
  }

  for (auto& c : children_) c->Update(dt, emitterWorldPos);
  RefreshView();
}

void ParticleSim::RefreshView() {
  view_.resize(state_.size());
  Vec2 origin = def_.space == SimulationSpace::Local ? emitterPos_ : Vec2();
  for (size_t i = 0; i < state_.size(); ++i) {
    const State& p = state_[i];
    // The division is sound because Spawn discards lifetimes of zero or less.
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    view_[i].position = origin + p.position;
    view_[i].size = p.startSize * Evaluate(def_.sizeOverLife, life);
    view_[i].rotation = p.rotation;
    view_[i].color = Multiply(p.startColor, Evaluate(def_.colorOverLife, life));
  }
}

}  // namespace eng
