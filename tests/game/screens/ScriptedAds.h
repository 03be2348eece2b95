#pragma once
// The ads service as a script for screen tests: which formats are ready, what was asked for, and the reward
// of the last rewarded request, which the test grants when it likes.
#include <functional>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"

namespace game {

class ScriptedAds : public AdsManager {
 public:
  bool videoReady = false;
  bool interstitialReady = false;
  std::vector<std::string> interstitials;
  std::vector<std::string> videos;
  std::function<void()> reward;

  bool IsVideoAdsReady() const override { return videoReady; }
  bool IsInterstitialAdsReady() const override { return interstitialReady; }
  void ShowVideoAds(std::function<void()> rewarded, const std::string& placementName) override {
    if (!videoReady) return;
    videos.push_back(placementName);
    reward = std::move(rewarded);
  }
  void ShowInterstitial(const std::string& placementName, std::function<void()> onClosed) override {
    interstitials.push_back(placementName);
    if (onClosed) onClosed();
  }
};

}  // namespace game
