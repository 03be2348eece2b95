/*
 * Maps a creature kind to a position in the designer's skin list and dresses the skeleton with it.
 * The switch order and the list order must stay in step.
 */
#include "game/items/DragonColorCtr.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/Renderer.h"

namespace game {

int DragonColorCtr::SkinIndex(TypeItem typeItem) {
  switch (typeItem) {
    case TypeItem::D_blue_1: return 0;
    case TypeItem::D_blue_2: return 1;
    case TypeItem::D_red: return 2;
    case TypeItem::D_yellow: return 3;
    case TypeItem::D_green: return 4;
    case TypeItem::D_purple_1: return 5;
    case TypeItem::D_purple_2: return 6;
    default: return -1;
  }
}

void DragonColorCtr::InitSkinData(TypeItem typeItem) {
  if (!skinNames.empty()) {
    int index = SkinIndex(typeItem);
    // With seven skins this draws 0 to 6.
    if (index < 0) index = eng::Random::Global().RangeInt(0, static_cast<int>(skinNames.size()));
    // A list shorter than the index leaves the skin as it was; the sorting below is still set.
    if (eng::SkeletonAnimation* anim = skeletonAnimation.Get();
        anim && index < static_cast<int>(skinNames.size())) {
      anim->SetSkin(skinNames[static_cast<std::size_t>(index)]);
      anim->SetToSetupPose();
    }
  }
  if (auto* mesh = gameObject().GetComponentInChildren<eng::Renderer>(true)) {
    mesh->SetSortingLayer("Default");
    mesh->SetSortingOrder(0);
  }
}

}  // namespace game
