#pragma once
// The in-level quit confirmation (registered at PopupController::ShowPopup::QUIT_LEVEL), reached from the
// settings popup's Replay and Home and from the pause bar's home button. It shows the lives as hearts, breaks
// the one that quitting costs, and only then shows Quit. Quit costs the level's life once and starts one scene
// load however often it is pressed: the level select (this level's popup reopens) after the settings' Replay,
// the home screen after Home; Play On goes back to the settings popup. Seconds of scaled game time. Main
// thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/screens/UIPopupBase.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace game {

class UIPopupQuitLevel : public UIPopupBase {
 public:
  static constexpr float ROCK_DEGREES = 15.0f;
  static constexpr float ROCK_SECONDS = 0.125f;
  static constexpr float HEART_SECONDS = 0.25f;
  static constexpr float HEART_SCALE = 2.0f;
  static constexpr float SPENT_ALPHA = 0.5f;

  // Element 0 a full heart, element 1 a broken one.
  std::array<std::string, 2> hearts{"ui_heart", "ui_heart_broken"};
  // One per life slot, in order.
  std::vector<eng::Ref<eng::Image>> heartImgs;
  eng::Ref<eng::RectTransform> heartContent;
  eng::Ref<eng::RectTransform> quitBtn;

  void ShowPopup() override;
  void HidePopup() override;
  // The back key plays on.
  void OnBackKey() override { BtnPlayOnQuitLevel(); }
  static void SetImageAlpha(eng::Image* image, float alpha);

  void BtnPlayOnQuitLevel();
  void BtnQuitLevel();

  // Quit was pressed: the life is taken and the scene load is under way.
  bool Quitting() const { return quitting_; }

  void DeclareWiring(eng::Wiring& w) const override;

 private:
  void AnimateHearts(std::int32_t lives);
  void ShowQuitButton();
  bool quitting_ = false;
  bool closing_ = false;
};

}  // namespace game
