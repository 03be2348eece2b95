#pragma once
// The level features' parts of the gameplay scene: the owned booster bar on the HUD canvas, the free booster
// bar beside the sidekick (world sprites behind a sliding mask, the sidekick's tap area), and the tutorials
// (their manager, the dark cover with its hole on a canvas of its own, and the HELP popup on the popup
// canvas). Each builder creates the objects and sets the components' references. Canvas units of the 1080 x
// 1920 reference screen; world units for the free bar.
namespace eng {
class GameObject;
}

namespace game {

class Bunllet;
class InGameBoosterAds;
class PopupController;
class SubCharCtr;

// The four owned boosters, a row in the lower left corner of the HUD's safe-area panel.
void BuildBoosterBar(eng::GameObject& hudSafeArea, Bunllet* bullet);
// The free booster bar above the sidekick, and the sidekick's trigger area for the launcher's tap test.
void BuildFreeBoosterBar(InGameBoosterAds& bar, SubCharCtr* sidekick);
// The streak character panel, on the HUD's right side; its counter stays hidden until a streak of three.
void BuildStreakPanel(eng::GameObject& hudSafeArea);
// The tutorial manager, its cover and its popup (registered as HELP).
void BuildTutorials(PopupController& popups);

}  // namespace game
