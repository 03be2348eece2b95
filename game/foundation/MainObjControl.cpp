/*
 * Chooses a level's background from the level number and the local hour, and sets up the gameplay
 * scene when it starts. The static helpers turn numbers into resource or template names and give
 * null when nothing is stored under them, so callers have to check the result. Start takes the
 * level from Settings, sends it through BackgroundPath and LoadSprite to the wired renderer, and
 * then passes the same level to the event tracking.
 */
#include "game/foundation/MainObjControl.h"

#include "engine/core/Wiring.h"

#include <algorithm>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/grid/GameState.h"
#include "game/screens/Settings.h"
#include "game/services/EventTracking.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "MainObjControl";
constexpr int DAY_FIRST_HOUR = 7;
// Compared by whole hour, so 17:59 still counts as day.
constexpr int DAY_LAST_HOUR = 17;

}  // namespace

std::int32_t MainObjControl::BackgroundNumber(std::int32_t level) {
  // Integer division makes the bands: levels 1 to 15 give 0 and 16 to 30 give 1. Level 121 starts
  // over, as 120 / 15 = 8 and 8 % 8 = 0.
  const std::int32_t n = ((level - 1) / LEVELS_PER_BACKGROUND) % BACKGROUND_COUNT;
  // Matters for levels below 1, where the remainder can be negative: level -15 gives -16 / 15 =
  // -1, which becomes 0.
  return std::clamp<std::int32_t>(n, 0, BACKGROUND_COUNT - 1);
}

bool MainObjControl::IsNight(int hour) { return hour < DAY_FIRST_HOUR || hour > DAY_LAST_HOUR; }

std::string MainObjControl::BackgroundPath(std::int32_t level, int hour) {
  return "Background/" + std::to_string(BackgroundNumber(level)) + (IsNight(hour) ? "_1" : "");
}

const eng::Sprite* MainObjControl::LoadSprite(std::string_view path) {
  // Checked first so that a missing picture is a quiet "none", as callers expect, not a logged failure.
  if (!eng::Resources::Exists(path)) return nullptr;
  return eng::Graphics::GetSprite(path);
}

const eng::Sprite* MainObjControl::SetSpriteBulletTitle(std::int32_t modeGame) {
  return LoadSprite("BulletTitle/" + std::to_string(modeGame));
}

eng::GameObject* MainObjControl::InstantCharacter(std::int32_t modeGame) {
  const std::string name = "Characters/" + std::to_string(modeGame);
  if (!eng::Templates::Has(name)) {
    eng::Log::Error(MODULE, "no character template " + name);
    return nullptr;
  }
  return eng::Templates::Instantiate(name);
}

void MainObjControl::PutBackground(std::int32_t level, int hour) {
  eng::SpriteRenderer* bg = imgBg.Get();
  if (!bg) return;
  bg->SetSprite(LoadSprite(BackgroundPath(level, hour)));
}

void MainObjControl::Awake() { main = this; }

void MainObjControl::Start() {
  main = this;
  eng::Time::SetTargetFrameRate(TARGET_FPS);
  GameState::state = GameState::State::Waiting;
  const std::int32_t level = Settings::GetLevel();
  PutBackground(level, eng::DateTime::Hour(eng::DateTime::NowTicks()));
  EventTracking::SetCurrentLevel(level);
  EventTracking::LogEventGameStart(level);
  EventTracking::LogLevelFirebase(level);
  EventTracking::LogLevelAppFlyer(level);
}

void MainObjControl::OnDestroy() {
  // Another hub may have registered itself before this one is destroyed, and its pointer must
  // stay.
  if (main == this) main = nullptr;
}

void MainObjControl::DeclareWiring(eng::Wiring& w) const {
  w.Ref("map", map);
  w.Ref("gun", gun);
  w.Ref("effect", effect);
  w.Ref("spriteManager", spriteManager);
  w.Ref("bunllet", bunllet);
  w.Ref("imgBg", imgBg);
}

}  // namespace game
