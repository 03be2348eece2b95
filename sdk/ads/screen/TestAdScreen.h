#pragma once
// What the player sees of the ads stand-in: a full-screen test ad is a plain panel marked "Test Ad" with a Close
// button (the player closes it), a banner is a strip at the bottom of the screen marked as a test banner. While
// a full-screen ad is up the app loses its focus and is paused, as it is behind a real ad; both come back when
// the ad closes. One screen lives for the whole run (it survives scene loads). Main thread only.
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sdk/ads/Ads.h"

namespace eng {
class Canvas;
class GameObject;
class Text;
}  // namespace eng

namespace sdk::ads {

class TestAdScreen : public eng::Component, public AdsPresenter {
 public:
  // Above everything the app draws, as a real ad covers the whole app: every scene canvas, the scene loader's
  // fader (order 32000) and any developer's overlay, so an ad is never dimmed by a fade and its Close button is
  // always the top-most thing under the finger.
  static constexpr int SORTING_ORDER = 32760;
  // Makes the screen once and hands it to the stand-in; later calls return the first.
  static TestAdScreen* Create();
  static TestAdScreen* Current();

  void ShowFullScreen(AdFormat format) override;
  void HideFullScreen() override;
  void ShowBanner(int id, AdFormat format, float heightPx) override;
  void HideBanner(int id) override;
  void AppFocus(bool focused) override;

  // The panel and the strips (tests and the wiring check read them).
  eng::Ref<eng::GameObject> panel;
  eng::Ref<eng::Text> panelTitle;
  eng::Ref<eng::GameObject> closeButton;
  std::map<int, eng::Ref<eng::GameObject>> banners;

 protected:
  void DeclareWiring(eng::Wiring& w) const override;
  void OnDestroy() override;

 private:
  void Build();
  // Keeps the stand-in's idea of the screen (banner sizes) in step with the window.
  void MeasureScreen() const;
  eng::Ref<eng::Canvas> canvas_;
};

}  // namespace sdk::ads
