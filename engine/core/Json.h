#pragma once
// Lenient reading of JSON data (level files, tables, remote data) over nlohmann::ordered_json, so that
// object members come out in file order.
//
// A JsonValue never fails: a missing key or index gives a null value, and the As* readers turn whatever
// is there into the asked type or the caller's default. Nothing here throws out of the module.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// A read-only view of one node of a parsed document. Copies are cheap: they share the document, which
// lives as long as any view of it.
class JsonValue {
 public:
  // A null value.
  JsonValue();
  // Takes the value as a document of its own.
  explicit JsonValue(nlohmann::ordered_json value);

  // Member `key` of an object; null when this is not an object or has no such member.
  JsonValue operator[](std::string_view key) const { return At(key); }
  JsonValue At(std::string_view key) const;
  // Element `index` of an array; null when this is not an array or the index is out of range.
  JsonValue operator[](std::size_t index) const;

  // Numbers truncate toward zero (clamped to the type's range); a numeric string ("12", "12.7", " -3 ")
  // reads as its number; true/false read as 1/0; anything else gives `def`.
  int AsInt(int def = 0) const;
  std::int64_t AsInt64(std::int64_t def = 0) const;
  // As AsInt, except that a number (or numeric string) whose whole part lies outside int's range gives
  // nullopt instead of a clamped value: for readers that must refuse a value that does not fit.
  std::optional<int> AsIntInRange(int def = 0) const;
  // Numbers, numeric strings and booleans (1/0); anything else gives `def`.
  float AsFloat(float def = 0.0f) const;
  double AsDouble(double def = 0.0) const;
  // Booleans; numbers are true when non-zero; the strings "true"/"True"/"1" and "false"/"False"/"0";
  // anything else gives `def`.
  bool AsBool(bool def = false) const;
  // Strings as they are; numbers as their shortest decimal text ("12", "0.5"); booleans "True"/"False";
  // null, missing, arrays and objects give `def`.
  std::string AsString(const std::string& def = "") const;

  // Elements of an array (empty for anything else).
  std::vector<JsonValue> Items() const;
  // Members of an object in file order (empty for anything else).
  std::vector<std::pair<std::string, JsonValue>> Members() const;
  // Items() read with AsInt(0) / AsString("").
  std::vector<int> IntArray() const;
  std::vector<std::string> StringArray() const;

  bool Has(std::string_view key) const;
  // True for JSON null and for a missing member or element.
  bool IsNull() const;
  bool IsBool() const;
  bool IsNumber() const;
  bool IsString() const;
  bool IsArray() const;
  bool IsObject() const;
  // Number of elements or members; 0 for anything else.
  std::size_t Size() const;

  // JSON text; indent < 0 gives one line. Invalid UTF-8 in strings is replaced, never thrown.
  std::string Dump(int indent = -1) const;
  // The underlying value (a shared null when missing), for writers and for code that needs more.
  const nlohmann::ordered_json& Raw() const;

 private:
  JsonValue(std::shared_ptr<const nlohmann::ordered_json> root, const nlohmann::ordered_json* node);

  std::shared_ptr<const nlohmann::ordered_json> root_;  // keeps `node_` alive
  const nlohmann::ordered_json* node_ = nullptr;        // null when missing
};

struct JsonParseError {
  std::size_t line = 0;    // 1-based
  std::size_t column = 0;  // 1-based, in bytes
  std::size_t offset = 0;  // 0-based byte offset of the offending character
  std::string message;
  bool tooDeep = false;  // refused for nesting deeper than Json::MAX_DEPTH
};

struct JsonParseResult {
  bool ok = false;
  JsonValue value;       // null when !ok
  JsonParseError error;  // meaningful when !ok
};

class Json {
 public:
  // Parses a whole document, in time linear in its size (also for objects of many members). With duplicate
  // keys in an object the last value wins, at the first one's position. Nesting deeper than MAX_DEPTH is
  // refused as an error before anything is built, so no reader or writer of a document ever recurses deeper.
  static JsonParseResult Parse(std::string_view text);
  // Replaces in `target` the members present in `source`, recursing where both hold objects and keeping
  // members absent from `source`. When either side is not an object, `target` becomes `source`.
  static void Overwrite(nlohmann::ordered_json& target, const nlohmann::ordered_json& source);

  static constexpr int MAX_DEPTH = 512;
};

}  // namespace eng
