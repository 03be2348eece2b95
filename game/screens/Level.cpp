#include "game/screens/Level.h"

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameManager.h"
#include "game/screens/MapHandle.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

void SetSprite(eng::Image* image, const std::string& name) {
  if (!image) return;
  if (const eng::Sprite* s = eng::Graphics::GetSprite(name)) image->sprite = *s;
}

}  // namespace

void Level::Init(MapHandle* handle, std::int32_t level) {
  mapHandle = handle;
  numberLevel = level;
  if (eng::Text* t = txtNumber.Get()) t->text = std::to_string(level);
  const bool locked = !MapHandle::IsUnlocked(level);
  if (eng::Image* icon = imgIcon.Get()) {
    const std::size_t index = locked ? LOCKED_ICON : static_cast<std::size_t>(chapID);
    if (handle && index < handle->sIconLevel.size()) SetSprite(icon, handle->sIconLevel[index]);
  }
  const std::int32_t stars = Settings::StoredStars(level);
  for (std::size_t i = 0; i < imgStars.size(); ++i) {
    eng::Image* star = imgStars[i].Get();
    if (!star) continue;
    star->gameObject().SetActive(stars >= 1 && stars <= 3);
    SetSprite(star, sprStars[static_cast<std::int32_t>(i) < stars ? 0 : 1]);
  }
}

void Level::DeclareWiring(eng::Wiring& w) const {
  w.Ref("imgIcon", imgIcon);
  w.Ref("txtNumber", txtNumber);
  for (const eng::Ref<eng::Image>& star : imgStars) w.Ref("imgStars", star);
  w.Ref("mapHandle", mapHandle);
}

void Level::OnClick() {
  // A level not reached yet, or any level while the marker walks, does nothing.
  if (!MapHandle::IsUnlocked(numberLevel) || GameManager::NEXT_LEVEL) return;
  MainAudio::Play(TypeAudio::Button);
  // A stored level past the last level file is kept for a build that has it; the popup's Play stores the
  // level played then.
  if (Settings::GetLevel() <= MapHandle::LastLevel()) Settings::SetLevel(numberLevel);
  if (mapHandle) mapHandle->ShowPopupSelectLevel(numberLevel);
}

}  // namespace game
