#pragma once
// The cross-promotion panel a scene may carry: a button that opens a panel with a promoted app's picture
// and a download button. Nothing in this game opens it or fills its record; closing works, and the back key
// closes it 0.1 s later while it is open. Main thread only.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace eng {
class Image;
}

namespace game {

struct LevelAds {
  std::string url;
  std::string image;
};

class LevelAdsController : public eng::Component {
 public:
  static inline bool isPopupLevelAds = false;

  eng::Ref<eng::GameObject> levelAdsBtn;
  eng::Ref<eng::GameObject> downloadBtn;
  eng::Ref<eng::GameObject> loading;
  eng::Ref<eng::GameObject> levelAds;
  std::optional<eng::Sprite> icon;
  eng::Ref<eng::Image> imageAds;

  void CloseLevelAds();
  void SetEnableLevelAdsBtn(bool enable);
  // Shows the held icon (not the argument) and swaps the loading indicator for the download button.
  void SetSprite(const std::optional<eng::Sprite>& newSprite);
  void PopupLevelAds() {}
  void HandleDownloadBtn() {}

  // The panel's objects under `canvas` (a UI canvas object): the opening button (hidden: nothing in this game
  // promotes an app) and the closed panel with its picture, loading indicator and download button.
  static LevelAdsController* Build(eng::GameObject* canvas);

 protected:
  void Update() override;
};

}  // namespace game
