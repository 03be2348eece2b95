#pragma once
// The hub of the gameplay scene: references to the scene's main components, reached by any code of the level
// through `main`. When the scene starts it asks for 60 frames per second, sets the play state to Waiting,
// puts up the level's background (by level band and by the local hour) and reports the level start to
// analytics. It also loads the pictures and character templates chosen by game mode.
//
// Registers in Awake and runs first in Start (ExecutionOrder below every other component of the scene), so
// the item-data registry and the pools find it when they start. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class SpriteRenderer;
struct Sprite;
}  // namespace eng

namespace game {

class Map;
class Gun;
class EffectCtr;
class SpriteManager;
class Bunllet;

class MainObjControl : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr int TARGET_FPS = 60;
  static constexpr int EXECUTION_ORDER = -10000;
  static constexpr std::int32_t BACKGROUND_COUNT = 8;
  static constexpr std::int32_t LEVELS_PER_BACKGROUND = 15;

  // The hub of the current gameplay scene; null outside one. Replaced when the scene is loaded again.
  static inline MainObjControl* main = nullptr;

  eng::Ref<Map> map;
  eng::Ref<Gun> gun;
  eng::Ref<EffectCtr> effect;
  eng::Ref<SpriteManager> spriteManager;
  eng::Ref<Bunllet> bunllet;
  // Shows the level background.
  eng::Ref<eng::SpriteRenderer> imgBg;

  // Background number of a level: ((level - 1) / 15) mod 8, within 0..7.
  static std::int32_t BackgroundNumber(std::int32_t level);
  // True for the night picture: before 07:00 or from 18:00 on (hour 0-23).
  static bool IsNight(int hour);
  // "Background/N" by day, "Background/N_1" by night.
  static std::string BackgroundPath(std::int32_t level, int hour);

  // The picture stored as image bytes at `path`; null when there is no such resource or it does not decode.
  static const eng::Sprite* LoadSprite(std::string_view path);
  // LoadSprite of "BulletTitle/" and the mode number.
  static const eng::Sprite* SetSpriteBulletTitle(std::int32_t modeGame);
  // A new instance of the template "Characters/" and the number; null (logged) without such a template.
  static eng::GameObject* InstantCharacter(std::int32_t modeGame);

  // Shows the background of `level` at `hour` on imgBg; a missing picture leaves imgBg without a sprite.
  void PutBackground(std::int32_t level, int hour);

  int ExecutionOrder() const override { return EXECUTION_ORDER; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
