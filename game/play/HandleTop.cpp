/*
 * Keeps the level's score, stars and objective tally, and turns them into HUD text and the win.
 * InitPanel sets the total for the mode. From then on UpdateScore drives the star awards, while
 * CountTarget and UpdateTarget advance the two objective counts, the second of which ends in Win.
 * Win combines the stars earned by score with the moves left and stores the result before the win
 * screen is asked for. The thresholds and the combo counter are statics of GameDefine, so the
 * level's thresholds must be set before InitPanel runs.
 */
#include "game/play/HandleTop.h"

#include "game/foundation/MainObjControl.h"
#include "game/grid/Map.h"
#include "game/play/ObjectiveBossCtr.h"

#include "engine/core/Wiring.h"

#include <algorithm>
#include <string>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/screens/HudLayout.h"
#include "game/screens/Settings.h"
#include "game/screens/UI.h"
#include "game/screens/WidestText.h"

namespace game {
namespace {

void SetText(const eng::Ref<eng::Text>& ref, std::string text) {
  if (eng::Text* t = ref.Get()) t->text = std::move(text);
}

void SetActive(const eng::Ref<eng::GameObject>& ref, bool active) {
  if (eng::GameObject* obj = ref.Get()) obj->SetActive(active);
}

constexpr float SWING_ICON_SCALE = 55.0f;
constexpr int SWING_ICON_ORDER = 1;

// The boss of the boss mode (Map.bossCtr) is sad at the player's win.
void BossPlaySad() {
  // Without the hub or the map the win simply goes on without the boss's reaction.
  if (MainObjControl::main == nullptr) return;
  if (Map* map = MainObjControl::main->map.Get()) map->bossCtr.Call([](ObjectiveBossCtr& boss) { boss.PlaySad(); });
}

void SetIcon(const eng::Ref<eng::Image>& ref, const std::string& spriteName) {
  eng::Image* image = ref.Get();
  if (!image) return;
  // An unknown sprite name leaves the icon's present picture in place.
  if (const eng::Sprite* s = eng::Graphics::GetSprite(spriteName)) image->sprite = *s;
}

}  // namespace

void HandleTop::InitPanel() {
  using Mode = GameManager::ModGame;
  const Mode mode = GameManager::modeGame;
  if (mode == Mode::Beat_The_Clock) {
    SetActive(target, false);
    SetActive(numberShot, false);
    // With a total of 0 a single counted item would already meet the target, so this mode relies
    // on no objective items being reported.
    totalTarget = 0;
  } else {
    totalTarget = GameManager::countTarget;
    switch (mode) {
      case Mode::Pop_The_Top: SetIcon(iconTarget, iconTargetSprite[3]); break;
      case Mode::Drop_The_Pigs: SetIcon(iconTarget, iconTargetSprite[0]); break;
      case Mode::Free_The_Nestlings: SetIcon(iconTarget, iconTargetSprite[1]); break;
      case Mode::Piggy_Middle: SetIcon(iconTarget, iconTargetSprite[2]); break;
      case Mode::Defeat_Grumbo: {
        // The boss icon is a sprite copy under the icon holder instead of the icon image.
        if (eng::Image* image = iconTarget.Get()) image->SetEnabled(false);
        if (eng::RectTransform* holder = tfIconTarget.Get()) {
          auto* swing = eng::GameObject::Create("objSwing");
          swing->AddComponent<eng::SpriteRenderer>(objSwing, std::string(GameDefine::SL_UI), SWING_ICON_ORDER);
          swing->transform().SetParent(&holder->gameObject(), false);
          // Position and scale are local to the holder, so they are set after parenting.
          swing->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
          swing->transform().SetLocalScale({SWING_ICON_SCALE, SWING_ICON_SCALE, SWING_ICON_SCALE});
        }
        break;
      }
      case Mode::Beat_The_Clock: break;
    }
    SetText(txtCountTarget, std::to_string(currentTarget) + "/" + std::to_string(totalTarget));
    // The counter ends at the level's target over its target, and no level asks for more than 99.
    if (eng::Text* t = txtCountTarget.Get())
      WidestText::Declare(t->gameObject(), {std::to_string(totalTarget) + "/" + std::to_string(totalTarget), HudLayout::WIDEST_COUNTER});
  }
  countStar = 0;
  // Cleared before the UpdateScore call below, which adds the combo bonus: a leftover 4 would open
  // the level with 8 points.
  GameDefine::NUMBER_SUCCESS = 0;
  // This also evaluates the stars, so thresholds still at 0 would award all three at a score of 0.
  UpdateScore(0, true);
}

void HandleTop::UpdateScore(std::int32_t value, bool useNumberSuccess) {
  // A value of 10 with a combo of 3 adds 16; a negative combo adds nothing extra.
  score += value + (useNumberSuccess ? 2 * std::max<std::int32_t>(0, GameDefine::NUMBER_SUCCESS) : 0);
  SetText(txtScore, std::to_string(score));
  EvaluateStars();
}

// Tests the highest threshold first and catches up on the stars below it, which assumes gold >=
// silver >= bronze. A jump from no stars to gold awards them at 0, 0.25 and 0.5 s; with bronze
// already held, silver goes at once and gold at 0.25 s. The flags are set here and not when a
// delayed effect starts, so another score in between can't award the same star again.
void HandleTop::EvaluateStars() {
  // Each star is awarded once; stars passed together land a quarter second apart, lowest first.
  auto award = [this](eng::Ref<eng::RectTransform> mark, float delay) {
    if (delay <= 0.0f) {
      EffectStarCollect(mark.Get());
      return;
    }
    // The HUD may be gone when the delay ends, so it is looked up again then.
    eng::Ref<HandleTop> self(this);
    eng::DelayedCalls::After(delay, [self, mark] {
      if (HandleTop* hud = self.Get()) hud->EffectStarCollect(mark.Get());
    });
  };
  if (score >= GameDefine::GOLD_SCORE) {
    float delay = 0.0f;
    if (!bronze) {
      bronze = true;
      award(star_1, 0.0f);
      delay = STAR_STEP_SECONDS;
    }
    if (!silver) {
      silver = true;
      award(star_2, delay);
      delay += STAR_STEP_SECONDS;
    }
    if (!gold) {
      countStar = 3;
      gold = true;
      award(star_3, delay);
    }
  } else if (score >= GameDefine::SILVER_SCORE) {
    float delay = 0.0f;
    if (!bronze) {
      bronze = true;
      award(star_1, 0.0f);
      delay = STAR_STEP_SECONDS;
    }
    if (!silver) {
      countStar = 2;
      silver = true;
      award(star_2, delay);
    }
  } else if (score >= GameDefine::BRONZE_SCORE && !bronze) {
    bronze = true;
    award(star_1, 0.0f);
    countStar = 1;
  }
}

// Runs ahead of the visible counter: with a total of 3, three items launched and one landed, the
// state is already GameWin while the text reads 1/3.
void HandleTop::CountTarget(std::int32_t value) {
  currentTarget += value;
  if (currentTarget >= totalTarget) GameState::state = GameState::State::GameWin;
}

void HandleTop::ShowCounter() {
  // Only the text is capped: a fifth landing of four still shows 4/4, while count itself goes on
  // to 5.
  SetText(txtCountTarget, std::to_string(std::min(count, totalTarget)) + "/" + std::to_string(totalTarget));
}

void HandleTop::Win() {
  if (win) return;
  // Set before any of the work below, so a repeated call can't store or announce the win again.
  win = true;
  if (GameManager::modeGame == GameManager::ModGame::Defeat_Grumbo) BossPlaySad();
  const std::int32_t moves = std::max<std::int32_t>(0, GameDefine::NUMBER_SHOTS);
  // The win's stars, star chest, best level and next level are one change of progress: a kill while it is
  // written leaves all of it or none, so a replay never pays the chest's stars twice.
  eng::Prefs::Transaction tx;
  // The level is read before UI::GameWin runs, so the stars go to the level just played.
  StoreStars(Settings::GetLevel(), WinStars(moves, score, countStar));
  if (UI::main) UI::main->GameWin();
}

void HandleTop::UpdateTarget(std::int32_t value) {
  count += value;
  ShowCounter();
  if (!win && count >= totalTarget) Win();
  // Landings close together share one collect effect instead of stacking several on the icon.
  if (!isCollecting) {
    isCollecting = true;
    CollectEffectAtIcon();
  }
  eng::Ref<HandleTop> self(this);
  eng::DelayedCalls::After(COLLECT_SECONDS, [self] {
    if (HandleTop* hud = self.Get()) hud->isCollecting = false;
  });
  if (value == 1) MainAudio::Play(TypeAudio::objective_counter);
}

std::int32_t HandleTop::ObjectiveItemScore() {
  // A level without objective items gives them no score rather than dividing by zero.
  if (GameManager::countTarget <= 0) return 0;
  // Whole division, so the items together never exceed the silver score: 1000 over 3 items gives
  // 333 each, 999 in all.
  return GameDefine::SILVER_SCORE / GameManager::countTarget;
}

std::int32_t HandleTop::WinStars(std::int32_t moves, std::int32_t score, std::int32_t countStar) {
  // Ten moves left give three stars at any score. Nine are worth 450, so with gold at 2000 a score
  // of 1600 counts as 2050 and also gives three. The moves can lift a win only to three stars;
  // they never turn one star into two.
  if (moves > ALL_STARS_MOVES || score + WIN_MOVE_SCORE * moves >= GameDefine::GOLD_SCORE) return 3;
  return countStar;
}

void HandleTop::StoreStars(std::int32_t level, std::int32_t stars) {
  const std::string key = "NumberStar" + std::to_string(level);
  const std::int32_t stored = Settings::StoredStars(level);
  if (stored >= stars) return;
  const std::int32_t chest = Settings::GetStarChest();
  // Only the gain is added: improving from 1 star to 3 adds 2. The limit is tested before adding,
  // so a chest of 19 can reach 21; a full chest stays as it is, but the level's better result is
  // still stored below.
  if (chest < STAR_CHEST_LIMIT) Settings::SetStarChest(chest + stars - stored);
  eng::Prefs::SetInt(key, stars);
}

void HandleTop::HandleProgressStar(std::int32_t value) {
  // A fraction of the gold score, 0.75 for 1500 of 2000; it isn't capped, so a score above gold
  // gives more than 1.
  progressTarget = GameDefine::GOLD_SCORE > 0 ? static_cast<float>(value) / GameDefine::GOLD_SCORE : 0.0f;
}

void HandleTop::RunProgressstar() {
  constexpr float STEP = 0.002f;
  // Moves a fixed step per call, not per second: from empty to full takes about 500 calls. The min
  // and max stop the last step at the target instead of swinging around it.
  if (progressFill < progressTarget) progressFill = std::min(progressTarget, progressFill + STEP);
  else if (progressFill > progressTarget) progressFill = std::max(progressTarget, progressFill - STEP);
}

eng::Vec2 HandleTop::SetPosStar(std::int32_t goldScore, std::int32_t silverScore, std::int32_t bronzeScore) {
  constexpr float BAR_LENGTH = 232.0f;
  if (goldScore <= 0) return {0.0f, 0.0f};
  // x belongs to bronze and y to silver, the reverse of the parameter order: gold 2000, silver
  // 1000 and bronze 500 give 58 and 116.
  return {static_cast<float>(bronzeScore) / goldScore * BAR_LENGTH,
          static_cast<float>(silverScore) / goldScore * BAR_LENGTH};
}

void HandleTop::DeclareWiring(eng::Wiring& w) const {
  w.Ref("target", target);
  w.Ref("numberShot", numberShot);
  w.Ref("iconTarget", iconTarget);
  w.Ref("tfIconTarget", tfIconTarget);
  w.Ref("txtCountTarget", txtCountTarget);
  w.Ref("txtScore", txtScore);
  w.Ref("star_1", star_1);
  w.Ref("star_2", star_2);
  w.Ref("star_3", star_3);
}

}  // namespace game
