#include "game/screens/MapHandle.h"

#include "game/screens/Settings.h"

namespace game {

void MapHandle::Reward() { Settings::SetLives(Settings::GetMaxLive()); }

}  // namespace game
