#pragma once
// The lucky wheel's panel on the level-select map and the map button that shows it. The panel carries the
// `Spin` component, so showing the panel starts the wheel; its close button is inert while a spin runs or
// its reward waits to be claimed. Canvas units of a 1080 x 1920 reference screen.

namespace eng {
class GameObject;
}

namespace game {

class Spin;

// `buttonParent` holds the map's corner button (a safe-area panel), `panelParent` the panel (drawn above the
// map's own popups). Returns the wheel, whose panel is hidden.
Spin* BuildSpinPanel(eng::GameObject* buttonParent, eng::GameObject* panelParent);

}  // namespace game
