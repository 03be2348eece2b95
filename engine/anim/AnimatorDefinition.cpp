/*
 * Turns JSON into a state machine definition, or into null and a logged reason when a check fails.
 * States are read first, then parameters, then transitions, because a transition is checked
 * against the known states and adds the parameters it names that are still missing. The default
 * state is settled last, so in a loaded definition it and both ends of a transition can be found
 * by name.
 */
#include "engine/anim/AnimatorDefinition.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {
namespace {
constexpr std::string_view MODULE = "anim";

// Returns the null itself, so a failed check can log and leave in one statement.
std::shared_ptr<const AnimatorDefinition> Fail(std::string_view source, const std::string& why) {
  Log::Error(MODULE, "animator definition '" + std::string(source) + "' is damaged: " + why);
  return nullptr;
}

// Adds a parameter unless one of that name exists; false when it exists with another kind.
bool DeclareParameter(AnimatorDefinition& def, AnimatorParameter p) {
  // An existing entry is left as it is. A bool declared with default true therefore keeps it when
  // a transition names the same bool and offers false.
  for (const auto& existing : def.parameters)
    if (existing.name == p.name) return existing.kind == p.kind;
  def.parameters.push_back(std::move(p));
  return true;
}

// Maps true to 1, the clip's end, and keeps a number such as 0.5. False, a missing key or another
// type gives 0, which means no time condition.
float ReadExitTime(const nlohmann::json& t) {
  auto it = t.find("exitTime");
  if (it == t.end()) return 0;
  if (it->is_boolean()) return it->get<bool>() ? 1.f : 0.f;
  if (it->is_number()) return it->get<float>();
  return 0;
}
}  // namespace

// Animator stores this index instead of the name, so the order of states must not change once a
// definition is in use.
int AnimatorDefinition::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into the vector and holds only until another parameter is added.
const AnimatorParameter* AnimatorDefinition::FindParameter(std::string_view name) const {
  for (const auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

std::shared_ptr<const AnimatorDefinition> AnimatorDefinition::FromJson(const nlohmann::json& json,
                                                                        std::string_view source) {
  if (!json.is_object()) return Fail(source, "not a JSON object");
  auto def = std::make_shared<AnimatorDefinition>();
  // Reading a key whose value has the wrong type, such as text for a duration, throws; the catch
  // below turns that into the same logged failure.
  try {
    for (const auto& s : json.value("states", nlohmann::json::array())) {
      AnimatorState state;
      state.name = s.value("name", "");
      // The name must be read first because it is the fallback: a state "Idle" without a clip
      // entry gets a clip called "Idle".
      state.clip.name = s.value("clip", state.name);
      state.clip.duration = s.value("duration", 0.f);
      state.clip.loop = s.value("loop", false);
      state.speed = s.value("speed", 1.f);
      if (state.name.empty()) return Fail(source, "a state has no name");
      if (def->FindState(state.name) >= 0) return Fail(source, "state '" + state.name + "' is defined twice");
      if (state.clip.duration < 0) return Fail(source, "state '" + state.name + "' has a negative duration");
      def->states.push_back(std::move(state));
    }
    // The fallback for the default state further down takes the first state, so the list must not
    // be empty there.
    if (def->states.empty()) return Fail(source, "no states");

    for (const auto& p : json.value("parameters", nlohmann::json::array())) {
      AnimatorParameter param;
      param.name = p.value("name", "");
      std::string type = p.value("type", "trigger");
      if (param.name.empty()) return Fail(source, "a parameter has no name");
      if (type == "bool") {
        param.kind = AnimatorParameter::Kind::Bool;
        param.defaultValue = p.value("default", false);
      } else if (type != "trigger") {
        return Fail(source, "parameter '" + param.name + "' has unknown type '" + type + "'");
      }
      if (!DeclareParameter(*def, param)) return Fail(source, "parameter '" + param.name + "' is declared twice");
    }

    for (const auto& t : json.value("transitions", nlohmann::json::array())) {
      AnimatorTransition tr;
      tr.from = t.value("from", "*");
      tr.fromAnyState = tr.from == "*";
      if (tr.fromAnyState) tr.from.clear();
      tr.to = t.value("to", "");
      tr.trigger = t.value("trigger", "");
      tr.boolName = t.value("bool", "");
      tr.boolValue = t.value("value", true);
      tr.exitTime = ReadExitTime(t);
      std::string label = (tr.fromAnyState ? std::string("*") : tr.from) + " -> " + tr.to;
      if (!tr.fromAnyState && def->FindState(tr.from) < 0)
        return Fail(source, "transition " + label + " starts at an unknown state");
      if (def->FindState(tr.to) < 0) return Fail(source, "transition " + label + " leads to an unknown state");
      // Without a condition the transition would hold on every frame. An exit time of 0 or less
      // does not count as one.
      if (tr.trigger.empty() && tr.boolName.empty() && tr.exitTime <= 0)
        return Fail(source, "transition " + label + " has no condition");
      // Declaring the names here lets SetTrigger and SetBool accept them without an entry under
      // "parameters". One name cannot serve as both kinds.
      if (!tr.trigger.empty() && !DeclareParameter(*def, {tr.trigger, AnimatorParameter::Kind::Trigger, false}))
        return Fail(source, "'" + tr.trigger + "' is used as a trigger and as a bool");
      if (!tr.boolName.empty() && !DeclareParameter(*def, {tr.boolName, AnimatorParameter::Kind::Bool, false}))
        return Fail(source, "'" + tr.boolName + "' is used as a trigger and as a bool");
      def->transitions.push_back(std::move(tr));
    }

    def->defaultState = json.value("default", def->states.front().name);
    if (def->FindState(def->defaultState) < 0)
      return Fail(source, "default state '" + def->defaultState + "' is unknown");
  } catch (const nlohmann::json::exception& e) {
    return Fail(source, e.what());
  }
  return def;
}

std::shared_ptr<const AnimatorDefinition> AnimatorDefinition::FromJsonText(std::string_view text,
                                                                            std::string_view source) {
  // The last argument turns parse exceptions off; bad text gives a discarded value instead, which
  // is tested next.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return Fail(source, "not valid JSON");
  return FromJson(json, source);
}

}  // namespace eng
