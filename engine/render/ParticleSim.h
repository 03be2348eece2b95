#pragma once
// Simulates one particle effect on the CPU; drawing is someone else's job (Particles() gives what to draw).
// Deterministic: the same definition (seed included) and the same calls give the same particles.
// Main thread only.
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/ParticleSystemDef.h"

namespace eng {

// What a renderer needs of a live particle; position in world space whatever the simulation space.
struct Particle {
  Vec2 position;
  float size = 0;
  float rotation = 0;  // degrees
  Color color;
};

enum class ParticleStopMode {
  StopEmitting,  // live particles finish their lives
  Clear,         // live particles vanish at once
};

class ParticleSim {
 public:
  explicit ParticleSim(ParticleSystemDef def = {});
  ~ParticleSim();
  ParticleSim(const ParticleSim&) = delete;
  ParticleSim& operator=(const ParticleSim&) = delete;

  const ParticleSystemDef& Def() const { return def_; }

  // Starts a cycle from time 0 (bursts at 0 fire on the next Update). No effect while already emitting.
  void Play(bool withChildren = true);
  void Stop(ParticleStopMode mode = ParticleStopMode::StopEmitting, bool withChildren = true);
  // Spawns `count` particles now at the emitter position last given to Update, playing or not; respects
  // maxParticles.
  void Emit(int count);
  // Ages and moves particles, then emits for the elapsed time. `dt` in seconds, >= 0.
  void Update(float dt, Vec2 emitterWorldPos);

  bool IsEmitting() const { return emitting_; }
  // Emitting, or particles (own or a child's) still alive.
  bool IsAlive() const;
  // Stopped or past a non-looping duration, with no particle left here or in any child.
  bool IsDone() const { return !IsAlive(); }
  std::span<const Particle> Particles() const { return view_; }
  int Count() const { return static_cast<int>(state_.size()); }
  // Seconds into the current cycle.
  float CycleTime() const { return time_; }

  // Sub-effects played, stopped and updated with this one (at the same emitter position). The reference
  // stays valid as long as this ParticleSim lives.
  ParticleSim& AddChild(ParticleSystemDef def);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  ParticleSim& Child(int index) { return *children_[static_cast<size_t>(index)]; }

 private:
  struct State {
    Vec2 position;  // in the simulation space
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float rotation = 0;
    Color startColor;
  };

  float Random01();
  float RandomRange(float lo, float hi);
  void Spawn(int count);
  void FireBursts(float upTo);
  void RefreshView();

  ParticleSystemDef def_;
  std::mt19937 rng_;
  std::vector<State> state_;
  std::vector<Particle> view_;
  std::vector<bool> burstFired_;
  std::vector<std::unique_ptr<ParticleSim>> children_;
  bool emitting_ = false;
  float time_ = 0;
  float rateCarry_ = 0;
  Vec2 emitterPos_;
};

}  // namespace eng
