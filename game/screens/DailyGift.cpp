#include "game/screens/DailyGift.h"

#include "engine/scene/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

std::string DailyGift::Caption(std::int32_t day) {
  switch (day) {
    case 1:
    case 3: return "50 Gold";
    case 2: return "Fire Ball x1";
    case 4: return "Rainbown x1";
    case 5: return "100 Gold";
    default: return "";
  }
}

void DailyGift::SetIconDaily() {
  // A day outside the sprite list shows no new icon rather than reading past it.
  if (eng::Image* img = imgIcon.Get(); img && dateReward >= 1 && dateReward <= static_cast<std::int32_t>(sIconDaily.size())) {
    if (const eng::Sprite* s = eng::Graphics::GetSprite(sIconDaily[static_cast<std::size_t>(dateReward - 1)])) img->sprite = *s;
  }
  const std::string caption = Caption(dateReward);
  if (eng::Text* t = txtInfoIcon.Get(); t && !caption.empty()) t->text = caption;
}

}  // namespace game
