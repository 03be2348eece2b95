/*
 * Runs a particle simulation at the object's position and draws its particles as sprites. Update
 * steps the simulation and reports its end through onDone; Submit draws whatever particles it then
 * holds. Play and Emit arm that report, so an effect never started reports nothing.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Graphics.h"

namespace eng {

ParticleSystem::ParticleSystem(ParticleSystemDef def, std::string spriteName)
    : sim_(std::make_unique<ParticleSim>(std::move(def))), spriteName_(std::move(spriteName)) {
  SetSortingLayer("Effect");
}

void ParticleSystem::Play() {
  sim_->Play();
  reportedDone_ = false;
}

void ParticleSystem::Stop(bool clear) { sim_->Stop(clear ? ParticleStopMode::Clear : ParticleStopMode::StopEmitting); }
void ParticleSystem::Emit(int count) {
  sim_->Emit(count);
  reportedDone_ = false;
}
bool ParticleSystem::IsPlaying() const { return sim_->IsAlive(); }
bool ParticleSystem::IsDone() const { return sim_->IsDone(); }

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // Kept once found; a null result is looked up again at the next enable.
  if (!sprite_) sprite_ = Graphics::GetSprite(spriteName_);
  if (playOnEnable) Play();
}

void ParticleSystem::Update() {
  float dt = unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  sim_->Update(dt, transform().Position().XY());
  if (!reportedDone_ && sim_->IsDone()) {
    // Set before the call, so an onDone that restarts the effect with Play or Emit arms the next
    // report.
    reportedDone_ = true;
    if (onDone) onDone();
  }
}

Rect ParticleSystem::WorldBounds() const {
  // Particles travel; a generous box around the emitter keeps them from being culled early.
  Vec3 p = transform().Position();
  return {p.x - 6, p.y - 6, 12, 12};
}

void ParticleSystem::Submit(DrawList& list) {
  if (!sprite_ || !sprite_->texture) return;
  SpriteDraw d;
  d.sprite = sprite_;
  // A negative index means the layer name is not resolved; 2 stands in.
  d.layer = SortingLayerIndex() < 0 ? 2 : SortingLayerIndex();
  d.order = SortingOrder();
  Vec2 native = sprite_->WorldSize();
  // Makes p.size the drawn world width: a sprite 0.5 wide with size 2 gets scale 4. Height follows
  // the sprite's proportions.
  float base = native.x > 0 ? 1.f / native.x : 1.f;
  float z = transform().Position().z;
  // Particles() are already in world space, whatever the simulation space.
  for (const Particle& p : sim_->Particles()) {
    d.position = Vec3(p.position, z);
    d.rotation = p.rotation;
    d.scale = {p.size * base, p.size * base};
    d.color = p.color;
    list.AddSprite(d);
  }
}

}  // namespace eng
