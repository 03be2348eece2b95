#pragma once
// The UI canvases of the gameplay scene: the HUD panel at the top (score, stars, objective, moves) and the
// popup layer (dimming panel, level banner, pause bar, few-moves warning, bullet title). Each builder creates
// the elements and sets the component's references. Canvas units of a 1080 x 1920 reference screen.

namespace game {

class HandleTop;
class PopupController;

void BuildHudCanvas(HandleTop& hud);
void BuildPopupCanvas(PopupController& popups);

}  // namespace game
