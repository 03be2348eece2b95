#pragma once
// The win popup (registered at PopupController::ShowPopup::WIN). It opens at the end of the victory sequence,
// lands the level's stars one by one (the first 0.9 s after opening, then one every 0.6 s), stores the best
// stars of the level, reports the level end, and offers Replay, Continue and Exit. The buttons do nothing
// until the last star has started landing (`showStar`), and only the first press of any of them is carried
// out: a second press or a back key while it runs starts no second scene load. Seconds of scaled game time.
// Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "game/screens/UIPopupBase.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace game {

class Map;

class UIPopupWin : public UIPopupBase {
 public:
  static constexpr float FINGER_AFTER = 7.0f;
  static constexpr float INTERSTITIAL_WAIT = 0.2f;
  static constexpr float EXTRA_WAIT = 0.1f;

  // The gameplay grid; its mapID is the level that was played.
  eng::Ref<Map> map;
  eng::Ref<eng::Text> txtTitleWin;
  eng::Ref<eng::Text> txtScoreWin;
  eng::Ref<eng::GameObject> bestscore;
  eng::Ref<eng::Image> star_1, star_2, star_3;
  eng::Ref<eng::GameObject> fingerUI;
  float starWinAnimTime = 0.35f;
  float starWinDelayTime = 0.25f;
  // Shaken when a star lands.
  std::vector<eng::Ref<eng::RectTransform>> shakeObjs;
  // Continue has been pressed.
  bool checkTest = false;
  // The star sequence has finished; the buttons act only from then on.
  bool showStar = false;

  void ShowPopup() override;
  void HidePopup() override;
  void OnBackKey() override { BtnExitWin(); }

  void BtnReplayWin();
  void BtnContinueWin();
  void BtnExitWin();

  // The stars the sequence awards (HandleTop's count, at least 1); valid once the popup has opened.
  std::int32_t StarsAwarded() const { return stars_; }
  // The level that was won: the grid's mapID (the stored level without a grid).
  std::int32_t PlayedLevel() const;
  // A button press is being carried out.
  bool Leaving() const { return leaving_; }

 protected:
  void Start() override;

 private:
  enum class Exit { Replay, Continue, Exit };
  void Leave(Exit exit, std::string_view placement);
  void StartStars();
  void LandStar(eng::Image* star);

  std::int32_t stars_ = 0;
  bool leaving_ = false;
  bool hiding_ = false;
};

}  // namespace game
