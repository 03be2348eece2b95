#pragma once
// What the launcher asks of its neighbours that are not complete yet: the level tutorials (TutorialManager,
// with the tutorial popup's finger) and the free booster's redemption (InGameBoosterAds). Every such question
// of the launcher goes through here and nowhere else, so each answer changes in one place when its class
// lands. Until then a tutorial highlight never animates and no mask shows, and the free booster is ready only
// when the bar says so (it does not produce one yet). Main thread only.
#include "game/grid/GameManager.h"
#include "game/play/InGameBoosterAds.h"

namespace game {

struct GunNeighbours {
  // TutorialManager.instance.onHighlightAnim: the highlight is animating (all launcher input waits).
  static bool TutorialHighlightAnimating() { return false; }
  // TutorialManager.instance.tutorialMasking: the tutorial's mask is shown (the swap step of level 3).
  static bool TutorialMasking() { return false; }
  // TutorialManager.HideHighlight: ends the tutorial step, which clears the tutorial flag.
  static void HideTutorialHighlight() { GameManager::HELP_GAME = false; }
  // UIPopupTutorial.DestroyFinger of the HELP popup: the finger hint goes when an aim starts.
  static void RemoveTutorialFinger() {}
  // InGameBoosterAds.Instance.boosterReady: the free booster can be used.
  static bool FreeBoosterReady() { return InGameBoosterAds::Instance && InGameBoosterAds::Instance->boosterReady; }
  // InGameBoosterAds.Instance.UseAdsBooster: the sidekick throws the free booster into the launcher.
  static void UseFreeBooster() {}
};

}  // namespace game
