/*
 * Shows a quest record in the slot's widgets and pays its reward. The record has to be in place
 * before progress is shown, because the target comes from it, and SetPropertyQuest also works out
 * the value to be paid. Reaching the target makes the slot claimable and counts it in
 * GameManager::NUMBER_QUEST; a claim pays through LeftButton and takes it off that count. The
 * completion key in eng::Prefs outlives the view, and both the counting and the claim check it.
 */
#include "game/screens/Quest.h"

#include <algorithm>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameManager.h"
#include "game/screens/LeftButton.h"

namespace game {
namespace {

// An index outside the list, or a name without a sprite, leaves the current picture in place.
void ShowSprite(const eng::Ref<eng::Image>& image, const std::vector<std::string>& sprites, std::int32_t index) {
  eng::Image* img = image.Get();
  if (!img || index < 0 || index >= static_cast<std::int32_t>(sprites.size())) return;
  if (const eng::Sprite* s = eng::Graphics::GetSprite(sprites[static_cast<std::size_t>(index)])) img->sprite = *s;
}

void SetActive(const eng::Ref<eng::GameObject>& obj, bool on) {
  if (eng::GameObject* o = obj.Get()) o->SetActive(on);
}

}  // namespace

std::string Quest::CompletedKey() const {
  switch (type) {
    case TypeQuest::Quest_1: return "Quest_1_Completed";
    case TypeQuest::Quest_2: return "Quest_2_Completed";
    default: return "DailyQuest_Completed";
  }
}

void Quest::SetPropertyQuest(const QuestInfo& info) {
  questInfo = info;
  if (eng::Text* t = txtTile.Get()) t->text = info.TITLE;
  const bool doubled = type == TypeQuest::Quest_1 || type == TypeQuest::Quest_2;
  // Worked out from the record each time: a value of 50 pays 100 on Quest_1, and still 100 after a
  // second call.
  rewardValue_ = doubled ? info.valueReward * 2 : info.valueReward;
  if (eng::Text* t = txtValueReward.Get()) {
    t->gameObject().SetActive(info.typeReward != GIFT_REWARD);
    if (info.typeReward != GIFT_REWARD) t->text = "x" + std::to_string(rewardValue_);
  }
}

void Quest::SetProgressBar(std::int32_t value) {
  const std::int32_t target = type == TypeQuest::DailyQuest ? questInfo.progressDaily : questInfo.progressQuest;
  if (eng::Text* t = txtProgress.Get()) t->text = std::to_string(std::min(value, target)) + "/" + std::to_string(target);
  // With a target of 5, a value of 3 shows "3/5" and fills 0.6, while 7 shows "5/5" and fills 1. A
  // target of 0 skips the division and shows a full bar.
  if (eng::Image* fill = imgProgress.Get()) fill->fillAmount = target > 0 ? std::clamp(value / static_cast<float>(target), 0.0f, 1.0f) : 1.0f;
  if (value < target) return;
  claimable_ = true;
  SetActive(btnGetReward, true);
  // One claimable quest per view, however often its progress is shown again.
  if (!counted_ && eng::Prefs::GetString(CompletedKey()) != "Completed") {
    counted_ = true;
    ++GameManager::NUMBER_QUEST;
  }
}

void Quest::SetIconQuest(std::int32_t typeIcon) { ShowSprite(imgIconQuest, iconQuestSprites, typeIcon); }
void Quest::SetIconReward(std::int32_t typeReward) { ShowSprite(imgReward, iconRewardSprites, typeReward); }

void Quest::GetReward() {
  LeftButton* menu = LeftButton::leftButton;
  if (!menu || !menu->isGetReward) return;
  if (taken_ || !claimable_ || eng::Prefs::GetString(CompletedKey()) == "Completed") return;
  // Set before anything is paid, so another press on this view stops at the check above.
  taken_ = true;
  MainAudio::Play(TypeAudio::Button);
  // The reward and the slot's completion land together, so a reward is never taken twice or lost.
  eng::Prefs::Transaction tx;
  eng::Prefs::SetInt("Get_" + questInfo.TITLE, 1);
  menu->Reward(static_cast<TypeReward>(questInfo.typeReward), rewardValue_);
  eng::Prefs::SetString(CompletedKey(), "Completed");
  // Only a view that added itself to the shared count takes itself off.
  if (counted_) GameManager::NUMBER_QUEST = std::max(0, GameManager::NUMBER_QUEST - 1);
  counted_ = false;
  // The view may be destroyed during the delay, so the call holds a Ref and checks it instead of
  // using `this`.
  eng::Ref<Quest> self(this);
  eng::DelayedCalls::After(COMPLETE_LOOK_AFTER, [self] {
    Quest* view = self.Get();
    if (!view) return;
    SetActive(view->objCompleteReward, true);
    SetActive(view->btnGetReward, false);
    SetActive(view->objProgressbar, false);
  });
}

}  // namespace game
