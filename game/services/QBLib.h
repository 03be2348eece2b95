#pragma once
// The persistent services holder, created once at boot and kept across scene loads: the daily quests the
// board counts into and the social-login component (`qbLib` is null before it exists). A second holder
// destroys itself.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/DailyQuests.h"
#include "game/services/FacebookHandler.h"

namespace game {

class QBLib : public eng::Component {
 public:
  static inline QBLib* qbLib = nullptr;
  eng::Ref<DailyQuests> dailyQuest;
  eng::Ref<FacebookHandler> facebookHandler;

  // The holder, created (persistent, with its daily quests) when there is none yet.
  static QBLib* CreateIfMissing();

 protected:
  void Awake() override;
  void OnDestroy() override {
    if (qbLib == this) qbLib = nullptr;
  }
};

}  // namespace game
