#pragma once
// The UI canvases of the gameplay scene: the HUD panel at the top (score, stars, objective) and the
// popup layer (dimming panel, level banner, pause bar, few-moves warning, bullet title). Each builder creates
// the elements and sets the component's references. Canvas units of a 1080 x 1920 reference screen; both
// canvases match the screen's width (CameraControl switches the HUD canvas to height on wide screens), so the
// top bar always spans the screen and keeps the height the camera fitting reserves for it (HudLayout).
#include "engine/core/Object.h"

namespace eng {
class Canvas;
class RectTransform;
}  // namespace eng

namespace game {

class HandleTop;
class SafeAreaCanvas;
class PopupController;

// The HUD canvas and its top bar (for the camera fitting), its safe-area panel (fitted by the grid when the
// level starts) and the cheer banner.
struct HudCanvas {
  eng::Ref<eng::Canvas> canvas;
  eng::Ref<eng::RectTransform> topBar;
  eng::Ref<SafeAreaCanvas> safeArea;
  eng::Ref<eng::RectTransform> cheer;
};

HudCanvas BuildHudCanvas(HandleTop& hud);
void BuildPopupCanvas(PopupController& popups);

}  // namespace game
