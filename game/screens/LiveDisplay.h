#pragma once
// The lives counter (on the map): the number of lives, and either the time to the next life ("mm:ss"), the
// time left of unlimited lives ("hh:mm:ss") or "FULL". It reads the values LiveHandler computed, every 7th
// frame; the texts change only when the time moved by more than a second. References are weak and may be
// left empty. Main thread only.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class Text;
}

namespace game {

class LiveDisplay : public eng::Component {
 public:
  static constexpr int UPDATE_EVERY_FRAMES = 7;

  eng::Ref<eng::Text> liveText;
  eng::Ref<eng::Text> timeLeftText;
  // The icon that offers more lives; hidden once lives are full.
  eng::Ref<eng::GameObject> addLiveIcon;
  // The normal heart, hidden while lives are unlimited.
  eng::Ref<eng::GameObject> heartLimit;
  // The map's more-lives popup: while `moreLivesPopupOpen` answers true, its two texts copy the counter's
  // on each countdown change. Set by the map; empty elsewhere.
  std::function<bool()> moreLivesPopupOpen;
  eng::Ref<eng::Text> popupLiveText;
  eng::Ref<eng::Text> popupTimeLeftText;

  std::int32_t lives = -1;
  std::int32_t lastLives = 0;
  std::int64_t timeLeft = 0;  // ticks
  std::int64_t lastTime = 0;  // ticks
  std::int64_t deltaTime = 0;
  int count = 0;
  bool isUnLimitSet = false;

  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowFull();
  void Refresh();
  // While the more-lives popup is open its two texts show the counter's own, so both read one countdown.
  void CopyToPopup();
};

}  // namespace game
