#include "game/play/SwingTop.h"

#include "game/grid/Map.h"

namespace game {

namespace {
bool InRange(const std::vector<bool>& v, std::int32_t c) { return c >= 0 && c < static_cast<std::int32_t>(v.size()); }
}  // namespace

void SwingTop::Init(std::int32_t c) {
  markers.assign(c > 0 ? static_cast<std::size_t>(c) : 0u, false);
  hits = 0;
}

void SwingTop::InitTarget(const Map& map) {
  if (map.bubbles.empty()) return;
  const auto& top = map.bubbles.front();
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(markers.size()); ++i) {
    if (i < static_cast<std::int32_t>(top.size()) && top[i] == 0) markers[i] = true;
  }
}

void SwingTop::HitTop(std::int32_t c) {
  if (!InRange(markers, c) || markers[c]) return;
  markers[c] = true;
  ++hits;
}

void SwingTop::InsertTop(std::int32_t c) {
  if (!InRange(markers, c) || !markers[c]) return;
  markers[c] = false;
  --hits;
}

}  // namespace game
