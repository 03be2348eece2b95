/*
 * Runs the settings panel of the map's side menu and turns reward and achievement types into
 * stored counts and progress values. Opening and closing also update the current MapHandle, if
 * there is one, so that its popup state and dimming follow the panel. Closing and rewards finish
 * in delayed calls, which hold an eng::Ref and look the menu up again, since it may be destroyed
 * before they run.
 */
#include "game/screens/LeftButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Wiring.h"
#include "engine/platform/Device.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameManager.h"
#include "game/screens/MapHandle.h"
#include "game/screens/Settings.h"

namespace game {

void LeftButton::Awake() {
  GameManager::NUMBER_ACHIE = 0;
  GameManager::NUMBER_QUEST = 0;
  leftButton = this;
  if (!animPopup) animPopup = gameObject().GetComponent<eng::Animator>();
}

void LeftButton::OnDestroy() {
  // Another instance's Awake may have taken the pointer since, so it is cleared only by its
  // current holder.
  if (leftButton == this) leftButton = nullptr;
}

void LeftButton::DeclareWiring(eng::Wiring& w) const {
  w.Ref("panelPopup", panelPopup);
  w.Ref("animPopup", animPopup);
}

void LeftButton::ButtonSetting() {
  if (GameManager::NEXT_LEVEL) return;
  MainAudio::Play(TypeAudio::ui_popup_open);
  if (MapHandle* map = MapHandle::mapHandle) {
    map->showPopup = MapHandle::PopupShow::popupSetting;
    // The map dims behind the settings as behind its other popups.
    map->panel.Call([](eng::GameObject& o) { o.SetActive(true); });
  }
  MainAudio::Play(TypeAudio::Button);
  panelPopup.Call([](eng::GameObject& o) { o.SetActive(true); });
  animPopup.Call([](eng::Animator& a) { a.SetTrigger("showsetting"); });
}

void LeftButton::HideSetting() {
  if (clicked) return;
  // Stays set until the delayed call ends, so a second press cannot queue another close;
  // ButtonMainMenu is blocked meanwhile too.
  clicked = true;
  MainAudio::Play(TypeAudio::Button);
  MainAudio::Play(TypeAudio::popup_close);
  animPopup.Call([](eng::Animator& a) { a.SetTrigger("hidesetting"); });
  eng::Ref<LeftButton> self(this);
  // The panel stays active for HIDE_SECONDS after the trigger; deactivating it at once would cut
  // the hide animation off.
  eng::DelayedCalls::After(HIDE_SECONDS, [self] {
    LeftButton* menu = self.Get();
    if (!menu) return;
    if (MapHandle* map = MapHandle::mapHandle) {
      // The policy popup, opened from the settings meanwhile, keeps the dimming.
      if (map->showPopup == MapHandle::PopupShow::popupSetting) map->panel.Call([](eng::GameObject& o) { o.SetActive(false); });
      map->showPopup = MapHandle::PopupShow::none;
    }
    menu->panelPopup.Call([](eng::GameObject& o) { o.SetActive(false); });
    menu->clicked = false;
  });
}

void LeftButton::ButtonMainMenu() {
  if (clicked) return;
  clicked = true;
  MainAudio::Play(TypeAudio::Button);
  eng::Device::Quit();
}

void LeftButton::Reward(TypeReward type, std::int32_t value) {
  const char* key = nullptr;
  switch (type) {
    case TypeReward::coin: key = "Coins"; break;
    case TypeReward::Rainbow: key = "Rainbow"; break;
    case TypeReward::Fireball: key = "Fireball"; break;
    case TypeReward::Crusher: key = "Crusher"; break;
    case TypeReward::Hawk_Eye: key = "Hawk_Eye"; break;
    default: break;
  }
  // `none` and `Gift` leave the key null, so nothing is stored for them, yet the pause below still
  // runs.
  if (key) Settings::AddCount(key, value);
  isGetReward = false;
  eng::Ref<LeftButton> self(this);
  eng::DelayedCalls::After(REWARD_PAUSE, [self] {
    if (LeftButton* menu = self.Get()) menu->isGetReward = true;
  });
}

std::int32_t LeftButton::GetValueProgressBar(TypeAchievement type, std::int32_t level) {
  switch (type) {
    case TypeAchievement::reach_level: return Settings::GetBestLevel() + 1;
    case TypeAchievement::complete_3_star: return Settings::StoredStars(level);
    case TypeAchievement::total_star: {
      std::int32_t sum = 0;
      // Both ends are included: level 14 sums the stars of levels 1 to 15, and level 29 those of
      // 16 to 30.
      for (std::int32_t k = level - 13; k <= level + 1; ++k) sum += Settings::StoredStars(k);
      return sum;
    }
    default: return 0;
  }
}

}  // namespace game
