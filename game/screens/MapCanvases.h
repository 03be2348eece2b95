#pragma once
// The level-select map's canvas parts besides its pages: the top bar (lives, coins, side menu), the popups
// (level popup with the booster chest, more lives, coins, free lives, settings, privacy policy, unlock
// stage) and the refill's hearts effect template. Each wires itself into the map's controller.
#include <string>

namespace eng {
class GameObject;
class RectTransform;
class Text;
}  // namespace eng

namespace game {

class LeftButton;
class MapHandle;

// The top bar's height below the safe area's top edge, canvas units: the map's view starts under it.
constexpr float MAP_TOP_BAR_HEIGHT = 180.0f;
// The side menu's labels, canvas units: each on a plate this wide under its button. The buttons that carry one
// (the lucky spin, the unlock stage) stand in a column this far from the safe area's right edge, so that the
// plate keeps a margin to the screen's edge.
constexpr float MENU_LABEL_WIDTH = 210.0f;
constexpr float MENU_LABEL_EDGE_MARGIN = 30.0f;
constexpr float MENU_LABEL_COLUMN_X = -(MENU_LABEL_WIDTH / 2 + MENU_LABEL_EDGE_MARGIN);

// A side-menu button's name ("Label") under `button`, on one line on a dark plate of its own, so that it reads
// over whatever the map scrolls beneath it (level buttons, padlocks, scenery light or dark). Returns the text.
eng::Text* AddMenuLabel(eng::RectTransform* button, const std::string& text);
// "Map/LiveBonusEffect": the hearts that fly to the lives counter when the lives are refilled.
void RegisterMapEffectTemplates();
// The player's marker under the map's scroll content: a skeleton (assets/Map/marker.json: "idle", "jump-up",
// "land") drawn in the canvas.
void BuildMapMarker(MapHandle* map, eng::GameObject* content);
// The top bar inside the safe area: the lives counter with its refill timer, the coins, the side menu (built
// off; BuildMapPopups gives it its settings panel and switches it on). Returns the side menu.
LeftButton* BuildMapTopBar(MapHandle* map, eng::GameObject* safeArea);
// Every map popup under `popups`; the coin, free-lives and unlock-stage popups answer the map animator
// `anim` (on `animatorHost`), the settings popup the side menu's own.
void BuildMapPopups(MapHandle* map, LeftButton* menu, eng::GameObject* popups, eng::GameObject* animatorHost);

}  // namespace game
