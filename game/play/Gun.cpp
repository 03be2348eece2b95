#include "game/play/Gun.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/grid/GameDefine.h"
#include "game/play/Bunllet.h"
#include "game/play/MainCharCtr.h"

namespace game {

void Gun::Start() {
  GameDefine::BOTTOM = transform().Position().y - 0.5f;
  gunInited = true;
}

void Gun::Update() {
  // The loaded bubble rides in the character's hand while it is ready.
  Bunllet* b = bunllet.Get();
  MainCharCtr* ch = mainCharCtr.Get();
  if (b == nullptr || ch == nullptr || b->state != Bunllet::State::Stop) return;
  b->transform().SetPosition(ch->ballPos);
}

void Gun::UpdateMoveWithEffect(Item*, std::int32_t value) {
  GameDefine::NUMBER_SHOTS = std::max(0, GameDefine::NUMBER_SHOTS + value);
}

}  // namespace game
