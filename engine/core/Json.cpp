#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <cstdint>
#include <functional>
#include <string_view>

namespace eng {
namespace {

using Node = nlohmann::ordered_json;

const Node& NullNode() {
  static const Node null;
  return null;
}

std::string_view Trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The text without surrounding blanks and one leading '+', or nullopt when nothing is left.
std::optional<std::string_view> NumericText(std::string_view s) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return std::nullopt;
  return s;
}

std::optional<std::int64_t> ParseInteger(std::string_view s) {
  const auto text = NumericText(s);
  if (!text) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}

// A finite decimal number ("12", "-0.5", "1e3"); "nan", "inf" and partial numbers are refused.
std::optional<double> ParseDouble(std::string_view s) {
  const auto text = NumericText(s);
  if (!text) return std::nullopt;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (ec != std::errc() || end != text->data() + text->size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

template <typename Int>
Int TruncateClamped(double d) {
  // Both limits are exact powers of two (or one less), so comparing against them as doubles is exact.
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hi = -lo;
  if (d <= lo) return std::numeric_limits<Int>::min();
  if (d >= hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(d);
}

template <typename Int>
std::optional<Int> ToInteger(const Node& n) {
  if (n.is_boolean()) return n.get<bool>() ? 1 : 0;
  if (n.is_number_unsigned()) {
    const auto u = n.get<std::uint64_t>();
    const auto hi = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
    return u > hi ? std::numeric_limits<Int>::max() : static_cast<Int>(u);
  }
  if (n.is_number_integer()) {
    const auto i = n.get<std::int64_t>();
    if (i < std::numeric_limits<Int>::min()) return std::numeric_limits<Int>::min();
    if (i > std::numeric_limits<Int>::max()) return std::numeric_limits<Int>::max();
    return static_cast<Int>(i);
  }
  std::optional<double> d;
  if (n.is_number_float()) {
    d = n.get<double>();
  } else if (n.is_string()) {
    const auto& s = n.get_ref<const std::string&>();
    if (const auto i = ParseInteger(s)) {
      if (*i < std::numeric_limits<Int>::min()) return std::numeric_limits<Int>::min();
      if (*i > std::numeric_limits<Int>::max()) return std::numeric_limits<Int>::max();
      return static_cast<Int>(*i);
    }
    d = ParseDouble(s);
  }
  if (!d || std::isnan(*d)) return std::nullopt;
  return TruncateClamped<Int>(*d);
}

// The whole part of a number or numeric string, or nullopt when it is neither. Integers beyond the 64-bit
// range and fractions come back as doubles; the caller decides what fits.
std::optional<double> WholePart(const Node& n) {
  if (n.is_number_unsigned()) return static_cast<double>(n.get<std::uint64_t>());
  if (n.is_number_integer()) return static_cast<double>(n.get<std::int64_t>());
  if (n.is_number_float()) return std::trunc(n.get<double>());
  if (n.is_string()) {
    const auto& s = n.get_ref<const std::string&>();
    if (const auto i = ParseInteger(s)) return static_cast<double>(*i);
    if (const auto d = ParseDouble(s)) return std::trunc(*d);
  }
  return std::nullopt;
}

std::optional<double> ToDouble(const Node& n) {
  if (n.is_boolean()) return n.get<bool>() ? 1.0 : 0.0;
  if (n.is_number()) return n.get<double>();
  if (n.is_string()) return ParseDouble(n.get_ref<const std::string&>());
  return std::nullopt;
}

std::string ShortestText(double d) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

// Offset of the first bracket nested deeper than `maxDepth`, skipping the insides of strings.
std::optional<std::size_t> TooDeepAt(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

// Builds the document as nlohmann's own DOM parser does, except for object members: the ordered map finds a
// key by walking its members, so inserting n members one by one costs n*n/2 comparisons. Here a member is
// appended at once, and only a repeated key, found through an index kept for objects past a few members, is
// written over in place (the last value wins, at the first one's position, as before).
class DocumentBuilder {
 public:
  using number_integer_t = Node::number_integer_t;
  using number_unsigned_t = Node::number_unsigned_t;
  using number_float_t = Node::number_float_t;
  using string_t = Node::string_t;
  using binary_t = Node::binary_t;

  bool null() { return Put(Node(nullptr)); }
  bool boolean(bool v) { return Put(Node(v)); }
  bool number_integer(number_integer_t v) { return Put(Node(v)); }
  bool number_unsigned(number_unsigned_t v) { return Put(Node(v)); }
  bool number_float(number_float_t v, const string_t&) { return Put(Node(v)); }
  bool string(string_t& v) { return Put(Node(std::move(v))); }
  bool binary(binary_t& v) { return Put(Node::binary(std::move(v))); }

  bool start_object(std::size_t) {
    open_.push_back({Put(Node::object()), {}});
    return true;
  }
  bool key(string_t& k) {
    Open& object = open_.back();
    auto& members = object.node->get_ref<Node::object_t&>();
    if (members.size() < INDEX_FROM) {
      for (auto& member : members)
        if (member.first == k) return Slot(&member.second);
    } else {
      if (object.slots.size() < 2 * (members.size() + 1)) Reindex(object, members);
      const std::size_t hash = std::hash<std::string_view>{}(k);
      const std::size_t mask = object.slots.size() - 1;
      std::size_t at = hash & mask;
      for (; object.slots[at].position != 0; at = (at + 1) & mask) {
        const IndexSlot& slot = object.slots[at];
        if (slot.hash != static_cast<std::uint32_t>(hash)) continue;
        auto& member = *(members.begin() + (slot.position - 1));
        if (member.first == k) return Slot(&member.second);
      }
      object.slots[at] = {static_cast<std::uint32_t>(members.size() + 1), static_cast<std::uint32_t>(hash)};
    }
    members.emplace_back(std::move(k), nullptr);
    return Slot(&members.back().second);
  }
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    open_.push_back({Put(Node::array()), {}});
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  bool parse_error(std::size_t charsRead, const std::string&, const nlohmann::detail::exception& e) {
    failed_ = true;
    message_ = e.what();
    byte_ = charsRead;
    return false;
  }

  Node& Root() { return root_; }
  bool Failed() const { return failed_; }
  const std::string& Message() const { return message_; }
  std::size_t Byte() const { return byte_; }

 private:
  static constexpr std::size_t INDEX_FROM = 16;

  // One slot of an object's index: open addressing in a flat table, which stays in the caches where a node
  // per key would not. `position` is the member's place + 1 (0: empty); `hash` the low bits of its key's hash,
  // so that a probe compares keys only when those match.
  struct IndexSlot {
    std::uint32_t position = 0;
    std::uint32_t hash = 0;
  };
  struct Open {
    Node* node;
    std::vector<IndexSlot> slots;  // built past INDEX_FROM members; a power of two, at most half full
  };

  // Rebuilds the index of `object` at twice the size it needs, so that it is rebuilt O(log n) times.
  static void Reindex(Open& object, const Node::object_t& members) {
    std::size_t size = 64;
    while (size < 4 * (members.size() + 1)) size *= 2;
    object.slots.assign(size, IndexSlot{});
    const std::size_t mask = size - 1;
    std::uint32_t position = 0;
    for (const auto& member : members) {
      const std::size_t hash = std::hash<std::string_view>{}(member.first);
      std::size_t at = hash & mask;
      while (object.slots[at].position != 0) at = (at + 1) & mask;
      object.slots[at] = {++position, static_cast<std::uint32_t>(hash)};
    }
  }

  bool Slot(Node* slot) {
    slot_ = slot;
    return true;
  }
  // Places a value: the document itself, the member whose key came last, or the next element of an array.
  // The returned node stays put while it is open: only its own members or elements are added meanwhile.
  Node* Put(Node value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Node* parent = open_.back().node;
    if (parent->is_array()) {
      auto& elements = parent->get_ref<Node::array_t&>();
      elements.push_back(std::move(value));
      return &elements.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }

  Node root_;
  std::vector<Open> open_;
  Node* slot_ = nullptr;
  bool failed_ = false;
  std::string message_;
  std::size_t byte_ = 0;
};

JsonParseResult Failure(std::string_view text, std::size_t offset, std::string message) {
  if (offset > text.size()) offset = text.size();
  JsonParseResult r;
  r.error.offset = offset;
  r.error.line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++r.error.line;
      lineStart = i + 1;
    }
  }
  r.error.column = offset - lineStart + 1;
  r.error.message = std::move(message);
  return r;
}

}  // namespace

JsonValue::JsonValue() = default;

JsonValue::JsonValue(nlohmann::ordered_json value)
    : root_(std::make_shared<const Node>(std::move(value))), node_(root_.get()) {}

JsonValue::JsonValue(std::shared_ptr<const nlohmann::ordered_json> root, const nlohmann::ordered_json* node)
    : root_(std::move(root)), node_(node) {}

JsonValue JsonValue::At(std::string_view key) const {
  if (node_ == nullptr || !node_->is_object()) return {};
  const auto it = node_->find(std::string(key));
  if (it == node_->end()) return {};
  return JsonValue(root_, &*it);
}

JsonValue JsonValue::operator[](std::size_t index) const {
  if (node_ == nullptr || !node_->is_array() || index >= node_->size()) return {};
  return JsonValue(root_, &(*node_)[index]);
}

int JsonValue::AsInt(int def) const {
  if (node_ == nullptr) return def;
  return ToInteger<int>(*node_).value_or(def);
}

std::int64_t JsonValue::AsInt64(std::int64_t def) const {
  if (node_ == nullptr) return def;
  return ToInteger<std::int64_t>(*node_).value_or(def);
}

std::optional<int> JsonValue::AsIntInRange(int def) const {
  if (node_ == nullptr) return def;
  // Every int is exact as a double, so the comparison decides without rounding.
  if (const std::optional<double> whole = WholePart(*node_)) {
    if (*whole < static_cast<double>(std::numeric_limits<int>::min()) ||
        *whole > static_cast<double>(std::numeric_limits<int>::max()))
      return std::nullopt;
  }
  return AsInt(def);
}

float JsonValue::AsFloat(float def) const {
  if (node_ == nullptr) return def;
  const auto d = ToDouble(*node_);
  return d ? static_cast<float>(*d) : def;
}

double JsonValue::AsDouble(double def) const {
  if (node_ == nullptr) return def;
  return ToDouble(*node_).value_or(def);
}

bool JsonValue::AsBool(bool def) const {
  if (node_ == nullptr) return def;
  if (node_->is_boolean()) return node_->get<bool>();
  if (node_->is_number()) return node_->get<double>() != 0.0;
  if (node_->is_string()) {
    const auto& s = node_->get_ref<const std::string&>();
    if (s == "true" || s == "True" || s == "1") return true;
    if (s == "false" || s == "False" || s == "0") return false;
  }
  return def;
}

std::string JsonValue::AsString(const std::string& def) const {
  if (node_ == nullptr) return def;
  if (node_->is_string()) return node_->get<std::string>();
  if (node_->is_boolean()) return node_->get<bool>() ? "True" : "False";
  if (node_->is_number_unsigned()) return std::to_string(node_->get<std::uint64_t>());
  if (node_->is_number_integer()) return std::to_string(node_->get<std::int64_t>());
  if (node_->is_number_float()) return ShortestText(node_->get<double>());
  return def;
}

std::vector<JsonValue> JsonValue::Items() const {
  std::vector<JsonValue> items;
  if (node_ == nullptr || !node_->is_array()) return items;
  items.reserve(node_->size());
  for (const Node& element : *node_) items.push_back(JsonValue(root_, &element));
  return items;
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::Members() const {
  std::vector<std::pair<std::string, JsonValue>> members;
  if (node_ == nullptr || !node_->is_object()) return members;
  members.reserve(node_->size());
  for (const auto& [key, value] : node_->items()) members.emplace_back(key, JsonValue(root_, &value));
  return members;
}

std::vector<int> JsonValue::IntArray() const {
  std::vector<int> values;
  for (const JsonValue& item : Items()) values.push_back(item.AsInt(0));
  return values;
}

std::vector<std::string> JsonValue::StringArray() const {
  std::vector<std::string> values;
  for (const JsonValue& item : Items()) values.push_back(item.AsString(""));
  return values;
}

bool JsonValue::Has(std::string_view key) const {
  return node_ != nullptr && node_->is_object() && node_->find(std::string(key)) != node_->end();
}

bool JsonValue::IsNull() const { return node_ == nullptr || node_->is_null(); }
bool JsonValue::IsBool() const { return node_ != nullptr && node_->is_boolean(); }
bool JsonValue::IsNumber() const { return node_ != nullptr && node_->is_number(); }
bool JsonValue::IsString() const { return node_ != nullptr && node_->is_string(); }
bool JsonValue::IsArray() const { return node_ != nullptr && node_->is_array(); }
bool JsonValue::IsObject() const { return node_ != nullptr && node_->is_object(); }

std::size_t JsonValue::Size() const {
  if (node_ == nullptr || !(node_->is_array() || node_->is_object())) return 0;
  return node_->size();
}

std::string JsonValue::Dump(int indent) const {
  return Raw().dump(indent, ' ', false, Node::error_handler_t::replace);
}

const nlohmann::ordered_json& JsonValue::Raw() const { return node_ != nullptr ? *node_ : NullNode(); }

JsonParseResult Json::Parse(std::string_view text) {
  if (const auto deep = TooDeepAt(text, MAX_DEPTH)) {
    JsonParseResult r = Failure(text, *deep, "nesting deeper than " + std::to_string(MAX_DEPTH) + " levels");
    r.error.tooDeep = true;
    return r;
  }
  try {
    DocumentBuilder builder;
    Node::sax_parse(text.begin(), text.end(), &builder);
    // `byte` counts the characters read, the offending one included.
    if (builder.Failed()) return Failure(text, builder.Byte() > 0 ? builder.Byte() - 1 : 0, builder.Message());
    JsonParseResult r;
    r.value = JsonValue(std::move(builder.Root()));
    r.ok = true;
    return r;
  } catch (const std::exception& e) {
    return Failure(text, text.size(), e.what());
  }
}

void Json::Overwrite(nlohmann::ordered_json& target, const nlohmann::ordered_json& source) {
  if (!target.is_object() || !source.is_object()) {
    target = source;
    return;
  }
  for (const auto& [key, value] : source.items()) {
    const auto it = target.find(key);
    if (it != target.end() && it->is_object() && value.is_object()) {
      Overwrite(*it, value);
    } else {
      target[key] = value;
    }
  }
}

}  // namespace eng
