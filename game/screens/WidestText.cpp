/*
 * Keeps one declaration per label object and works out, by scaling in proportion, the font size a
 * label held on one line would take for a given text.
 */
#include "game/screens/WidestText.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/grid/GameDefine.h"

namespace game {

// Calling this again on the same object returns the component already there, so its fit and texts
// are kept.
WidestText& WidestText::On(eng::GameObject& label) {
  if (auto* declared = label.GetComponent<WidestText>()) return *declared;
  return *label.AddComponent<WidestText>();
}

void WidestText::Declare(eng::GameObject& label, std::vector<std::string> texts) { On(label).texts = std::move(texts); }

std::string WidestText::LevelTitle(const std::string& level) {
  return level + " " + std::to_string(GameDefine::MAX_LEVEL);
}

int WidestText::FontSizeFor(const eng::Text& label, const std::string& shown) const {
  return fitSize > 0 ? FittedSize(label, shown, fitSize, fitRoom) : label.fontSize;
}

int WidestText::FittedSize(const eng::Text& label, const std::string& shown, int size, float room) {
  const float wide = label.PreferredSizeOf(shown, size).x;
  if (wide <= room || room <= 0) return size;
  // Width is taken to grow with font size: a text 200 wide at size 40 with 150 of room gets 40 *
  // 150 / 200 = 30. The cast rounds down so the text stays inside, and the floor of 1 keeps the
  // size positive.
  return std::max(1, static_cast<int>(static_cast<float>(size) * room / wide));
}

}  // namespace game
