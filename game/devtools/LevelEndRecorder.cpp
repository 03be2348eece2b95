/*
 * Records how a level ended and hands it out as JSON. Awake resets the shared record, Update
 * copies the HUD into it, fixes moves and stars once when the level is decided, and closes the
 * record when an end popup is open. The record is static, so LastJson can read it until the next
 * Awake resets it.
 */
#include "game/devtools/LevelEndRecorder.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/TypeAudio.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameState.h"
#include "game/play/HandleTop.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/screens/UIPopupBase.h"

namespace game {
namespace {

using Popup = PopupController::ShowPopup;

// The end popup now open, if any.
bool Showing(Popup& which) {
  PopupController* pc = PopupController::instance;
  if (!pc) return false;
  for (Popup p : {Popup::WIN, Popup::RATE, Popup::LOSE}) {
    if (pc->showPopup != static_cast<std::int32_t>(p)) continue;
    UIPopupBase* popup = pc->GetPopup(p);
    // The popup's number alone is not enough: until its object is active too, the result is false
    // and Update tries again on its next call.
    if (popup && popup->gameObject().ActiveInHierarchy()) {
      which = p;
      return true;
    }
  }
  return false;
}

}  // namespace

LevelEndRecorder::Record LevelEndRecorder::last_;
bool LevelEndRecorder::started_ = false;

std::string LevelEndRecorder::PlayingMusic() {
  const MainAudio* audio = MainAudio::main;
  if (!audio) return {};
  // Goes up in enum order, so if two tracks play at once the lower value is named.
  for (std::int32_t v = 0; v <= static_cast<std::int32_t>(TypeAudio::bg_win); ++v) {
    const auto type = static_cast<TypeAudio>(v);
    if (MainAudio::IsBGMusic(type) && audio->IsPlaying(type)) return eng::EnumNames<TypeAudio>::Name(type);
  }
  return {};
}

std::string LevelEndRecorder::LastJson() {
  // Before the first Awake there is no record, hence null; a level still undecided gives the
  // result "none" instead.
  if (!started_) return "null";
  const Record& r = last_;
  const std::string result = !r.ended ? "none" : r.won ? "won" : "lost";
  return "{\"result\": \"" + result + "\", \"level\": " + std::to_string(r.level) + ", \"stars\": " +
         std::to_string(r.stars) + ", \"score\": " + std::to_string(r.score) + ", \"movesLeft\": " +
         std::to_string(r.movesLeft) + ", \"objective\": " + std::to_string(r.objective) + ", \"objectiveTotal\": " +
         std::to_string(r.objectiveTotal) + ", \"music\": \"" + r.music + "\"}";
}

void LevelEndRecorder::Awake() {
  last_ = {};
  started_ = true;
  last_.level = Settings::GetLevel();
}

void LevelEndRecorder::Update() {
  if (last_.ended) return;
  const HandleTop* hud = HandleTop::handleTop;
  if (hud) {
    // Followed until the popup opens, so points added after the win count here but not in
    // starsAtWin_.
    last_.score = hud->score;
    last_.objective = hud->count;
    last_.objectiveTotal = hud->totalTarget;
  }
  // The moves left and the stars are taken when the level is decided, before the victory sequence spends
  // the moves as bonus bubbles.
  if (!decided_ && hud && hud->win) {
    decided_ = true;
    // A count below zero is recorded as 0, for example -1 becomes 0.
    movesAtEnd_ = std::max(0, GameDefine::NUMBER_SHOTS);
    starsAtWin_ = HandleTop::WinStars(movesAtEnd_, hud->score, hud->countStar);
  } else if (!decided_ && GameState::state == GameState::State::GameOver) {
    decided_ = true;
    movesAtEnd_ = std::max(0, GameDefine::NUMBER_SHOTS + GameDefine::MOVE_BONUS);
  }
  Popup shown = Popup::NONE;
  if (!decided_ || !Showing(shown)) return;
  last_.ended = true;
  // RATE counts as a win, like WIN.
  last_.won = shown != Popup::LOSE;
  last_.stars = last_.won ? starsAtWin_ : 0;
  last_.movesLeft = movesAtEnd_;
  last_.music = PlayingMusic();
}

}  // namespace game
