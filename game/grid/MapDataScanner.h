#pragma once
// The fast reader of level files: one pass over the text straight into the fields of the level record, with
// no document tree and no allocation per cell.
//
// It reads only the plain shape the level tools write: a JSON object whose members are integers, strings of
// printable ASCII without escapes, true/false/null, and the level's "target_bubbles" object, "target_scores"
// array and "bubbles" array of cell objects, each key of interest given once. Anything else (other numbers,
// escapes, nesting, repeated keys, damaged text) is declined with nullopt, and the caller reads the file with
// the general JSON reader, which decides every such case. Whatever it accepts is valid JSON and gives the
// same fields as the general reader would.
#include <optional>
#include <string_view>

#include "game/grid/ObjectMapBubbleShooter.h"

namespace game {

class MapDataScanner {
 public:
  static std::optional<ObjectMapBubbleShooter::FileFields> Scan(std::string_view text);
};

}  // namespace game
