#include "game/items/GroupBubbleCtr.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace game {

eng::Color GroupBubbleCtr::Tint(TypeItem plainColor) {
  static constexpr std::array<eng::Color, 7> TINTS = {{{0.25f, 0.45f, 1.0f, 1},
                                                       {0.3f, 0.85f, 1.0f, 1},
                                                       {0.3f, 0.85f, 0.3f, 1},
                                                       {0.95f, 0.25f, 0.25f, 1},
                                                       {0.65f, 0.35f, 0.95f, 1},
                                                       {1.0f, 0.55f, 0.2f, 1},
                                                       {1.0f, 0.9f, 0.2f, 1}}};
  const auto v = static_cast<std::int32_t>(plainColor);
  return v >= 0 && v < 7 ? TINTS[static_cast<std::size_t>(v)] : eng::Color{};
}

void GroupBubbleCtr::SetColor(TypeItem plainColor, bool immediate) {
  color = plainColor;
  const eng::Color target = Tint(plainColor);
  for (eng::SpriteRenderer* renderer : gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true)) {
    if (immediate) {
      renderer->color = target;
      continue;
    }
    eng::Ref<eng::SpriteRenderer> ref(renderer);
    eng::Tween::To(
        renderer, [ref] { return ref.Get() ? ref.Get()->color : eng::Color{}; },
        [ref](eng::Color c) {
          if (eng::SpriteRenderer* r = ref.Get()) r->color = c;
        },
        target, BLEND_SECONDS);
  }
}

}  // namespace game
