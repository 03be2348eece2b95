#pragma once
// The persistent services holder, created once at boot and kept across scene loads: the daily quests the
// board counts into and the social-login component (`qbLib` is null before it exists). A second holder
// destroys itself. It also keeps two ad switches that the store key "BLOCK_ADS_KEY" turns off (nothing in the
// game reads them yet), and sets the frame rate the game runs at.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/DailyQuests.h"
#include "game/services/FacebookHandler.h"
#include "game/services/Purchaser.h"

namespace game {

class QBLib : public eng::Component {
 public:
  static constexpr const char* BLOCK_ADS_KEY = "BLOCK_ADS_KEY";
  static constexpr int TARGET_FRAME_RATE = 60;

  static inline QBLib* qbLib = nullptr;
  eng::Ref<FacebookHandler> facebookHandler;
  eng::Ref<DailyQuests> dailyQuest;
  static inline bool enabledBanner = true;
  static inline bool enabledFullScreen = true;

  // The holder, created (persistent, with its social-login component and its daily quests) when there is none
  // yet.
  static QBLib* CreateIfMissing();

  static void SetEnabledBanner(bool enabled) { enabledBanner = enabled; }
  static void SetEnabledFullScreen(bool enabled) { enabledFullScreen = enabled; }
  // Without a network both switches go off.
  void CheckShowAds();
  // True when the device reaches the internet by carrier data or by a local network.
  bool IsInternetConnection() const;
  // No shop item is offered through the holder.
  bool isItemAvailable(BaseShopItemKey item) const;

 protected:
  // Sets the frame rate and claims `qbLib` (or destroys a second holder).
  void Awake() override;
  // Reads the switches from "BLOCK_ADS_KEY": both on when it is 0 or missing, both off otherwise.
  void Start() override;
  void DeclareWiring(eng::Wiring& w) const override;
  void OnDestroy() override {
    if (qbLib == this) qbLib = nullptr;
  }
};

}  // namespace game
