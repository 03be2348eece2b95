#pragma once
// The opponent of the boss mode (Defeat_Grumbo): player and boss take turns. After a number of successful
// player shots (the behaviour record's turn values) the boss takes its turn behind a fade: it darkens the
// field, fires up to five projectiles of one drawn kind at plain bubbles near the bottom of the grid, and each
// projectile turns its target into that kind (or a cloudy, honey or dust version of the target's colour). A
// turn meter shows the player's progress toward the next boss turn.
//
// The grid creates it from the "Objectives/Boss" template in that mode and hands it the record
// "boss_behaviours/grumbo"; the bullet calls CheckBossTurn after every landing. While the boss shoots
// (GameState::playerBossSate = bossShoot) the launcher takes no input. Seconds of scaled game time. Main thread.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "game/items/TypeItem.h"
#include "game/play/Bunllet.h"
#include "game/play/GameBossBehaviour.h"

namespace eng {
class Animator;
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace game {

class Item;

class ObjectiveBossCtr : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr const char* TEMPLATE = "Objectives/Boss";
  static constexpr const char* BEHAVIOUR = "grumbo";
  static constexpr std::size_t MAX_PROJECTILES = 5;
  static constexpr float FIRE_FADE_AFTER = 1.2f;
  static constexpr float TURN_WAIT = 4.4f;
  static constexpr float SHOT_GAP = 0.5f;
  static constexpr float TURN_END_WAIT = 0.8f;
  static constexpr float END_FADE_AFTER = 0.5f;
  static constexpr float CLOUD_SECONDS = 2.1f;

  std::optional<GameBossBehaviour> boss;
  // Boss turns set up so far, and the values of the current one.
  std::int32_t playerShots = 0;
  std::int32_t player_shots_before_turn = 0;
  std::int32_t number_shots_fired = 0;
  // Where projectiles start (world), their speed (units per second) and their scale at launch.
  eng::Vec2 startShot{5.5f, 14.0f};
  float speed = 9.0f;
  eng::Vec3 startFlyScale{0.3f, 0.3f, 1.0f};
  eng::Ref<eng::GameObject> dask;
  eng::Ref<eng::SpriteRenderer> bossRender;
  eng::Ref<eng::Animator> anim;
  // The turn meter: `processImg` is scaled along x by the fill (0..1).
  eng::Ref<eng::GameObject> counter;
  eng::Ref<eng::GameObject> processImg;
  std::vector<float> listTarget{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
  float duration = 0.3f;
  std::int32_t currentShot = 0;
  bool running = false;
  float processFill = 0.0f;

  void SettingBoss(GameBossBehaviour behaviour);
  void CheckBossTurn(std::int32_t shootSucsses, Bunllet::Type oldType);
  void EnableBoss();
  void DisableBoss();
  void SetActive(bool active);
  void PlayFire();
  void PlaySee();
  void PlayCare();
  void PlayHope();
  void PlayHappy();
  void PlaySad();
  void PlayHappyLost();
  void PlayHappyWin();
  void PlayHappyStart();

  // What a projectile of kind `projectile` turns a cell of kind `target` into (the target's colour tables).
  static TypeItem ReplacementKind(TypeItem projectile, TypeItem target);

 private:
  void SettupNextTurn();
  void UpdateProcess(std::int32_t shots);
  void Trigger(const char* name);
  void HideMeter();
  void SetFill(float v);
  eng::Routine FillRoutine(float to);
  eng::Routine BossTurn();
  eng::Routine Fly(eng::Ref<Item> projectile, eng::Ref<Item> target, TypeItem kind);
  void ReplateItem(Item& target, TypeItem kind);
  void Fade(float delay, void (ObjectiveBossCtr::*atDark)());
  eng::RoutineHandle fill_;
};

}  // namespace game
