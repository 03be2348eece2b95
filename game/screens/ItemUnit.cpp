/*
 * Plays a level button's press as a coroutine: Press raises `running` and starts Zoom, which
 * scales the button frame by frame, stores `index` through Settings, asks for the gameplay scene
 * and then lowers the flag.
 */
#include "game/screens/ItemUnit.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/grid/GameManager.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

eng::Vec3 Lerp(eng::Vec3 a, eng::Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

void ItemUnit::Start() {
  running = false;
  transform().SetLocalScale({1, 1, 1});
  numberText.Call([this](eng::Text& t) { t.text = std::to_string(index); });
}

void ItemUnit::Press() {
  if (running) return;
  running = true;
  StartRoutine(Zoom());
}

eng::Routine ItemUnit::Zoom() {
  const eng::Vec3 one{1, 1, 1};
  // Two legs in order; with the default fields, 1 to 1.2 over 0.1 s, then back over 0.2 s.
  for (const auto& [from, to, seconds] : {std::tuple{one, scaleZoom, timeZoomOut}, std::tuple{scaleZoom, one, timeZoomIn}}) {
    for (float t = 0; t < seconds;) {
      co_await eng::NextFrame();
      t += eng::Time::UnscaledDeltaTime();
      // The clamp stops a long frame from overshooting: t = 0.15 of 0.1 s gives 1, not 1.5.
      transform().SetLocalScale(Lerp(from, to, seconds > 0 ? std::min(t / seconds, 1.0f) : 1.0f));
    }
  }
  Settings::SetLevel(index);
  // The grid's buttons open the game's own gameplay scene (no scene of the game is called "MainScene").
  eng::SceneManager::LoadScene(GameManager::SCENE_MAINSCENE);
  running = false;
}

}  // namespace game
