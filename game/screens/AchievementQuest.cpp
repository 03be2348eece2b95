/*
 * Shows one achievement and hands out its reward. SetPropertyAchievement must come first, since
 * SetProgressBar compares against the stored target. Reaching that target reveals the reward
 * button and sets counted_, without which GetReward refuses. NUMBER_ACHIE goes up when the view
 * completes and down when the reward is taken.
 */
#include "game/screens/AchievementQuest.h"

#include <algorithm>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/scene/Graphics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameManager.h"
#include "game/screens/LeftButton.h"
#include "game/services/QBLib.h"

namespace game {
namespace {

void SetActive(const eng::Ref<eng::GameObject>& obj, bool on) {
  if (eng::GameObject* o = obj.Get()) o->SetActive(on);
}

}  // namespace

void AchievementQuest::SetPropertyAchievement(const Achievement& a) {
  achie = a;
  if (eng::Text* t = txtName.Get()) t->text = a.NAME;
  if (eng::Text* t = txtTitle.Get()) t->text = a.TITLE;
  if (eng::Text* t = txtValueReward.Get()) t->text = "x" + std::to_string(a.valueReward);
}

void AchievementQuest::SetProgressBar(std::int32_t value) {
  const std::int32_t target = achie.progress;
  if (eng::Text* t = txtProgress.Get()) t->text = std::to_string(value) + "/" + std::to_string(target);
  // 3 of 10 fills 0.3, and 12 of 10 is held at 1 although the text reads "12/10". A target of 0
  // counts as full, which avoids dividing by zero.
  if (eng::Image* fill = imgProgress.Get()) fill->fillAmount = target > 0 ? std::clamp(value / static_cast<float>(target), 0.0f, 1.0f) : 1.0f;
  if (value < target) return;
  SetActive(objGetReward, true);
  SetActive(objProgress, false);
  // Progress may be set repeatedly after completion, but the view is counted once.
  if (!counted_) {
    counted_ = true;
    ++GameManager::NUMBER_ACHIE;
  }
}

void AchievementQuest::SetIconAchie(std::int32_t typeIcon) {
  eng::Image* img = imgIcon.Get();
  // An index outside iconSprites keeps the current icon.
  if (!img || typeIcon < 0 || typeIcon >= static_cast<std::int32_t>(iconSprites.size())) return;
  if (const eng::Sprite* s = eng::Graphics::GetSprite(iconSprites[static_cast<std::size_t>(typeIcon)])) img->sprite = *s;
}

void AchievementQuest::GetReward() {
  LeftButton* menu = LeftButton::leftButton;
  if (!menu || !menu->isGetReward || taken_ || !counted_) return;
  // Set before the delay, so a second press within the 0.25 s grants nothing more.
  taken_ = true;
  MainAudio::Play(TypeAudio::Button);
  eng::Prefs::SetInt("Get_" + achie.NAME, 1);
  GameManager::NUMBER_ACHIE = std::max(0, GameManager::NUMBER_ACHIE - 1);
  eng::Ref<AchievementQuest> self(this);
  eng::DelayedCalls::After(GRANT_AFTER, [self] {
    AchievementQuest* view = self.Get();
    if (!view) return;
    {
      eng::Prefs::Transaction tx;  // the reward and its granted mark together
      if (LeftButton* m = LeftButton::leftButton) m->Reward(static_cast<TypeReward>(view->achie.typeReward), view->achie.valueReward);
      eng::Prefs::SetInt(view->achie.TITLE, 1);
    }
    eng::Tween::MoveX(&view->gameObject(), SLIDE_TO_X, SLIDE_SECONDS);
    eng::Ref<eng::GameObject> obj(&view->gameObject());
    // Removal comes 0.5 s after the grant, leaving the 0.25 s slide time to finish.
    eng::DelayedCalls::After(REMOVE_AFTER, [obj] {
      if (eng::GameObject* o = obj.Get()) eng::GameObject::Destroy(o);
    });
  });
}

void AchievementQuest::LoginFaceBook() {
  // Captures nothing from the view, so the login still starts if the view is removed first.
  eng::DelayedCalls::After(LOGIN_AFTER, [] {
    if (QBLib::qbLib) {
      if (FacebookHandler* fb = QBLib::qbLib->facebookHandler.Get()) fb->LoginFaceBook();
    }
  });
}

}  // namespace game
