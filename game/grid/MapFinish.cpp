// The close of a shot: the drop pass, the cheer, the timed obstacles, freeing the launcher, the growth and
// scroll of the grid, the end of a Drop_The_Pigs level, the combo reset, the reload and the per-shot colour
// changes. Several routines of one shot may ask for the close (the landing, the neighbour reactions, grass,
// bog, egg bombs); it runs once per shot.
#include "engine/core/DelayedCall.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/grid/ShotServices.h"
#include "game/items/Item.h"
#include "game/play/Bunllet.h"
#include "game/play/MapMove.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/SubCharCtr.h"
#include "game/services/RemoteConfigController.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "Map";
constexpr float END_GAME_POP_DELAY = 0.5f;
constexpr float END_GAME_DROP_WAIT = 0.75f;
constexpr eng::Vec2 CHEER_UP{0, 250};
constexpr float CHEER_IN_SECONDS = 0.5f;
constexpr float CHEER_BACK_AFTER = 1.0f;
constexpr float CHEER_BACK_SECONDS = 0.35f;
constexpr float CHEER_END_AFTER = 2.0f;

// Both lambdas reach the panel through a Ref instead of the raw pointer, so a panel destroyed in
// mid-tween reads as the zero vector and is no longer written to.
eng::Tween MoveAnchored(eng::RectTransform* rect, eng::Vec2 to, float seconds, eng::Ease ease) {
  eng::Ref<eng::RectTransform> ref(rect);
  return eng::Tween::To(
             rect, [ref] { return ref.Get() ? ref.Get()->anchoredPosition : eng::Vec2{}; },
             [ref](eng::Vec2 v) {
               if (eng::RectTransform* r = ref.Get()) r->anchoredPosition = v;
             },
             to, seconds)
      .SetEase(ease);
}

}  // namespace

// Raising the number does two things: it lets FinishShot accept one close for the new shot, and it
// makes a close still waiting for the previous shot give up when its delay ends.
void Map::BeginShot() { ++shotNumber; }

bool Map::FinishShot(float delay, Vec2 cell) {
  if (closingShot == shotNumber) {
    eng::Log::Info(MODULE, "a close was asked for a shot already closing; dropped");
    return false;
  }
  // Recorded before the routine starts, so a second request is refused even while the first is
  // still waiting. The first caller's delay and cell are the ones that count.
  closingShot = shotNumber;
  StartRoutine(FinishShotRoutine(delay, cell, shotNumber));
  return true;
}

eng::Routine Map::FinishShotRoutine(float delay, Vec2 cell, std::uint64_t shot) {
  co_await eng::Wait(delay);
  // A new landing began meanwhile: this close belongs to a shot that is over.
  if (shot != shotNumber) co_return;
  CheckAloneItem(cell);
  CheckForPlayExclamationEffect();
  UpdateTimePoisonBubbles();
  GameState::stateIngame = GameState::StateIngame::Free;
  // Piggy_Middle extends the grid only while the level is still in play, and it neither checks the
  // space nor scrolls. In the other modes the scroll comes last, after the space check and the
  // extension.
  if (GameManager::modeGame == GameManager::ModGame::Piggy_Middle) {
    if (GameState::state == GameState::State::Ingame) CheckExtendGrid();
  } else {
    CheckSpace();
    CheckExtendGrid();
    if (MapMove* scroller = move) scroller->CheckMoveMap(false, 0.0f);
  }
  if (GameManager::modeGame == GameManager::ModGame::Drop_The_Pigs) {
    if (std::optional<std::vector<Item*>> dragons = CheckEndGame()) {
      std::vector<std::pair<eng::UseRef<Item>, Vec2>> chosen;
      // The pop comes half a second later, so the main cell is stored beside the item and both can
      // be compared again then.
      for (Item* item : *dragons) chosen.push_back({eng::UseRef<Item>(item), Vec2{item->row, item->col}});
      eng::Ref<Map> self(this);
      eng::DelayedCalls::After(END_GAME_POP_DELAY, [self, chosen] {
        Map* map = self.Get();
        if (!map) return;
        for (const auto& [ref, at] : chosen) {
          Item* item = ref.Get();
          // A chosen item that is gone, or whose recorded cell now holds something else, is
          // skipped, so the removal cannot hit a different occupant.
          if (!item || map->At(at.R, at.C) != item) continue;
          item->Effect(false, 0);
          map->Remove(at.R, at.C, true);
        }
        map->DropAll(END_GAME_DROP_WAIT);
      });
    }
  }
  if (fireSpecial || !shootSucces) GameDefine::NUMBER_SUCCESS = 0;
  // These counters have to be cleared after CheckForPlayExclamationEffect, which derives the
  // cheer's delay from them.
  normalBubblesCount = 0;
  dropBubblesCount = 0;
  if (Bunllet* bullet = shot::Bullet()) bullet->UpdateNewBubble();
  UpdateChangeBubble2Color();
  UpdateGroupBubbleColor();
  UpdateCreateBubbles();
  // Reached only by a close that ran through; one abandoned for a newer landing is not counted.
  ++closedShots;
}

void Map::CheckForPlayExclamationEffect() {
  const bool over = GameState::state == GameState::State::GameWin || GameState::state == GameState::State::GameOver;
  if (!over && !isCheering) {
    const std::int64_t threshold = RemoteConfigController::GetValue("count_bubble_exclamation_1").LongValue();
    if (exclamationBubbleCount >= threshold) {
      // Set when the cheer is scheduled, not when it plays, so another close during the delay
      // cannot schedule a second one.
      isCheering = true;
      const float x = normalBubblesCount < 5 ? 0.0f : 0.5f;
      // The cheer waits longer after a bigger shot: 6 matched and 12 dropped bubbles give 0.5 +
      // 1.0 = 1.5 seconds, while 3 matched and none dropped give 0.
      const float d = dropBubblesCount >= 10 ? x + 1.0f : dropBubblesCount >= 1 ? x + 0.5f : x;
      cheerDelay = d;
      eng::Ref<Map> self(this);
      eng::DelayedCalls::After(d, [self] {
        if (Map* map = self.Get()) map->Cheer();
      });
    }
  }
  // Cleared whether or not a cheer was scheduled, so small shots do not add up to the threshold.
  exclamationBubbleCount = 0;
}

void Map::Cheer() {
  eng::Log::Info(MODULE, "Play Exclamation Effect!!!");
  ++cheerCount;
  shot::Play(TypeAudio::cheer_effect);
  if (InGameBoosterAds* bar = InGameBoosterAds::Instance)
    if (SubCharCtr* side = bar->subCharCtr.Get()) side->PlayCheerAnim();
  if (eng::ParticleSystem* particles = cheerEffect.Get()) {
    particles->gameObject().SetActive(true);
    particles->Play();
  }
  if (eng::RectTransform* panel = cheerObj.Get()) {
    // The panel rises for 0.5 seconds, rests until 1.0, is back down at 1.35, and the cheer ends
    // at 2.0.
    MoveAnchored(panel, CHEER_UP, CHEER_IN_SECONDS, eng::Ease::OutBack);
    eng::Ref<eng::RectTransform> ref(panel);
    eng::DelayedCalls::After(CHEER_BACK_AFTER, [ref] {
      if (eng::RectTransform* p = ref.Get()) MoveAnchored(p, {0, 0}, CHEER_BACK_SECONDS, eng::Ease::InBack);
    });
  }
  eng::Ref<Map> self(this);
  eng::DelayedCalls::After(CHEER_END_AFTER, [self] {
    Map* map = self.Get();
    if (!map) return;
    if (eng::ParticleSystem* particles = map->cheerEffect.Get()) particles->gameObject().SetActive(false);
    // Cleared even when there is no particle object; until then CheckForPlayExclamationEffect
    // starts no further cheer.
    map->isCheering = false;
  });
}

}  // namespace game
