/*
 * Closes a level and moves the stored level number. GameWin wraps up the character, grid, launcher
 * and help popup at once, saves the progress, and leaves the GameWin state and the victory popup
 * to a delayed call. The remaining handlers set the lost state or load a scene directly. The map
 * and launcher are looked up through MainObjControl on each use and may be null.
 */
#include "game/screens/UI.h"

#include "engine/core/Wiring.h"

#include <algorithm>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/items/TypeItem.h"
#include "game/play/Gun.h"
#include "game/play/MainCharCtr.h"
#include "game/play/SwingTop.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/screens/UIPopupBase.h"

namespace game {
namespace {

constexpr const char* BEST_LEVEL_KEY = "BestLevelFinish";
// Seconds each bubble may take to fall when the win drops the grid.
constexpr float DROP_ALL_SECONDS = 2.0f;

Map* TheMap() { return MainObjControl::main ? MainObjControl::main->map.Get() : nullptr; }
Gun* TheGun() { return MainObjControl::main ? MainObjControl::main->gun.Get() : nullptr; }

}  // namespace

// Level 0 or below gives at least 1, and MAX_LEVEL stays at MAX_LEVEL, so winning the last level
// stores that level again.
std::int32_t UI::NextLevel(std::int32_t level) { return std::clamp(level + 1, 1, GameDefine::MAX_LEVEL); }

MainCharCtr* UI::Character() {
  if (!charCtr.Get()) {
    if (Gun* gun = TheGun()) charCtr = gun->mainCharCtr;
  }
  return charCtr.Get();
}

void UI::GameWin() {
  // The guard counts calls instead of testing GameState, because the state turns to GameWin only
  // after the victory delay.
  if (winCalls++ > 0) return;

  if (MainCharCtr* ch = Character()) ch->StartWinAnimation();

  using Mode = GameManager::ModGame;
  const Mode mode = GameManager::modeGame;
  Map* map = TheMap();
  if ((mode == Mode::Pop_The_Top || mode == Mode::Defeat_Grumbo) && map && map->swingTop) map->swingTop->ScaleOutAll();
  if ((mode == Mode::Pop_The_Top || mode == Mode::Drop_The_Pigs || mode == Mode::Defeat_Grumbo ||
       mode == Mode::Free_The_Nestlings) &&
      map)
    map->DropAllEndGame(DROP_ALL_SECONDS);

  if (Gun* gun = TheGun()) gun->ResetFinishGame();

  PopupController* pc = PopupController::instance;
  if (pc && pc->showPopup == static_cast<std::int32_t>(PopupController::ShowPopup::HELP)) {
    // The tutorial popup closes itself through its hide.
    if (UIPopupBase* help = pc->GetPopup(PopupController::ShowPopup::HELP);
        help && help->gameObject().ActiveSelf())
      help->HidePopup();
  }

  // Read after the drop request above, so a grid dropped by this win gets the longer wait.
  const float delay = map && map->dropAll ? VICTORY_DELAY_DROPPED : VICTORY_DELAY;
  const eng::Ref<UI> self(this);
  eng::DelayedCalls::After(delay, [self] {
    // The scene may be gone before the delay ends; then neither the state nor the popup is
    // touched.
    if (!self.Get()) return;
    GameState::state = GameState::State::GameWin;
    if (PopupController* p = PopupController::instance) p->ShowVictory();
  });

  if (map) map->DisableAllHighlightBubbles(TypeItem::None);

  // The best level and the next level land with the stars the HUD stored for this win (its transaction
  // encloses this one when the HUD won the level).
  eng::Prefs::Transaction tx;
  const std::int32_t level = Settings::GetLevel();
  // The best level only rises: winning level 3 with a best of 10 keeps the 10, while the stored
  // level still becomes 4.
  if (Settings::GetBestLevel() < level) eng::Prefs::SetInt(BEST_LEVEL_KEY, level);
  Settings::SetLevel(NextLevel(level));
}

void UI::GameLost() { GameState::state = GameState::State::GameOver; }

void UI::BackSelectLevel() { eng::SceneManager::LoadScene(GameManager::SCENE_SELECTMAP); }

void UI::Continue() { ReloadWithLevel(NextLevel(Settings::GetLevel())); }

void UI::PreviousLevel() { ReloadWithLevel(std::clamp(Settings::GetLevel() - 1, 1, GameDefine::MAX_LEVEL)); }

// Expects a level already clamped by the caller, and stores it before the load. With no active
// scene the level is stored but nothing is loaded.
void UI::ReloadWithLevel(std::int32_t level) {
  Settings::SetLevel(level);
  if (eng::Scene* scene = eng::SceneManager::ActiveScene()) eng::SceneManager::LoadScene(scene->Name());
}


void UI::DeclareWiring(eng::Wiring& w) const { w.Ref("fader", fader); }

}  // namespace game
