#include "game/grid/MapDataScanner.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace game {
namespace {

using FileCell = ObjectMapBubbleShooter::FileCell;
using FileFields = ObjectMapBubbleShooter::FileFields;

// Integers of at most this many digits always fit an int32, so no clamping rule comes into play.
constexpr int MAX_DIGITS = 9;
// A written cell ("{"id": 1, "x": 0, "y": 1}, ") takes about this many bytes; used to reserve the cells.
constexpr std::size_t BYTES_PER_CELL = 24;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A read position in the text. Every reader skips the blanks before its token and returns false or nullopt
// when the token is not the one asked for; the caller then declines the whole file.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool Eat(char c) {
    SkipBlanks();
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  bool AtEnd() {
    SkipBlanks();
    return at_ == end_;
  }

  // A string of printable ASCII without escapes, without its quotes. The loops below work on a local copy
  // of the position so that it stays in a register.
  std::optional<std::string_view> String() {
    if (!Eat('"')) return std::nullopt;
    const char* start = at_;
    const char* p = at_;
    while (p != end_ && *p != '"') {
      const char c = *p;
      if (c < 0x20 || c > 0x7E || c == '\\') return std::nullopt;
      ++p;
    }
    if (p == end_) return std::nullopt;
    at_ = p + 1;
    return std::string_view(start, static_cast<std::size_t>(p - start));
  }

  // A JSON integer of at most MAX_DIGITS digits; a fraction or an exponent is declined.
  std::optional<std::int32_t> Integer() {
    SkipBlanks();
    const char* p = at_;
    bool negative = false;
    if (p != end_ && *p == '-') {
      negative = true;
      ++p;
    }
    if (p == end_ || !IsDigit(*p)) return std::nullopt;
    std::int32_t value = 0;
    if (*p == '0') {
      ++p;
    } else {
      const char* first = p;
      while (p != end_ && IsDigit(*p)) {
        if (p - first == MAX_DIGITS) return std::nullopt;
        value = value * 10 + (*p - '0');
        ++p;
      }
    }
    if (p != end_ && (IsDigit(*p) || *p == '.' || *p == 'e' || *p == 'E')) return std::nullopt;
    at_ = p;
    return negative ? -value : value;
  }

  // Steps over a value nobody reads: an integer, a plain string, true, false or null.
  bool Scalar() {
    SkipBlanks();
    if (at_ == end_) return false;
    const char c = *at_;
    if (c == '"') return String().has_value();
    if (c == '-' || IsDigit(c)) return Integer().has_value();
    for (std::string_view word : {std::string_view("true"), std::string_view("false"), std::string_view("null")}) {
      if (static_cast<std::size_t>(end_ - at_) >= word.size() && std::string_view(at_, word.size()) == word) {
        at_ += word.size();
        return true;
      }
    }
    return false;
  }

 private:
  void SkipBlanks() {
    const char* p = at_;
    while (p != end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    at_ = p;
  }

  const char* at_;
  const char* end_;
};

// Reads `{ "key": value, ... }`, calling `member` after each key to read its value. False when the text is
// not of that shape or `member` declines.
template <typename Member>
bool Object(Cursor& in, Member member) {
  if (!in.Eat('{')) return false;
  if (in.Eat('}')) return true;
  do {
    const std::optional<std::string_view> key = in.String();
    if (!key || !in.Eat(':') || !member(*key)) return false;
  } while (in.Eat(','));
  return in.Eat('}');
}

// Reads `[ value, ... ]`, calling `element` to read each value. False as for Object.
template <typename Element>
bool Array(Cursor& in, Element element) {
  if (!in.Eat('[')) return false;
  if (in.Eat(']')) return true;
  do {
    if (!element()) return false;
  } while (in.Eat(','));
  return in.Eat(']');
}

// Reads an integer into `target` the first time `seen` is false; a repeated key is declined, because the
// general reader's rule for repeats is then the one that holds.
bool Once(Cursor& in, bool& seen, std::int32_t& target) {
  if (seen) return false;
  seen = true;
  const std::optional<std::int32_t> value = in.Integer();
  if (!value) return false;
  target = *value;
  return true;
}

bool Targets(Cursor& in, FileFields& fields) {
  std::vector<std::string_view> keys;
  return Object(in, [&](std::string_view key) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
    keys.push_back(key);
    const std::optional<std::int32_t> count = in.Integer();
    if (!count) return false;
    fields.nameTarget = std::string(key);
    fields.countTarget = *count;
    return true;
  });
}

bool Scores(Cursor& in, FileFields& fields) {
  return Array(in, [&] {
    const std::optional<std::int32_t> score = in.Integer();
    if (!score) return false;
    fields.targetScores.push_back(*score);
    return true;
  });
}

bool Cells(Cursor& in, FileFields& fields) {
  return Array(in, [&] {
    FileCell cell;
    bool seenId = false, seenX = false, seenY = false;
    const bool read = Object(in, [&](std::string_view key) {
      if (key == "id") return Once(in, seenId, cell.id);
      if (key == "x") return Once(in, seenX, cell.x);
      if (key == "y") return Once(in, seenY, cell.y);
      return in.Scalar();
    });
    if (!read) return false;
    fields.cells.push_back(cell);
    return true;
  });
}

}  // namespace

std::optional<ObjectMapBubbleShooter::FileFields> MapDataScanner::Scan(std::string_view text) {
  Cursor in(text);
  FileFields fields;
  fields.cells.reserve(text.size() / BYTES_PER_CELL);
  bool seenId = false, seenSteps = false, seenTargets = false, seenScores = false, seenCells = false;
  const auto section = [](bool& seen) {
    if (seen) return false;
    seen = true;
    return true;
  };
  const bool read = Object(in, [&](std::string_view key) {
    if (key == "id") return Once(in, seenId, fields.id);
    if (key == "steps_num") return Once(in, seenSteps, fields.stepsNum);
    if (key == "target_bubbles") return section(seenTargets) && Targets(in, fields);
    if (key == "target_scores") return section(seenScores) && Scores(in, fields);
    if (key == "bubbles") return section(seenCells) && Cells(in, fields);
    return in.Scalar();
  });
  if (!read || !in.AtEnd()) return std::nullopt;
  return fields;
}

}  // namespace game
