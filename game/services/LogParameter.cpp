/*
 * Turns a name and a typed value into the parameter handed to the analytics service. Whichever
 * constructor is used, one of five fills the key, the type and the value fields and then calls
 * CreateFirebaseParam. There are no setters, so the built parameter always matches the fields.
 */
#include "game/services/LogParameter.h"

namespace game {

LogParameter::LogParameter(std::string name, std::string value, std::int32_t order)
    : stringKey_(std::move(name)), type_(ParamType::StringType), order_(order), stringValue_(std::move(value)) {
  CreateFirebaseParam();
}
// Without this overload a literal such as "classic" would convert to bool rather than to
// std::string, and would be sent as "True". A null pointer becomes empty text, because building a
// std::string from null is undefined.
LogParameter::LogParameter(std::string name, const char* value, std::int32_t order)
    : LogParameter(std::move(name), std::string(value ? value : ""), order) {}
LogParameter::LogParameter(std::string name, std::int32_t value, std::int32_t order)
    : stringKey_(std::move(name)), type_(ParamType::IntType), order_(order), intValue_(value) {
  CreateFirebaseParam();
}
LogParameter::LogParameter(std::string name, float value, std::int32_t order)
    : stringKey_(std::move(name)), type_(ParamType::FloatType), order_(order), floatValue_(value) {
  CreateFirebaseParam();
}
LogParameter::LogParameter(std::string name, bool value, std::int32_t order)
    : stringKey_(std::move(name)), type_(ParamType::BooleanType), order_(order), boolValue_(value) {
  CreateFirebaseParam();
}
// The enum overloads only translate the name to text and delegate, so the parameter is built once,
// by the target constructor.
LogParameter::LogParameter(ParameterEnum name, std::string value, std::int32_t order)
    : LogParameter(Name(name), std::move(value), order) {}
LogParameter::LogParameter(ParameterEnum name, const char* value, std::int32_t order)
    : LogParameter(Name(name), std::string(value ? value : ""), order) {}
LogParameter::LogParameter(ParameterEnum name, std::int32_t value, std::int32_t order)
    : LogParameter(Name(name), value, order) {}
LogParameter::LogParameter(ParameterEnum name, float value, std::int32_t order)
    : LogParameter(Name(name), value, order) {}
LogParameter::LogParameter(ParameterEnum name, bool value, std::int32_t order)
    : LogParameter(Name(name), value, order) {}
// All four values are kept, but only the one that the type selects reaches the service parameter.
LogParameter::LogParameter(std::string name, bool b, std::int32_t i, float f, std::string s, ParamType type)
    : stringKey_(std::move(name)), type_(type), boolValue_(b), stringValue_(std::move(s)), intValue_(i), floatValue_(f) {
  CreateFirebaseParam();
}

// Must run after the key, type and value are set, so the constructors call it from their bodies.
// The explicit conversions fix the type that is stored: 7 goes out as a 64-bit 7, and 0.1f as the
// double nearest to that float, about 0.100000001.
void LogParameter::CreateFirebaseParam() {
  param_.name = stringKey_;
  switch (type_) {
    case ParamType::BooleanType: param_.value = std::string(boolValue_ ? "True" : "False"); break;
    case ParamType::StringType: param_.value = stringValue_; break;
    case ParamType::IntType: param_.value = static_cast<std::int64_t>(intValue_); break;
    case ParamType::FloatType: param_.value = static_cast<double>(floatValue_); break;
  }
}

}  // namespace game
