#pragma once
// The data of an animation state machine: states with their clips, the transitions between
// them and the parameters that drive them. Immutable once loaded; share one definition between
// every Animator that uses it (pooled objects do).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

struct AnimatorClip {
  std::string name;
  float duration = 0;  // seconds of one play-through
  bool loop = false;
};

struct AnimatorState {
  std::string name;
  AnimatorClip clip;
  float speed = 1;  // multiplies the time the state advances by
};

// Fires when every condition it lists holds. A transition lists at least one condition.
struct AnimatorTransition {
  bool fromAnyState = false;  // "from" missing or "*": checked from every state, before the state's own
  std::string from;
  std::string to;
  std::string trigger;  // non-empty: needs this trigger set (and consumes it when it fires)
  std::string boolName;  // non-empty: needs this bool parameter to equal boolValue
  bool boolValue = true;
  // > 0: needs the state's normalized time to have reached this value (1 = the clip's end).
  float exitTime = 0;
};

struct AnimatorParameter {
  enum class Kind { Trigger, Bool };
  std::string name;
  Kind kind = Kind::Trigger;
  bool defaultValue = false;  // bools only
};

struct AnimatorDefinition {
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  // Every trigger and bool named by a transition, plus those declared in "parameters".
  std::vector<AnimatorParameter> parameters;
  std::string defaultState;  // the first state when "default" is absent

  // Index of the state called `name`, or -1.
  int FindState(std::string_view name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;

  // Reads a definition such as
  //   {"states":[{"name":"Idle","clip":"idle","duration":1,"loop":true},
  //              {"name":"Fire","clip":"fire","duration":0.5}],
  //    "transitions":[{"from":"Idle","to":"Fire","trigger":"Fire"},
  //                   {"from":"Fire","to":"Idle","exitTime":true},
  //                   {"to":"Hit","bool":"Hurt","value":true}],
  //    "parameters":[{"name":"Hurt","type":"bool","default":false}],
  //    "default":"Idle"}
  // "exitTime" is true (the clip's end) or a normalized time. A damaged definition (no states,
  // a transition to or from an unknown state, a transition without a condition) logs one line
  // naming `source` and returns null.
  static std::shared_ptr<const AnimatorDefinition> FromJson(const nlohmann::json& json, std::string_view source);
  static std::shared_ptr<const AnimatorDefinition> FromJsonText(std::string_view text, std::string_view source);
};

}  // namespace eng
