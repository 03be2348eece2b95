#pragma once
// One analytics parameter: its name, its type and value, and the service parameter it becomes (Param):
// a bool becomes the text "True"/"False", a text stays text, an integer is sent as a 64-bit integer and a
// float as a double. The event classes of the Velto namespace use the same type.
#include <cstdint>
#include <string>

#include "game/services/AnalyticsNames.h"
#include "sdk/analytics/Analytics.h"

namespace game {

class LogParameter {
 public:
  enum class ParamType : std::int32_t { BooleanType = 0, StringType = 1, IntType = 2, FloatType = 3 };

  LogParameter(std::string name, std::string value, std::int32_t order = 0);
  LogParameter(std::string name, const char* value, std::int32_t order = 0);
  LogParameter(std::string name, std::int32_t value, std::int32_t order = 0);
  LogParameter(std::string name, float value, std::int32_t order = 0);
  LogParameter(std::string name, bool value, std::int32_t order = 0);
  LogParameter(ParameterEnum name, std::string value, std::int32_t order = 0);
  LogParameter(ParameterEnum name, const char* value, std::int32_t order = 0);
  LogParameter(ParameterEnum name, std::int32_t value, std::int32_t order = 0);
  LogParameter(ParameterEnum name, float value, std::int32_t order = 0);
  LogParameter(ParameterEnum name, bool value, std::int32_t order = 0);
  // A whole copy (order 0).
  LogParameter(std::string name, bool b, std::int32_t i, float f, std::string s, ParamType type);

  const std::string& stringKey() const { return stringKey_; }
  ParamType type() const { return type_; }
  std::int32_t order() const { return order_; }
  bool boolValue() const { return boolValue_; }
  const std::string& stringValue() const { return stringValue_; }
  std::int32_t intValue() const { return intValue_; }
  float floatValue() const { return floatValue_; }
  const sdk::Parameter& Param() const { return param_; }

 private:
  void CreateFirebaseParam();

  std::string stringKey_;
  ParamType type_ = ParamType::StringType;
  std::int32_t order_ = 0;
  bool boolValue_ = false;
  std::string stringValue_;
  std::int32_t intValue_ = 0;
  float floatValue_ = 0;
  sdk::Parameter param_;
};

namespace Velto {
using LogParameter = game::LogParameter;
}

}  // namespace game
