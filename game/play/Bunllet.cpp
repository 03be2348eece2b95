#include "game/play/Bunllet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Body2D.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameDefine.h"
#include "game/play/Gun.h"
#include "game/play/MainCharCtr.h"
#include "game/play/PreloadBubble.h"
#include "game/screens/PopupController.h"

namespace game {

void Bunllet::SetSpecialBunllet(Type newType, bool /*addChirld*/, bool playSound) {
  type = newType;
  if (playSound && MainAudio::main != nullptr) MainAudio::main->PlaySound(TypeAudio::booster_active);
  Reset();
}

void Bunllet::SetSpriteData(const ItemsData& data) {
  myData = data;
  RemoveChirld();
  type = Type::Normal;
  if (eng::SpriteRenderer* r = render.Get()) r->SetSprite(data.sprite);
}

void Bunllet::Reset() {
  Gun* g = gun.Get();
  MainCharCtr* ch = g != nullptr ? g->mainCharCtr.Get() : nullptr;
  if (ch != nullptr) transform().SetPosition(ch->ballPos);
}

void Bunllet::RemoveChirld() {
  if (type == Type::Normal) return;
  eng::GameObject* c = chirld.Get();
  if (c == nullptr) return;
  c->transform().SetParent(nullptr);
  if (PoolObj::main != nullptr) PoolObj::main->SetObj(c);
  chirld = nullptr;
}

void Bunllet::EnableCollider() {
  if (eng::Body2D* col = bunlletCol.Get()) col->SetEnabled(true);
}

void Bunllet::Forces(Vec2, eng::Vec2) {}

void Bunllet::ShootSucces() {
  success = true;
  ++successCount;
}

void Bunllet::UpdateNewBubble() {
  if (GameDefine::NUMBER_SHOTS + GameDefine::MOVE_BONUS <= 0 || type != Type::Normal) {
    state = State::Stop;
  } else if (Gun* g = gun.Get()) {
    if (PreloadBubble* queue = g->preloadBubble.Get()) queue->Jump(0);
  }
  PopupController::CheckGameOver(false);
}

}  // namespace game
