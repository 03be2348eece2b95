#pragma once
// What the launcher asks of its neighbours: the level tutorials (TutorialManager, with the tutorial popup's
// finger) and the free booster's redemption (InGameBoosterAds). Every such question of the launcher goes
// through here, so the launcher's input code reads the same whatever the scene holds; without a tutorial
// manager no highlight animates and no cover shows. Main thread only.
#include "game/grid/GameManager.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/TutorialManager.h"
#include "game/play/UIPopupTutorial.h"

namespace game {

struct GunNeighbours {
  // The highlight is animating (all launcher input waits).
  static bool TutorialHighlightAnimating() { return TutorialManager::instance && TutorialManager::instance->onHighlightAnim; }
  // The tutorial's cover is shown (the swap step of level 3).
  static bool TutorialMasking() { return TutorialManager::instance && TutorialManager::instance->MaskingShown(); }
  // Ends the highlight step, which clears the tutorial flag; nothing while no cover is shown (an image popup
  // ends its own step when it closes).
  static void HideTutorialHighlight() {
    if (TutorialManager* m = TutorialManager::instance) m->HideHighlight();
  }
  // The tutorial's world finger goes when an aim starts.
  static void RemoveTutorialFinger() {
    if (TutorialManager* m = TutorialManager::instance) {
      if (UIPopupTutorial* popup = m->popupTutorial.Get()) popup->DestroyFinger();
    }
  }
  // The free booster can be used.
  static bool FreeBoosterReady() { return InGameBoosterAds::Instance && InGameBoosterAds::Instance->boosterReady; }
  // The sidekick throws the free booster into the launcher (after an ad outside tutorials).
  static void UseFreeBooster() {
    if (InGameBoosterAds* bar = InGameBoosterAds::Instance) bar->UseAdsBooster();
  }
};

}  // namespace game
