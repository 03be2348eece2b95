#pragma once
// The home screen's controller: fades the loading overlay out, plays the title's intro, gives the starter
// boosters on the very first run, runs the sound and music switches, quits on the back key, and routes Play:
// into level 1 on the very first run (once the intro has ended), to the level-select map otherwise.
// Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
class RectTransform;
class SkeletonAnimation;
}  // namespace eng

namespace game {

class HomeController : public eng::Component {
 public:
  // Seconds of the title's "Appear" when its skeleton has no such animation.
  static constexpr float APPEAR_SECONDS = 0.8f;
  // Set once the home-screen ad switch applies; lasts for the app run.
  static inline bool displayHomeAds = false;

  eng::Ref<eng::Image> soundImage, musicImage;
  std::string soundOnSprite = "ui_sound_on", soundOffSprite = "ui_sound_off";
  std::string musicOnSprite = "ui_music_on", musicOffSprite = "ui_music_off";
  // The title, off until the intro starts, and its skeleton (skins "English" and "Japan"; "Appear", "Idle").
  eng::Ref<eng::RectTransform> homeAnim;
  eng::Ref<eng::SkeletonAnimation> homeSkeleton;
  // "Japan" for Japanese, else "English": the title's language.
  std::string homeAnimSkin;
  // The title's clip: "" before the intro, then "Appear", then "Idle".
  std::string homeAnimClip;
  bool firstTimeOpenApp = false;

  void ButtonPlay();
  // The social login button of the screen: it has nothing to do.
  void BtnLoginFacebook() {}
  // One frame, then an unload of "Home" (for a flow that lays the home screen over another scene).
  eng::Routine Play();
  void ToggleSound(bool value);
  void ToggleMusic(bool value);
  // The scene a press of Play opens now.
  std::string PlayScene() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::Routine Intro();
  void IntroEnd();
  bool loading_ = false;
};

}  // namespace game
