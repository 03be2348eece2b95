#pragma once
// The free booster bar beside the launcher, from level 16 on. Every landed shot fills one step, up to
// GameDefine::REFILL_BOOSTER_NUM; a full bar has the sidekick (SubCharCtr) produce a random booster bubble and
// hold it. Tapping the sidekick redeems it: after an ad (rewarded when the remote switch allows and one is
// loaded, else an interstitial), or free during a tutorial; the sidekick throws it into the launcher and the
// bar starts again from empty.
//
// The fill shows as a world-space mask (`refillBoostMask`, an eng::SpriteMask) sliding along x from `emptyPos`
// to `fullPos` over the bar's fill sprite. A redemption is refused while a special bullet is loaded or the
// sidekick's throw is under way, so the player never loses a booster to another one landing on top of it.
//
// A per-scene singleton: `Instance` is the first one created and is cleared when it goes. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Vec.h"
#include "game/play/Bunllet.h"

namespace eng {
class GameObject;
}

namespace game {

class SubCharCtr;

class InGameBoosterAds : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  // The first level that has the bar.
  static constexpr int FIRST_LEVEL = 16;
  static constexpr float FILL_SECONDS = 0.25f;
  static constexpr const char* AD_PLACEMENT = "get_booster";
  static constexpr const char* REWARDED_SWITCH = "rewarded_ad_booster_click";

  static inline InGameBoosterAds* Instance = nullptr;

  // ---- Scene references and designer values ----
  // The side character beside the launcher, who hands out the free booster and cheers big shots.
  eng::Ref<SubCharCtr> subCharCtr;
  eng::Ref<eng::GameObject> boosterMana;
  eng::Ref<eng::GameObject> refillBoostMask;
  float emptyPos = -1.6f;
  float fullPos = -0.12f;

  // ---- State ----
  float stepPos = 0.0f;
  // The fill, 0 to GameDefine::REFILL_BOOSTER_NUM steps.
  float currentRefillNum = 0.0f;
  eng::Vec3 vRefillBoostMask;
  Bunllet::Type currentBoosterType = Bunllet::Type::None;
  // The sidekick has (or is producing) a booster.
  bool boosterReady = false;
  // A fill happened while a tutorial ran: the booster is free for the rest of the level.
  bool inTutorialLevel = false;

  Bunllet::Type CurrentBoosterType() const { return currentBoosterType; }
  bool BoosterReady() const { return boosterReady; }

  // Adds `numRefill` steps (capped at full); nothing below level 16.
  void RefillBoosterBar(int numRefill);
  // The player tapped the sidekick.
  void UseAdsBooster();
  // The redemption: the sidekick throws the booster into the launcher and the bar empties.
  void CBUseAdsBooster();
  // After a level file is read: the bar shows only while a tutorial runs or an interstitial is loaded. A bar
  // hidden here stays hidden for the level.
  void UpdateUI();
  Bunllet::Type GetRandomBunlletBooster() const;
  // The pooled graphic the sidekick holds and throws for a booster kind (one of the three it hands out).
  static PoolItem GraphicOf(Bunllet::Type type);
  // The booster would be given now (the sidekick holds it, nothing else is loaded or flying in).
  bool CanRedeem() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetBoosterEquipment();
  // The booster's draw has a source of its own, forked from the game's at each play with the level: whether
  // and when the bar fills never shifts the game's draws (the queue's colours) that follow, while the run's
  // seed (--seed, else the clock) and the plays before this one in the run decide the boosters, so each play
  // draws anew and a run with one seed repeats.
  mutable eng::Random boosterRandom_;
};

}  // namespace game
