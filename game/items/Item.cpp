#include "game/items/Item.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "Item";

// Takes a pooled object out of the cell's tree and gives it back. Detached first, so the pool's scale and
// hide position are not changed by the cell's transform afterwards.
void Park(eng::Ref<eng::GameObject>& slot) {
  eng::GameObject* obj = slot.Get();
  slot.Reset();
  if (!obj) return;
  obj->transform().SetParent(nullptr);
  if (PoolObj::main) {
    PoolObj::main->SetObj(obj);
  } else {
    eng::Log::Warning(MODULE, "no object pool in the scene; a pooled child is left where it is");
  }
}

}  // namespace

void Item::SetSpriteData(const ItemsData& data) {
  dataInfor = data;
  type = data.type;
  RemoveSpecialGraphic();
  eng::SpriteRenderer* renderer = render.Get();
  if (data.useSpecialGraphics) {
    if (renderer && renderer->GetSprite()) renderer->SetSprite(nullptr);
    if (!PoolObj::main) {
      eng::Log::Warning(MODULE, "no object pool in the scene; the cell shows no special graphic");
      return;
    }
    eng::GameObject* graphic = PoolObj::main->GetObj(static_cast<PoolItem>(data.graphicType));
    if (!graphic) return;
    eng::GameObject* parent = icon.Get() ? icon.Get() : &gameObject();
    graphic->transform().SetParent(parent, false);
    graphic->transform().SetLocalPosition({0, 0, 0});
    specialGraphic = graphic;
  } else if (renderer) {
    renderer->SetSprite(data.sprite);
  }
}

void Item::Reset() {
  useFixDirect = false;
  euler = {};
  transform().SetLocalRotation(euler.z);
  timeHitDust = 0;
}

void Item::SetActive(bool on) {
  if (gameObject().ActiveSelf() != on) gameObject().SetActive(on);
  if (!on) running = false;
}

void Item::RemoveAnimation() {
  if (eng::Component* added = animation.Get()) eng::GameObject::Destroy(added);
  animation.Reset();
}

void Item::RemoveSpecialGraphic() { Park(specialGraphic); }

void Item::RemoveChild() { Park(chirld); }

}  // namespace game
