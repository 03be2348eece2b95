#pragma once
// What a player does to get past a level's tutorial in tests that are about something else: close the tutorial
// popup once it is up, and end the highlight once its hole has closed in. Call it every frame while waiting
// for play; it does nothing on a level without a tutorial.
#include "engine/core/GameObject.h"
#include "game/grid/GameManager.h"
#include "game/play/TutorialManager.h"
#include "game/play/UIPopupTutorial.h"
#include "game/screens/PopupController.h"

namespace testing_support {

inline void SkipTutorialStep() {
  if (!game::GameManager::HELP_GAME) return;
  if (game::PopupController* pc = game::PopupController::instance) {
    auto* help = pc->GetPopup<game::UIPopupTutorial>(game::PopupController::ShowPopup::HELP);
    if (help != nullptr && help->gameObject().ActiveSelf() && !help->clickHideHelp) help->HideHelp();
  }
  game::TutorialManager* m = game::TutorialManager::instance;
  if (m != nullptr && m->MaskingShown() && !m->onHighlightAnim) m->HideHighlight();
}

}  // namespace testing_support
