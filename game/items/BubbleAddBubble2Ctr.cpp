/*
 * Picks the sprite for an add-two bubble's colour and starts its clip up to a second after each
 * enable. OnEnable keeps the handle of that delayed start and OnDisable cancels it, so at most one
 * start is meant to be waiting.
 */
#include "game/items/BubbleAddBubble2Ctr.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SpriteRenderer.h"

namespace game {

// The result indexes `ufoColors` without a check, so it must stay within 0 to 6 and follow the
// order of that array.
int BubbleAddBubble2Ctr::ColorIndex(TypeItem kind) {
  switch (kind) {
    case TypeItem::BAB2_blue_1: return 0;
    case TypeItem::BAB2_blue_2: return 1;
    case TypeItem::BAB2_red: return 2;
    case TypeItem::BAB2_yellow: return 3;
    case TypeItem::BAB2_green: return 4;
    case TypeItem::BAB2_purple_1: return 5;
    case TypeItem::BAB2_purple_2: return 6;
    default: return eng::Random::Global().RangeInt(0, 7);
  }
}

void BubbleAddBubble2Ctr::InitSkinData(TypeItem kind) {
  const int index = ColorIndex(kind);
  const std::string& sprite = ufoColors[static_cast<std::size_t>(index)];
  if (sprite.empty()) eng::Log::Error("BubbleAddBubble2Ctr", "the add-two graphic has no sprite for entry " + std::to_string(index));
  if (eng::SpriteRenderer* renderer = ufoRender.Get()) renderer->SetSprite(sprite);
  transform().SetLocalRotation(0);
}

void BubbleAddBubble2Ctr::OnEnable() {
  eng::ClipPlayer* player = anim.Get();
  if (!player) return;
  // Stopped first, so the clip does not run during the random wait.
  player->Stop();
  eng::Ref<eng::ClipPlayer> ref(player);
  pendingPlay_ = eng::DelayedCalls::After(eng::Random::Global().Range(0.0f, 1.0f), [ref] {
    if (eng::ClipPlayer* p = ref.Get(); p && p->IsActiveAndEnabled()) p->PlayDefault();
  });
}

void BubbleAddBubble2Ctr::OnDisable() {
  // Otherwise a graphic disabled and enabled again within the second could be started early by the
  // older call.
  if (pendingPlay_) eng::DelayedCalls::Kill(pendingPlay_);
  pendingPlay_ = {};
}

}  // namespace game
