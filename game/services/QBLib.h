#pragma once
// The persistent services holder. Here: the daily quests the board counts into.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/DailyQuests.h"

namespace game {

class QBLib : public eng::Component {
 public:
  // The holder, or null before it exists.
  static inline QBLib* qbLib = nullptr;
  eng::Ref<DailyQuests> dailyQuest;

 protected:
  void Awake() override { qbLib = this; }
  void OnDestroy() override {
    if (qbLib == this) qbLib = nullptr;
  }
};

}  // namespace game
