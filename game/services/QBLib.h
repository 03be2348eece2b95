#pragma once
// The persistent services holder: the daily quests the board counts into and the social-login component.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/DailyQuests.h"
#include "game/services/FacebookHandler.h"

namespace game {

class QBLib : public eng::Component {
 public:
  // The holder, or null before it exists.
  static inline QBLib* qbLib = nullptr;
  eng::Ref<DailyQuests> dailyQuest;
  eng::Ref<FacebookHandler> facebookHandler;

 protected:
  void Awake() override { qbLib = this; }
  void OnDestroy() override {
    if (qbLib == this) qbLib = nullptr;
  }
};

}  // namespace game
