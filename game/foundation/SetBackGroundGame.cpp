/*
 * Puts a randomly drawn entry of the picture list on the image, returning early when the list is
 * empty.
 */
#include "game/foundation/SetBackGroundGame.h"

#include "engine/core/Random.h"
#include "engine/ui/Image.h"

namespace game {

void SetBackGroundGame::SetBg() {
  if (spriteBG.empty()) return;
  const int index = eng::Random::Global().RangeInt(0, static_cast<int>(spriteBG.size()));
  imgBg.Call([&](eng::Image& image) { image.sprite = spriteBG[static_cast<size_t>(index)]; });
}

}  // namespace game
