#pragma once
// The tutorial popup (popup identifier HELP): a picture (or an animation) and a translated text for the level's
// tutorial record, and the guiding fingers. ShowHelp starts the level's tutorial after the level banner; the
// close button (and the back key) runs HideHelp, which either points the highlight at the record's target or
// ends the tutorial and lets play start. The world-space finger is made from the "Tutorials/Finger" template; the
// hint finger inside the popup (`fingerUI`) is a skeleton drawn in the popup's canvas. Seconds of scaled game
// time. Main thread only.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "game/play/TutorialManager.h"
#include "game/screens/UIPopupBase.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace game {

class UIPopupTutorial : public UIPopupBase {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr const char* FINGER_TEMPLATE = "Tutorials/Finger";
  static constexpr const char* PICTURE_PREFIX = "Tutorials/";
  static constexpr float FINGER_UI_AFTER = 6.0f;
  static constexpr float FINGER_TRAVEL = 1.0f;
  static constexpr float HIGHLIGHT_AFTER_START = 1.0f;
  static constexpr float HIGHLIGHT_AFTER_CLOSE = 0.5f;

  eng::Ref<eng::Image> imgHelpGame;
  eng::Ref<eng::Text> txtHelpGame;
  eng::Ref<eng::GameObject> tutorialAnim;
  eng::Ref<eng::GameObject> fingerUI;
  eng::Ref<eng::GameObject> finger;
  bool clickHideHelp = false;
  // The record being shown (a copy: the manager's list lives with the scene, the popup may outlive a lookup).
  TutorialData currTutorialData;

  void ShowHelp(std::int32_t level);
  void HideHelp();
  void ShowPopup() override;
  void HidePopup() override;
  void OnBackKey() override { HideHelp(); }

  void CreateFinger();
  // The lowest screen row a player sees whole: the banner's top (it stands on the safe area), else the safe
  // area's bottom. Screen pixels, bottom-left origin.
  static float UsableBottom();
  void CreateFingerWithCustomPos(eng::Vec3 position, const std::string& anim);
  void DestroyFinger();

 private:
  void Fill(const TutorialData& record);
  // The scene object a record names as its target; empty when there is none.
  static eng::Ref<eng::GameObject> TargetOf(const TutorialData& record);
  void EndTutorial();
};

}  // namespace game
