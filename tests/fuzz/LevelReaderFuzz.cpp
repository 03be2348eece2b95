// libFuzzer target: any bytes as a level file. The reader must never crash, overflow or allocate without
// bound, every level it accepts must lie within the bounds a level can hold, and whatever the fast reader
// accepts must read exactly as the general reader reads it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "game/grid/MapData.h"
#include "game/grid/MapDataScanner.h"
#include "game/grid/ObjectMapBubbleShooter.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using game::ObjectMapBubbleShooter;

void CheckBounds(const ObjectMapBubbleShooter& level) {
  fuzz::Require(level.row >= 1 && level.row <= ObjectMapBubbleShooter::MAX_ROWS);
  fuzz::Require(level.col == ObjectMapBubbleShooter::COLUMNS);
  fuzz::Require(level.bubbles.size() == static_cast<std::size_t>(level.row));
  for (const auto& line : level.bubbles) fuzz::Require(line.size() == static_cast<std::size_t>(level.col));
  fuzz::Require(level.steps_num >= 0 && level.steps_num <= ObjectMapBubbleShooter::MAX_MOVES);
  fuzz::Require(level.targetScores.size() >= 3);
}

bool SameLevel(const ObjectMapBubbleShooter& a, const ObjectMapBubbleShooter& b) {
  return a.loaded == b.loaded && a.id_level == b.id_level && a.steps_num == b.steps_num &&
         a.nameTarget == b.nameTarget && a.countTarget == b.countTarget && a.targetScores == b.targetScores &&
         a.bubbles == b.bubbles && a.row == b.row && a.col == b.col;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The way the game reads a level: the size check, then the fast reader or the general one.
  eng::Resources::Provide("leveldragon/level_0", text);
  const std::optional<ObjectMapBubbleShooter> level = game::MapData::GetMapBubbleShooter(0);
  if (level) CheckBounds(*level);

  // The two readers agree on every file the fast one accepts.
  if (std::optional<ObjectMapBubbleShooter::FileFields> fields = game::MapDataScanner::Scan(text)) {
    const eng::JsonParseResult parsed = eng::Json::Parse(text);
    fuzz::Require(parsed.ok);
    const ObjectMapBubbleShooter fast(std::move(*fields));
    const ObjectMapBubbleShooter general(parsed.value);
    fuzz::Require(SameLevel(fast, general));
  }
  return 0;
}
