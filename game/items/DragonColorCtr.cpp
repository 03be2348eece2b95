#include "game/items/DragonColorCtr.h"

#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/SpriteManager.h"

namespace game {

void DragonColorCtr::SetSkin(TypeItem kind) {
  skin = kind;
  eng::SpriteRenderer* renderer = body.Get();
  if (!renderer || !MainObjControl::main) return;
  if (SpriteManager* registry = MainObjControl::main->spriteManager.Get()) renderer->SetSprite(registry->GetData(kind).sprite);
}

}  // namespace game
