/*
 * Starts the idle clip on the first clip player found in the graphic, and does nothing visible
 * when there is none.
 */
#include "game/items/IdleGraphicCtr.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/GameObject.h"

namespace game {

void IdleGraphicCtr::PlayIdle() {
  idle = true;
  eng::ClipPlayer* player = gameObject().GetComponentInChildren<eng::ClipPlayer>(true);
  if (!player) return;
  if (idleClip.empty()) {
    player->PlayDefault();
  } else {
    player->Play(idleClip);
  }
}

}  // namespace game
