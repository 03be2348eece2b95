/*
 * Links the stored booster counts with the bar's buttons and the bullet. Start lets SetupData
 * unlock entries, write the grants and fill `data`, then UpdateValue reads the store back into the
 * count fields and badges. A tap goes through TapAllowed, changes a count field, and ends in
 * Write, which stores and redraws it. loadedSerial_ and loadedKind_ remember the bar's own load,
 * which is how a cancelling tap knows whether to refund.
 */
#include "game/play/Booster.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Wiring.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameState.h"
#include "game/play/Gun.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/PreloadBubble.h"
#include "game/play/SubCharCtr.h"
#include "game/screens/CanvasParts.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/services/DailyQuests.h"
#include "game/services/QBLib.h"

namespace game {
namespace {

constexpr Booster::BoosterType ORDER[] = {Booster::BoosterType::Rainbow, Booster::BoosterType::Hawk_Eye,
                                          Booster::BoosterType::Fireball, Booster::BoosterType::Crusher};

// Rainbow gives "FirstRainbow"; a value other than 0 under that key means the grant has been made.
std::string FirstKey(Booster::BoosterType type) {
  return std::string(Booster::FIRST_PREFIX) + std::string(Booster::KeyOf(type));
}

Gun* TheGun() { return MainObjControl::main != nullptr ? MainObjControl::main->gun.Get() : nullptr; }

}  // namespace

std::string_view Booster::KeyOf(BoosterType type) {
  switch (type) {
    case BoosterType::Rainbow: return "Rainbow";
    case BoosterType::Hawk_Eye: return "Hawk_Eye";
    case BoosterType::Fireball: return "Fireball";
    case BoosterType::Crusher: return "Crusher";
  }
  // Reached only by a value outside the enum. KeyOf, UnlockLevel and CountOf all fall back to
  // Rainbow, so key, level and count still belong together.
  return "Rainbow";
}

std::int32_t Booster::UnlockLevel(BoosterType type) {
  switch (type) {
    case BoosterType::Rainbow: return 3;
    case BoosterType::Hawk_Eye: return 7;
    case BoosterType::Fireball: return 14;
    case BoosterType::Crusher: return 17;
  }
  return 3;
}

std::int32_t& Booster::CountOf(BoosterType type) {
  switch (type) {
    case BoosterType::Rainbow: return colorCount;
    case BoosterType::Hawk_Eye: return directCount;
    case BoosterType::Fireball: return hukCount;
    case BoosterType::Crusher: return destroyCount;
  }
  return colorCount;
}

void Booster::Start() {
  booster = this;
  if (bunllet == nullptr && MainObjControl::main != nullptr) bunllet = MainObjControl::main->bunllet.Get();
  // Must come before UpdateValue: the count fields still hold the scene's grants here, and
  // UpdateValue overwrites those of opened entries with the stored counts.
  SetupData();
  UpdateValue();
  // The listener holds a checked reference and a copy of the type, so a click after the bar has
  // gone does nothing.
  eng::Ref<Booster> self(this);
  for (Boosterinfor& entry : infor) {
    eng::Button* button = entry.obj.Get();
    if (button == nullptr) continue;
    const BoosterType type = entry.type;
    button->onClick.AddListener([self, type] {
      Booster* b = self.Get();
      if (b == nullptr) return;
      const auto it = b->data.find(type);
      if (it == b->data.end() || !it->second->opened) return;
      switch (type) {
        case BoosterType::Rainbow: b->ColorBoosterClick(); break;
        case BoosterType::Hawk_Eye: b->DirectBoosterClick(); break;
        case BoosterType::Fireball: b->HukBoosterClick(); break;
        case BoosterType::Crusher: b->DestroyBoosterClick(); break;
      }
    });
  }
}

void Booster::OnDestroy() {
  // A newer bar may have taken the slot already, and it must not be cleared then.
  if (booster == this) booster = nullptr;
}

void Booster::SetupData() {
  const std::int32_t best = Settings::GetBestLevel();
  // Each unlock's mark and its grant land together: a kill between them would lose the grant for good.
  eng::Prefs::Transaction tx;
  for (Boosterinfor& entry : infor) {
    // With best level 2 the player is at level 3, which unlocks Rainbow; Hawk_Eye needs a best
    // level of 6.
    if (best + 1 < UnlockLevel(entry.type)) continue;
    entry.opened = true;
    if (eng::GameObject* o = entry.objOpend.Get()) o->SetActive(true);
    if (eng::GameObject* o = entry.objLock.Get()) o->SetActive(false);
    const std::string first = FirstKey(entry.type);
    // The unlocked look is set on every start, but the grant below is made only while the mark is
    // 0.
    if (eng::Prefs::GetInt(first, 0) != 0) continue;
    eng::Prefs::SetInt(first, 1);
    // Added to what is owned: boosters won before the unlock (a starter gift, a spin) are kept.
    Settings::AddCount(std::string(KeyOf(entry.type)), CountOf(entry.type));
  }
  data.clear();
  // These point into `infor`, so the vector must not grow or shrink afterwards. Two entries of one
  // type would leave the later one in the map.
  for (Boosterinfor& entry : infor) data[entry.type] = &entry;
}

void Booster::UpdateValue() {
  for (BoosterType type : ORDER) {
    const auto it = data.find(type);
    if (it == data.end() || !it->second->opened) continue;
    Boosterinfor& entry = *it->second;
    const std::int32_t stored = Settings::GetCount(std::string(KeyOf(type)));
    const bool none = stored <= 0;
    // A negative stored count is shown and used as 0.
    CountOf(type) = none ? 0 : stored;
    eng::Image* bg = entry.bgNumber.Get();
    auto* badge = bg != nullptr ? bg->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    if (eng::Text* t = entry.number.Get()) {
      t->gameObject().SetActive(!none);
      if (badge != nullptr) ShowNumber(*t, *badge, CountOf(type));
      else t->text = std::to_string(CountOf(type));
    }
    if (bg != nullptr) {
      if (const eng::Sprite* s = eng::Graphics::GetSprite(bgNumberBoost[none ? 1 : 0])) bg->sprite = *s;
      // The "get more" badge is round.
      if (none && badge != nullptr) badge->sizeDelta.x = NUMBER_BADGE_ROUND;
    }
  }
}

void Booster::ShowNumber(eng::Text& label, eng::RectTransform& badge, std::int32_t count) {
  label.text = std::to_string(count);
  // The text gets 88 - 2 * 9 = 70 units at most.
  canvas::FitOnOneLine(label, NUMBER_FONT, NUMBER_BADGE_WIDEST - 2 * NUMBER_BADGE_PAD);
  const float wide = label.PreferredSize().x + 2 * NUMBER_BADGE_PAD;
  // A text 30 wide gives a badge of 48; one 12 wide would give 30 and is raised to 42.
  badge.sizeDelta.x = std::clamp(wide, NUMBER_BADGE_ROUND, NUMBER_BADGE_WIDEST);
}

// True only when the bullet rests during play and neither the waiting bubble nor the sidekick is
// busy.
bool Booster::TapAllowed() const {
  if (GameState::state != GameState::State::Ingame || bunllet == nullptr || bunllet->state != Bunllet::State::Stop)
    return false;
  Gun* gun = bunllet->gun != nullptr ? bunllet->gun : TheGun();
  if (gun != nullptr && gun->preloadBubble != nullptr && gun->preloadBubble->state != PreloadBubble::State::Stop)
    return false;
  // The sidekick's throw ends by loading its booster: a tap now would be overwritten by it.
  if (gun != nullptr && gun->isSwitchingBooster) return false;
  return true;
}

void Booster::Write(BoosterType type) {
  // Stored first, because UpdateValue reloads the count field from the store and would otherwise
  // bring back the old number.
  Settings::SetCount(std::string(KeyOf(type)), CountOf(type));
  UpdateValue();
}

// One tap either cancels or loads. With 2 owned, loading leaves 1, and cancelling that same load
// makes it 2 again.
void Booster::LoadOrCancel(BoosterType type, Bunllet::Type kind) {
  if (!TapAllowed()) return;
  std::int32_t& count = CountOf(type);
  if (bunllet->type == kind) {
    // Only the player's own load comes back to the count.
    const bool mine = loadedKind_ == kind && loadedSerial_ == bunllet->loadSerial;
    if (!mine) return;
    if (MainObjControl::main != nullptr) {
      // SetSpriteData puts back the bubble the booster replaced and returns the booster's graphic
      // to its pool.
      if (SpriteManager* sprites = MainObjControl::main->spriteManager.Get())
        bunllet->SetSpriteData(sprites->GetData(lastBunllet));
    }
    // Cleared so that one load cannot be refunded twice.
    loadedSerial_ = 0;
    loadedKind_ = Bunllet::Type::None;
    ++count;
    Write(type);
    return;
  }
  if (count <= 0) {
    if (PopupController* pc = PopupController::instance) pc->ShowPopupBuyItem(static_cast<std::int32_t>(type));
    return;
  }
  if (bunllet->type != Bunllet::Type::Normal) return;
  // Noted before the load, since the cancelling branch needs it to rebuild the bubble.
  lastBunllet = bunllet->myData.type;
  bunllet->SetSpecialBunllet(kind, true, true);
  if (bunllet->type != kind) return;  // the kind has no bullet row: nothing was loaded, nothing is spent
  // Read after SetSpecialBunllet, which raises the serial; any later load raises it again and so
  // stops matching.
  loadedSerial_ = bunllet->loadSerial;
  loadedKind_ = kind;
  --count;
  Write(type);
}

void Booster::ColorBoosterClick() { LoadOrCancel(BoosterType::Rainbow, Bunllet::Type::Rainbow); }
void Booster::HukBoosterClick() { LoadOrCancel(BoosterType::Fireball, Bunllet::Type::Fireball); }
void Booster::DestroyBoosterClick() { LoadOrCancel(BoosterType::Crusher, Bunllet::Type::Crusher); }

void Booster::DirectBoosterClick() {
  // A preview that is already on is not charged a second time.
  if (!TapAllowed() || bunllet->checkTarget) return;
  if (directCount <= 0) {
    if (PopupController* pc = PopupController::instance)
      pc->ShowPopupBuyItem(static_cast<std::int32_t>(BoosterType::Hawk_Eye));
    return;
  }
  // The quest's count and the booster spent land together.
  eng::Prefs::Transaction tx;
  if (QBLib::qbLib != nullptr) {
    if (DailyQuests* quests = QBLib::qbLib->dailyQuest.Get()) quests->SetValueQuest(TypeQuest::use_boosts);
  }
  bunllet->EnableDirect();
  --directCount;
  MainAudio::Play(TypeAudio::booster_active);
  // `tx` is still open here, so the new count is written inside the transaction.
  Write(BoosterType::Hawk_Eye);
}

void Booster::DeclareWiring(eng::Wiring& w) const {
  w.Ref("bunllet", bunllet);
  w.Check("infor", infor.size() == 4, "the four entries Rainbow, Hawk_Eye, Fireball, Crusher");
  for (const Boosterinfor& entry : infor) {
    w.Ref("infor.obj", entry.obj);
    w.Ref("infor.number", entry.number);
    w.Ref("infor.bgNumber", entry.bgNumber);
    w.Ref("infor.objLock", entry.objLock);
    w.Ref("infor.objOpend", entry.objOpend);
  }
}

}  // namespace game
