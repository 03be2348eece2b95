#pragma once
// The in-level pause and settings side of the gameplay scene: the settings, quit, rate and policy popups
// (built hidden on a canvas above the popup layer's dimming panel and registered at SETTING, QUIT_LEVEL,
// RATE and POLICY), the pause and settings buttons on the HUD's top bar, and the pause bar's sound, music and
// home buttons. Canvas units of a 1080 x 1920 reference screen.

namespace eng {
class GameObject;
}

namespace game {

class PopupController;

// Call after BuildPopupCanvas, which made the pause bar that this wires; `topBar` (the HUD's) receives the
// pause and settings buttons.
void BuildPauseCanvases(PopupController& popups, eng::GameObject* topBar);

}  // namespace game
