/*
 * Turns a JSON object into a ParticleSystemDef. FromJson starts from the defaults and hands each
 * field to a reader that looks up one key, checks its type before converting, and writes only on
 * success, so a bad entry costs its own key and not the whole effect. Lists are built aside and
 * replace the default only when every element is valid. Types are checked here but not whether
 * values make sense: ParticleSim's constructor corrects the duration, emission rate and particle
 * limit and sorts the curve keys.
 */
#include "engine/render/ParticleSystemDef.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <string>

#include "engine/core/Log.h"

namespace eng {

namespace {
using nlohmann::json;
constexpr std::string_view MODULE = "particles";

// Designer files may hold any number; clamping keeps the conversions defined.
float AsFloat(const json& v) {
  // Clamped while still a double, since converting an out-of-range double to float is undefined:
  // 1e300 becomes FLT_MAX.
  return static_cast<float>(std::clamp(v.get<double>(), -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}
int AsInt(const json& v) {
  // Fractions are cut towards zero, so 2.9 reads as 2, and 1e12 becomes INT_MAX. The limits are
  // compared as doubles because a double holds INT_MAX exactly, while a float would round it up
  // out of range.
  return static_cast<int>(std::clamp(v.get<double>(), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Only logs. Callers must leave their output untouched for the message to be true.
void WrongType(std::string_view key, std::string_view expected) {
  Log::Warning(MODULE, "ParticleSystemDef: \"" + std::string(key) + "\" should be " + std::string(expected) +
                           "; default kept");
}

// Each reader leaves `out` alone when the key is missing or of the wrong type.
void ReadFloat(const json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_number()) {
    out = AsFloat(*it);
  } else {
    WrongType(key, "a number");
  }
}

void ReadInt(const json& j, const char* key, int& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_number()) {
    out = AsInt(*it);
  } else {
    WrongType(key, "a number");
  }
}

void ReadBool(const json& j, const char* key, bool& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_boolean()) {
    out = it->get<bool>();
  } else {
    WrongType(key, "true or false");
  }
}

// Both size limits are inclusive. Callers index the array right after this check, and indexing a
// const json array past its end is undefined.
bool NumberArray(const json& v, size_t minSize, size_t maxSize) {
  if (!v.is_array() || v.size() < minSize || v.size() > maxSize) return false;
  for (const auto& e : v) {
    if (!e.is_number()) return false;
  }
  return true;
}

// Stays silent on failure; the caller knows the key and does the reporting.
bool ParseVec2(const json& v, Vec2& out) {
  if (!NumberArray(v, 2, 2)) return false;
  out = {AsFloat(v[0]), AsFloat(v[1])};
  return true;
}

void ReadVec2(const json& j, const char* key, Vec2& out) {
  auto it = j.find(key);
  if (it != j.end() && !ParseVec2(*it, out)) WrongType(key, "[x, y]");
}

void ReadColor(const json& j, const char* key, Color& out) {
  auto it = j.find(key);
  if (it != j.end() && !ParticleSystemDef::ParseColor(*it, out)) WrongType(key, "[r, g, b] or [r, g, b, a]");
}

// A single number sets both ends, so 3 gives 3 to 3 and the simulation's random pick always yields
// 3. The two ends are stored in the order given, without a check that the first is the smaller.
void ReadRange(const json& j, const char* key, float& lo, float& hi) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_number()) {
    lo = hi = AsFloat(*it);
  } else if (NumberArray(*it, 2, 2)) {
    lo = AsFloat((*it)[0]);
    hi = AsFloat((*it)[1]);
  } else {
    WrongType(key, "a number or [min, max]");
  }
}

void ReadBursts(const json& j, std::vector<ParticleBurst>& out) {
  auto it = j.find("bursts");
  if (it == j.end()) return;
  std::vector<ParticleBurst> bursts;
  bool ok = it->is_array();
  // Starts with ok false for anything but an array, so the elements are then never touched. One
  // bad element ends the loop and rejects the whole list.
  for (size_t i = 0; ok && i < it->size(); ++i) {
    const json& b = (*it)[i];
    // The contains tests must come first: operator[] on a const json object requires the key to
    // exist. A missing time means 0, the start of the cycle.
    ok = b.is_object() && b.contains("count") && b["count"].is_number() && (!b.contains("time") || b["time"].is_number());
    if (ok) bursts.push_back({b.contains("time") ? AsFloat(b["time"]) : 0.0f, AsInt(b["count"])});
  }
  if (ok) {
    out = std::move(bursts);
  } else {
    WrongType("bursts", "a list of {\"time\", \"count\"}");
  }
}

void ReadSizeCurve(const json& j, std::vector<ParticleCurveKey>& out) {
  auto it = j.find("sizeOverLife");
  if (it == j.end()) return;
  std::vector<ParticleCurveKey> keys;
  bool ok = it->is_array();
  for (size_t i = 0; ok && i < it->size(); ++i) {
    const json& k = (*it)[i];
    ok = NumberArray(k, 2, 2);
    // Keys keep the file's order here; whoever evaluates them has to sort by t first, as
    // ParticleSim does.
    if (ok) keys.push_back({AsFloat(k[0]), AsFloat(k[1])});
  }
  if (ok) {
    out = std::move(keys);
  } else {
    WrongType("sizeOverLife", "a list of [t, value]");
  }
}

void ReadColorCurve(const json& j, std::vector<ParticleColorKey>& out) {
  auto it = j.find("colorOverLife");
  if (it == j.end()) return;
  std::vector<ParticleColorKey> keys;
  bool ok = it->is_array();
  for (size_t i = 0; ok && i < it->size(); ++i) {
    const json& k = (*it)[i];
    ParticleColorKey key;
    // ParseColor writes into the local key, so a failure further down the list leaves no trace in
    // out.
    ok = k.is_object() && k.contains("t") && k["t"].is_number() && k.contains("color") &&
         ParticleSystemDef::ParseColor(k["color"], key.color);
    if (ok) {
      key.t = AsFloat(k["t"]);
      keys.push_back(key);
    }
  }
  if (ok) {
    out = std::move(keys);
  } else {
    WrongType("colorOverLife", "a list of {\"t\", \"color\"}");
  }
}

void ReadShape(const json& j, ParticleSystemDef& d) {
  auto it = j.find("shape");
  if (it == j.end()) return;
  if (!it->is_object()) {
    WrongType("shape", "an object");
    return;
  }
  const json& s = *it;
  if (auto type = s.find("type"); type != s.end()) {
    // get<std::string>() throws on other types, so a non-string becomes an empty name, which
    // matches no shape and ends in the warning.
    std::string name = type->is_string() ? type->get<std::string>() : std::string();
    if (name == "point") {
      d.shape = EmitterShape::Point;
    } else if (name == "circle") {
      d.shape = EmitterShape::Circle;
    } else if (name == "cone") {
      d.shape = EmitterShape::Cone;
    } else {
      WrongType("shape.type", "\"point\", \"circle\" or \"cone\"");
    }
  }
  // Read whatever the type is, even after a warning about it, so an unknown type does not discard
  // the other shape values.
  ReadFloat(s, "radius", d.shapeRadius);
  ReadFloat(s, "angle", d.coneAngle);
  ReadVec2(s, "direction", d.direction);
}

void ReadSpace(const json& j, SimulationSpace& out) {
  auto it = j.find("space");
  if (it == j.end()) return;
  // Comparing json with a string is simply false for other types, so numbers or objects reach the
  // warning without a type check.
  if (*it == "world") {
    out = SimulationSpace::World;
  } else if (*it == "local") {
    out = SimulationSpace::Local;
  } else {
    WrongType("space", "\"world\" or \"local\"");
  }
}
}  // namespace

bool ParticleSystemDef::ParseColor(const nlohmann::json& v, Color& out) {
  // Channels are not limited to 0..1. [1, 0.5, 0] gives alpha 1, and a fourth number replaces that
  // alpha.
  if (!NumberArray(v, 3, 4)) return false;
  out = {AsFloat(v[0]), AsFloat(v[1]), AsFloat(v[2]), v.size() == 4 ? AsFloat(v[3]) : 1.0f};
  return true;
}

ParticleSystemDef ParticleSystemDef::FromJson(const json& j) {
  ParticleSystemDef d;
  // find on a non-object just reports nothing found, so without this test a wrong document would
  // yield the defaults with no warning.
  if (!j.is_object()) {
    Log::Warning(MODULE, "ParticleSystemDef: expected a JSON object; defaults used");
    return d;
  }
  ReadFloat(j, "duration", d.duration);
  ReadBool(j, "looping", d.looping);
  ReadRange(j, "startLifetime", d.startLifetimeMin, d.startLifetimeMax);
  ReadRange(j, "startSpeed", d.startSpeedMin, d.startSpeedMax);
  ReadRange(j, "startSize", d.startSizeMin, d.startSizeMax);
  ReadRange(j, "startRotation", d.startRotationMin, d.startRotationMax);
  ReadColor(j, "startColor", d.startColor);
  ReadFloat(j, "emissionRate", d.emissionRate);
  ReadBursts(j, d.bursts);
  ReadShape(j, d);
  ReadVec2(j, "gravity", d.gravity);
  ReadFloat(j, "drag", d.drag);
  ReadSizeCurve(j, d.sizeOverLife);
  ReadColorCurve(j, d.colorOverLife);
  ReadSpace(j, d.space);
  ReadInt(j, "maxParticles", d.maxParticles);
  if (auto it = j.find("seed"); it != j.end()) {
    // The parser marks only non-negative integers as unsigned, so -1 and 3.0 are both refused.
    // Seeds wider than 32 bits keep their low 32 bits: 4294967297 becomes 1.
    if (it->is_number_unsigned()) {
      d.seed = it->get<uint32_t>();
    } else {
      WrongType("seed", "a non-negative integer");
    }
  }
  return d;
}

}  // namespace eng
