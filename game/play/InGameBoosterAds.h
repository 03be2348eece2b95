#pragma once
// The free booster bar beside the launcher, as far as the shots reach it: every landed shot fills one step,
// from level 16 on, up to GameDefine::REFILL_BOOSTER_NUM. Producing, holding and redeeming the booster (the
// sidekick, the ad) are not here yet; until they are, a full bar stays full and boosterReady stays false.
//
// A per-scene singleton: `Instance` is the first one created and is cleared when it goes. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class SubCharCtr;

class InGameBoosterAds : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  // The first level that has the bar.
  static constexpr int FIRST_LEVEL = 16;

  static inline InGameBoosterAds* Instance = nullptr;

  // The fill, 0 to GameDefine::REFILL_BOOSTER_NUM steps.
  float currentRefillNum = 0.0f;
  bool boosterReady = false;
  // A fill happened while a tutorial ran: the booster is free for the rest of the level.
  bool inTutorialLevel = false;
  // The side character beside the launcher, who hands out the free booster and cheers big shots.
  eng::Ref<SubCharCtr> subCharCtr;

  // Adds `numRefill` steps (capped at full); nothing below level 16.
  void RefillBoosterBar(int numRefill);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
