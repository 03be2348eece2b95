#pragma once
// The end-of-level popups of the gameplay scene: the win, lose, out-of-moves and more-lives popups, each
// built hidden on a canvas above the popup layer's dimming panel and registered in the controller's popup
// registry (WIN, LOSE, OOM, MORE_LIVE). Canvas units of a 1080 x 1920 reference screen.

namespace game {

class Map;
class PopupController;

// Call after BuildPopupCanvas; `map` is the scene's grid (the win popup's played level), may be null.
void BuildEndLevelCanvases(PopupController& popups, Map* map);

}  // namespace game
