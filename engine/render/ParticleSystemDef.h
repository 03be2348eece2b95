#pragma once
// Designer values of a particle effect: a plain struct whose defaults make a visible emitter, readable from
// JSON. Units: seconds, world units, degrees; colours in 0..1.
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Vec.h"

namespace eng {

enum class EmitterShape {
  Point,   // from the emitter position, in every direction
  Circle,  // from anywhere in a disc of `shapeRadius`, moving outwards
  Cone,    // from a segment of half-width `shapeRadius` across `direction`, within `coneAngle` of it
};

enum class SimulationSpace {
  Local,  // particles move with the emitter
  World,  // particles stay where they were emitted
};

struct ParticleBurst {
  float time = 0;  // seconds into each cycle; a time past `duration` never fires
  int count = 0;
};

// Linear keys over a particle's normalised age 0..1. Empty means a constant 1 (white for colours); before
// the first key and after the last the end value holds.
struct ParticleCurveKey {
  float t = 0;
  float value = 1;
};
struct ParticleColorKey {
  float t = 0;
  Color color;
};

struct ParticleSystemDef {
  float duration = 1;  // length of one emission cycle
  bool looping = false;
  float startLifetimeMin = 1, startLifetimeMax = 1;
  float startSpeedMin = 2, startSpeedMax = 2;
  float startSizeMin = 0.2f, startSizeMax = 0.2f;
  float startRotationMin = 0, startRotationMax = 0;
  Color startColor;
  float emissionRate = 10;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  EmitterShape shape = EmitterShape::Point;
  float shapeRadius = 0.5f;
  float coneAngle = 25;  // half-angle of the cone
  Vec2 direction{0, 1};
  Vec2 gravity;    // world units / s^2
  float drag = 0;  // share of velocity lost per second (velocity *= 1 - drag * dt)
  std::vector<ParticleCurveKey> sizeOverLife;    // multiplies the start size
  std::vector<ParticleColorKey> colorOverLife;   // multiplies the start colour
  SimulationSpace space = SimulationSpace::Local;
  int maxParticles = 200;
  uint32_t seed = 0;

  // Reads the keys present in `json` (an object) over the defaults; a key of the wrong type logs a warning
  // and keeps its default. Ranges are given as a number or [min, max], vectors as [x, y], colours as
  // [r, g, b] or [r, g, b, a]. See docs/particles.md for the key list.
  static ParticleSystemDef FromJson(const nlohmann::json& json);
  // A colour written as [r, g, b] or [r, g, b, a] (alpha 1 when left out) into `out`; false, leaving `out`
  // as it was, for anything else. The form every effect data file uses.
  static bool ParseColor(const nlohmann::json& value, Color& out);
};

}  // namespace eng
