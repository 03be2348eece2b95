/*
 * Plays a level by pushing pointer events, driven by a phase machine in Update that moves at most
 * one step per frame. While waiting, it passes any tutorial, lets the launcher settle, and asks
 * Choose for an aim; Choose traces a sweep of angles and rates each landing cell with Score.
 * AimPoint turns the chosen direction into the press position, which the following frames reuse
 * from point_ for the drags and the release. The same random source is handed to each Choose call.
 */
#include "game/play/TutorialManager.h"
#include "game/play/UIPopupTutorial.h"
#include "game/screens/PopupController.h"
#include "game/grid/GameManager.h"
#include "game/devtools/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/scene/Graphics.h"
#include "game/devtools/LevelEndRecorder.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"

namespace game {
namespace {

using Mode = GameManager::ModGame;

// A landing that pops scores at least this; anything else scores below it.
constexpr float POP_SCORE = 100.0f;
constexpr float PER_POPPED = 5.0f;
constexpr float PER_DROPPED = 3.0f;
// One objective cell is worth twelve popped ones (12 x 5), so aims that free objectives win over
// merely larger groups.
constexpr float PER_OBJECTIVE = 60.0f;
constexpr float PER_TOP_ROW = 20.0f;
constexpr float PER_CENTRE_NEIGHBOUR = 15.0f;
constexpr float PER_SAME_NEIGHBOUR = 10.0f;
constexpr float HIGHER_ROW_BONUS = 0.1f;
// Small against the group terms, yet larger than a few rows of HIGHER_ROW_BONUS, so aims that
// differ only slightly in height can change places.
constexpr float JITTER = 0.5f;
// Degrees between the aims tried, and the margin kept inside the launcher's largest angle.
constexpr float SWEEP_STEP = 1.0f;
constexpr float SWEEP_MARGIN = 2.0f;
// Seconds the launcher must stay ready before a shot (the queue and the character settle).
constexpr double SETTLE_SECONDS = 0.15;
// Press distances from the launcher, in pixels of a 960-pixel-high screen.
constexpr float AIM_DISTANCE = 260.0f;
constexpr float MIN_AIM_DISTANCE = 110.0f;
constexpr float SWAP_DROP = 30.0f;
constexpr float REFERENCE_HEIGHT = 960.0f;
constexpr float EDGE = 5.0f;

// An empty cell or an item that is not active ends the group, even when its colour would fit.
bool Matches(const Item* item, TypeItem colour) {
  return item && item->status == ItemStatus::Active &&
         (item->type == colour || MyMatth::IsSimilarBubble(colour, item->type));
}

// What the mode counts, per cell freed (popped or fallen).
float ObjectiveWeight(const Map& map, const Item& item, std::int32_t r, std::int32_t c) {
  const TypeItem t = item.type;
  // An item of the Dragon group counts in every mode, so this test comes before the switch.
  if (item.dataInfor.group == GroupItem::Dragon) return PER_OBJECTIVE;
  switch (GameManager::modeGame) {
    case Mode::Drop_The_Pigs:
      return t == TypeItem::Dragon_small || t == TypeItem::Dragon_small_3 || t == TypeItem::Dragon_small_7
                 ? PER_OBJECTIVE
                 : 0.0f;
    case Mode::Free_The_Nestlings:
      return t == TypeItem::AnimalAir || t == TypeItem::AnimalAir3 || t == TypeItem::AnimalAir6 ? PER_OBJECTIVE : 0.0f;
    case Mode::Pop_The_Top: return r == 0 ? PER_TOP_ROW : 0.0f;
    case Mode::Piggy_Middle: {
      // Neighbour column offsets depend on the parity of the row: odd rows use lC2, even rows lC1.
      const auto& lc = (map.mapCenter.R & 1) != 0 ? map.lC2 : map.lC1;
      for (std::size_t k = 0; k < 6; ++k)
        if (map.mapCenter.R + map.lR[k] == r && map.mapCenter.C + lc[k] == c) return PER_CENTRE_NEIGHBOUR;
      return 0.0f;
    }
    default: return 0.0f;
  }
}

}  // namespace

// Simulates the landing without touching the map: a flood fill finds the group, a second one finds
// what stays anchored, and the rest counts as falling. A cell outside the grid scores 0.
float AutoPlayer::Score(const Map& map, Vec2 cell, TypeItem colour) {
  const std::int32_t rows = map.row;
  const std::int32_t cols = map.col;
  if (!map.InGrid(cell.R, cell.C)) return 0.0f;
  const auto index = [cols](std::int32_t r, std::int32_t c) { return static_cast<std::size_t>(r * cols + c); };
  const auto forEachNeighbour = [&map](std::int32_t r, std::int32_t c, auto&& visit) {
    const auto& lc = (r & 1) != 0 ? map.lC2 : map.lC1;
    for (std::size_t k = 0; k < 6; ++k) {
      const std::int32_t nr = r + map.lR[k];
      const std::int32_t nc = c + lc[k];
      if (map.InGrid(nr, nc)) visit(nr, nc);
    }
  };

  // The group the landed bubble would join.
  std::vector<char> removed(static_cast<std::size_t>(rows * cols), 0);
  std::vector<Vec2> pending{cell};
  // The landing cell is marked and counted by hand because the bubble is not on the map yet.
  removed[index(cell.R, cell.C)] = 1;
  std::int32_t size = 1;
  while (!pending.empty()) {
    const Vec2 at = pending.back();
    pending.pop_back();
    forEachNeighbour(at.R, at.C, [&](std::int32_t r, std::int32_t c) {
      // Cells are marked when they are queued, not when they are visited, so a cell reached from
      // two neighbours is counted once.
      if (removed[index(r, c)] || !Matches(map.At(r, c), colour)) return;
      removed[index(r, c)] = 1;
      ++size;
      pending.push_back({r, c});
    });
  }
  // Favours cells near row 0: with 12 rows, a landing in row 2 adds 0.1 x 10 = 1.
  const float higher = HIGHER_ROW_BONUS * static_cast<float>(rows - cell.R);
  // Fewer than three cells, or a bubble that is not a normal one, earns only the neighbour score:
  // a pair gives 10 plus the height bonus.
  if (size < 3 || !MyMatth::IsNormalBubble(colour)) return PER_SAME_NEIGHBOUR * static_cast<float>(size - 1) + higher;

  // What would no longer be anchored once the group is gone.
  std::vector<char> anchored(removed.size(), 0);
  // Admits occupied cells that are neither in the popped group nor visited already. It reuses
  // pending, which the first fill has left empty.
  const auto seed = [&](std::int32_t r, std::int32_t c) {
    if (!map.InGrid(r, c) || !map.At(r, c) || removed[index(r, c)] || anchored[index(r, c)]) return;
    anchored[index(r, c)] = 1;
    pending.push_back({r, c});
  };
  // In Piggy_Middle the board hangs from the centre cell; in the other modes it hangs from row 0.
  if (GameManager::modeGame == Mode::Piggy_Middle) {
    seed(map.mapCenter.R, map.mapCenter.C);
  } else {
    for (std::int32_t c = 0; c < cols; ++c) seed(0, c);
  }
  // Items in these two lists hold their surroundings up as well, wherever they are on the board.
  for (const std::vector<Item*>* list : {&map.listSkyBubble2s, &map.listGoldBubbles})
    for (const Item* item : *list)
      if (item) seed(item->row, item->col);
  while (!pending.empty()) {
    const Vec2 at = pending.back();
    pending.pop_back();
    forEachNeighbour(at.R, at.C, [&](std::int32_t r, std::int32_t c) { seed(r, c); });
  }

  // Example: a group of 4 landing in row 3 of 10 scores 100 + 20 + 0.7, and two cells falling with
  // it add 6, for 126.7 before objectives.
  float score = POP_SCORE + PER_POPPED * static_cast<float>(size) + higher;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      const Item* item = map.At(r, c);
      // Popped cells are never marked as anchored, so they pass this test and can earn the
      // objective weight along with the fallen ones.
      if (!item || anchored[index(r, c)]) continue;
      if (!removed[index(r, c)]) score += PER_DROPPED;
      score += ObjectiveWeight(map, *item, r, c);
    }
  return score;
}

std::optional<AutoPlayer::Choice> AutoPlayer::Choose(const Map& map, const Gun& gun, TypeItem colour,
                                                     eng::Random& random) {
  const Bunllet* bullet = gun.bunllet;
  if (!bullet) return std::nullopt;
  std::optional<Choice> best;
  // The sweep is symmetric about straight up: a maxAnlge of 80 tries -78 to 78, which is 157 aims.
  // A limit below zero tries none and gives nullopt.
  const float limit = gun.maxAnlge - SWEEP_MARGIN;
  for (float angle = -limit; angle <= limit; angle += SWEEP_STEP) {
    const float rad = angle * eng::DEG2RAD;
    // Angle 0 points straight up, so x takes the sine and y the cosine.
    const eng::Vec2 direction{std::sin(rad), std::cos(rad)};
    const std::vector<eng::Vec2> path = bullet->TracePath(direction);
    if (path.empty() || !map.IsHaveNearCell(path.back())) continue;
    const std::optional<Vec2> cell = map.GetFreeGridInRadius(path.back());
    if (!cell) continue;
    const float score = Score(map, *cell, colour) + random.Range(0.0f, JITTER);
    if (!best || score > best->score) best = Choice{direction, *cell, score};
  }
  return best;
}

// One draw from the global source seeds a private one, so the jitter of later shots does not
// advance the global sequence.
void AutoPlayer::Awake() { random_.Seed(eng::Random::Global().NextU32()); }

eng::Vec2 AutoPlayer::AimPoint(const Gun& gun, eng::Vec2 direction) const {
  const eng::Vec2 screen = eng::Graphics::ScreenSize();
  const eng::Vec2 origin = gun.gunUIPos;
  // Distances scale with the screen height: at 1920 pixels the press is 520 away and the minimum
  // is 220.
  const float scale = screen.y / REFERENCE_HEIGHT;
  float distance = AIM_DISTANCE * scale;
  if (direction.y > 0)
    distance = std::min(distance, (screen.y - Gun::TOP_BAND_PIXELS - EDGE - origin.y) / direction.y);
  // Dividing by the direction's component gives the length at which the ray meets the margin. From
  // x 540 on a screen 1080 wide with direction.x 0.5, that is 535 / 0.5 = 1070.
  if (direction.x > 0) distance = std::min(distance, (screen.x - EDGE - origin.x) / direction.x);
  if (direction.x < 0) distance = std::min(distance, (origin.x - EDGE) / -direction.x);
  // Applied last, so the minimum distance wins over the edge limits.
  distance = std::max(distance, MIN_AIM_DISTANCE * scale);
  return origin + direction * distance;
}

// A level's tutorial waits for the player: close its popup when it is up, end its highlight once the hole has
// closed in, as a player who reads and taps would.
void AutoPlayer::PassTutorial() {
  if (PopupController* pc = PopupController::instance) {
    auto* help = pc->GetPopup<UIPopupTutorial>(PopupController::ShowPopup::HELP);
    if (help != nullptr && help->gameObject().ActiveSelf() && !help->clickHideHelp) help->HideHelp();
  }
  TutorialManager* tutorial = TutorialManager::instance;
  if (tutorial != nullptr && tutorial->MaskingShown() && !tutorial->onHighlightAnim) tutorial->HideHighlight();
}

void AutoPlayer::Update() {
  // Latched, so the quit request is sent only once even if further frames run.
  if (quitAsked_) return;
  if (LevelEndRecorder::Last().ended) {
    quitAsked_ = true;
    eng::Device::Quit();
    return;
  }
  MainObjControl* hub = MainObjControl::main;
  Gun* gun = hub ? hub->gun.Get() : nullptr;
  Map* map = hub ? hub->map.Get() : nullptr;
  Bunllet* bullet = hub ? hub->bunllet.Get() : nullptr;
  if (!gun || !map || !bullet) return;
  // Tutorials are passed only between gestures, so a press already under way still gets its
  // release.
  if (GameManager::HELP_GAME && phase_ == Phase::Wait) {
    PassTutorial();
    return;
  }
  using Kind = eng::PointerEvent::Kind;
  switch (phase_) {
    case Phase::Drag:
    case Phase::Hold:
      eng::Input::PushPointer(Kind::Move, point_);
      // Two frames of movement separate the press from the release: Drag leads to Hold, and Hold
      // to Release.
      phase_ = phase_ == Phase::Drag ? Phase::Hold : Phase::Release;
      return;
    case Phase::Release:
      eng::Input::PushPointer(Kind::Up, point_);
      phase_ = Phase::Wait;
      readySince_ = -1;
      // Cleared after a shot but not after a swap, so at most one swap is made per shot.
      swappedForThisShot_ = false;
      ++shots;
      return;
    case Phase::SwapUp:
      eng::Input::PushPointer(Kind::Up, point_);
      phase_ = Phase::Wait;
      // The swap has to settle too; the aim is then chosen afresh for the bubble now loaded.
      readySince_ = -1;
      ++swaps;
      return;
    case Phase::Wait: break;
  }
  const bool ready = gun->GunInited() && gun->InputOpen() && !gun->switching &&
                     gun->firstState == Gun::FirstTouchState::None && gun->CheckSpeedRotate() &&
                     !map->rotating;
  if (!ready) {
    // Any frame that is not ready restarts the settling time from zero.
    readySince_ = -1;
    return;
  }
  const double now = eng::Time::TimeSinceStart();
  if (readySince_ < 0) readySince_ = static_cast<float>(now);
  if (now - readySince_ < SETTLE_SECONDS) return;

  const TypeItem colour = bullet->myData.type;
  const std::optional<Choice> choice = Choose(*map, *gun, colour, random_);
  if (!swappedForThisShot_ && GameDefine::NUMBER_SHOTS >= 2 && bullet->type == Bunllet::Type::Normal &&
      (!choice || choice->score < POP_SCORE)) {
    const TypeItem next = gun->GetNexttypeBubble();
    if (MyMatth::IsNormalBubble(next) && next != colour) {
      const std::optional<Choice> other = Choose(*map, *gun, next, random_);
      if (other && other->score >= POP_SCORE) {
        // A press and release below the launcher swaps the loaded and the next bubble.
        swappedForThisShot_ = true;
        point_ = gun->gunUIPos - eng::Vec2{0, SWAP_DROP * eng::Graphics::ScreenSize().y / REFERENCE_HEIGHT};
        eng::Input::PushPointer(Kind::Down, point_);
        phase_ = Phase::SwapUp;
        return;
      }
    }
  }
  // With no usable aim the shot goes straight up, so play continues.
  point_ = AimPoint(*gun, choice ? choice->direction : eng::Vec2{0, 1});
  eng::Input::PushPointer(Kind::Down, point_);
  phase_ = Phase::Drag;
}

}  // namespace game
