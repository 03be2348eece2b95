#pragma once

namespace game {

// The home screen: background, logo, title and the Play button.
void BuildHomeScene();

}  // namespace game
