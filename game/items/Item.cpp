#include "game/items/Item.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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

Item::Item() = default;
Item::~Item() = default;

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
  transform().SetLocalRotation(0);
  timeHitDust = 0;
}

void Item::SetInfor(TypeItem) {}

void Item::SetEuler(float x, float y, float z) {
  euler = {x, y, z};
  useFixDirect = true;
  transform().SetLocalRotation(z);
}

void Item::SetLayer(int order) {
  if (eng::SpriteRenderer* renderer = render.Get()) renderer->SetSortingOrder(order);
}

void Item::SetLocalPos(float x, float y) { transform().SetLocalPosition({x, y, 0}); }

eng::Vec2 Item::Pos() const {
  const eng::Vec3 p = transform().Position();
  return {p.x, p.y};
}

void Item::SetRotation(float degrees) { transform().SetRotation(degrees + euler.z); }

void Item::SetActive(bool on) {
  if (gameObject().ActiveSelf() != on) gameObject().SetActive(on);
  if (!on) running = false;
}

void Item::AddChirld(PoolItem, eng::Vec3) {}
void Item::AddAnimation() {}
void Item::RemoveAnimation() {
  if (eng::ClipPlayer* added = animation.Get()) eng::GameObject::Destroy(added);
  animation.Reset();
}
void Item::RemoveSpecialGraphic() { Park(specialGraphic); }
void Item::RemoveChild() { Park(chirld); }
void Item::InitAnimSkin() {}
void Item::InitUfoSkin() {}
void Item::InitBogBubble2Anim() {}
void Item::InitCreateBubble() {}
void Item::InitGroupColorBubble(bool) {}
void Item::UpdateDraculaGraphic(int) {}
void Item::UpdateGoldBubbleGraphic(int) {}
void Item::UpdateIce3BubbleGraphic(int) {}
void Item::UpdateIce7BubbleGraphic(int) {}
void Item::ChangeToRandomColor(const std::vector<TypeItem>&) {}
void Item::ChangeGroupBubbleToRandomColor(const std::vector<TypeItem>&) {}
void Item::Effect(bool, int) { SetActive(false); }
void Item::StopShake() {
  running = false;
  if (eng::GameObject* i = icon.Get()) i->transform().SetLocalPosition({0, 0, 0});
}
void Item::Drop(float, float, float) { SetActive(false); }
void Item::OnDisable() { running = false; }

}  // namespace game
