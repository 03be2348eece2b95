/*
 * Gives the level buttons of one page their numbers and passes the scroll view and neighbouring
 * containers to the page's background controller. The wiring check separately reports a page whose
 * button count differs from the map's page size.
 */
#include "game/screens/Chapter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/BackGroundController.h"
#include "game/screens/Level.h"
#include "game/screens/MapHandle.h"

namespace game {

void Chapter::DeclareWiring(eng::Wiring& w) const {
  w.Ref("backGroundController", backGroundController);
  w.Check("levels", levels.size() == static_cast<std::size_t>(MapHandle::levelPerChapter), "does not hold a page's ten buttons");
  for (const eng::Ref<Level>& level : levels) w.Ref("levels", level);
}

void Chapter::Init(MapHandle* mapHandle, std::int32_t chapterNumber, eng::ScrollRect* scrollRect,
                   eng::GameObject* preLevelContainer, eng::GameObject* nextLevelContainer) {
  // Chapters count from 0, so chapter 2 numbers its buttons 21 to 30. An unset entry is skipped
  // but still uses up its number.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (Level* level = levels[i].Get())
      level->Init(mapHandle, chapterNumber * MapHandle::levelPerChapter + static_cast<std::int32_t>(i) + 1);
  }
  if (BackGroundController* bg = backGroundController.Get()) {
    bg->scrollRect = eng::Ref<eng::ScrollRect>(scrollRect);
    bg->preLevelContainer = eng::Ref<eng::GameObject>(preLevelContainer);
    bg->nextLevelContainer = eng::Ref<eng::GameObject>(nextLevelContainer);
  }
}

}  // namespace game
