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
// The side menu's labels, canvas units: each on a plate this wide under its button.
constexpr float MENU_LABEL_WIDTH = 186.0f;
// The column of the side menu's labelled buttons (the lucky spin, the unlock stage) from the safe area's right
// edge. The plates keep a quarter of their height to the screen's edge, and the whole column stands clear of the
// path sideways on the narrowest shape (9:20, 483 units from the middle to the edge): the path's padlocks reach
// 275 units from the page's middle (PATH_SWING and half the padlock), the plates begin at 282. So no padlock or
// level number lies under a plate or a button of the column, wherever the map is scrolled.
constexpr float MENU_LABEL_COLUMN_X = -108.0f;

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
