#pragma once
// A particle effect on an object: plays when enabled (unless playOnEnable is off), draws its
// particles as sprites, and reports when done.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/ParticleSim.h"
#include "engine/scene/Renderer.h"

namespace eng {

struct Sprite;

class ParticleSystem : public Renderer {
 public:
  explicit ParticleSystem(ParticleSystemDef def = {}, std::string spriteName = "particle_soft");

  bool playOnEnable = true;
  bool unscaledTime = false;
  // Called once when the effect finishes (stopped or out of particles).
  std::function<void()> onDone;

  void Play();
  void Stop(bool clear = false);
  void Emit(int count);
  bool IsPlaying() const;
  bool IsDone() const;
  ParticleSim& Sim() { return *sim_; }

  Rect WorldBounds() const override;
  void Submit(DrawList& list) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  std::unique_ptr<ParticleSim> sim_;
  std::string spriteName_;
  const Sprite* sprite_ = nullptr;
  bool reportedDone_ = true;
};

}  // namespace eng
