#include "game/services/QBLib.h"

#include "engine/core/GameObject.h"

namespace game {

QBLib* QBLib::CreateIfMissing() {
  if (qbLib) return qbLib;
  auto* obj = eng::GameObject::Create("QBLib");
  eng::GameObject::DontDestroyOnLoad(obj);
  auto* holder = obj->AddComponent<QBLib>();
  holder->dailyQuest = obj->AddComponent<DailyQuests>();
  return holder;
}

void QBLib::Awake() {
  if (qbLib && qbLib != this) {
    eng::GameObject::Destroy(&gameObject());
    return;
  }
  qbLib = this;
}

}  // namespace game
