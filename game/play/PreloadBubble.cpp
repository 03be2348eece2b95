#include "game/play/PreloadBubble.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/Map.h"

namespace game {

void PreloadBubble::Awake() {}

void PreloadBubble::Start() {
  CheckLiveOnStart(map != nullptr ? map->startColour : TypeItem::None);
  if (bunllet != nullptr && !bunllet->isInitedRootPos) {
    bunllet->Reset();
    bunllet->isInitedRootPos = true;
    const eng::Vec3 p = bunllet->transform().Position();
    bunllet->rootBunllet = {p.x, p.y};
  }
}
void PreloadBubble::OnDestroy() {}

TypeItem PreloadBubble::DrawColour() const {
  std::vector<TypeItem> live;
  const std::vector<TypeItem> all = sprites ? sprites->listBubble : std::vector<TypeItem>{};
  if (map != nullptr) {
    map->CheckLiveBubbule();
    for (TypeItem kind : all) {
      auto it = map->bubbleManager.find(kind);
      if (it != map->bubbleManager.end() && it->second > 0) live.push_back(kind);
    }
  }
  const std::vector<TypeItem>& from = live.empty() ? all : live;
  if (from.empty()) return TypeItem::blue_1;
  return from[static_cast<std::size_t>(eng::Random::Global().RangeInt(0, static_cast<int>(from.size())))];
}

void PreloadBubble::SetSprite(const ItemsData& data) {
  myData = data;
  type = Bunllet::Type::Normal;
  if (eng::SpriteRenderer* r = render.Get()) r->SetSprite(data.sprite);
}

void PreloadBubble::CheckLiveOnStart(TypeItem kind) {
  if (sprites == nullptr || bunllet == nullptr) return;
  bunllet->SetSpriteData(sprites->GetData(kind == TypeItem::None ? DrawColour() : kind));
  SetSprite(sprites->GetData(DrawColour()));
}

void PreloadBubble::Jump(float /*delay*/) {
  if (bunllet == nullptr) return;
  if (type != Bunllet::Type::Normal) {
    bunllet->SetSpecialBunllet(type, true, false);
  } else {
    bunllet->SetSpriteData(myData);
  }
  if (!bunllet->isInitedRootPos) {
    bunllet->isInitedRootPos = true;
    const eng::Vec3 p = bunllet->transform().Position();
    bunllet->rootBunllet = {p.x, p.y};
  }
  if (sprites != nullptr) SetSprite(sprites->GetData(DrawColour()));
  bunllet->state = Bunllet::State::Stop;
}

void PreloadBubble::Hide() {
  if (eng::SpriteRenderer* r = render.Get()) r->gameObject().SetActive(false);
}

void PreloadBubble::ResetLive() {
  if (eng::SpriteRenderer* r = render.Get()) r->gameObject().SetActive(true);
}

}  // namespace game
