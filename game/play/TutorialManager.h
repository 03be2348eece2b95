#pragma once
// The level tutorials: one record per tutorial level (designer data, "Data/tutorials"), the dark cover with a
// round hole that points at one thing (a highlight), and the world-space finger. An image tutorial shows the
// tutorial popup (UIPopupTutorial) first; a highlight tutorial darkens the screen around its target at once.
// While GameManager::HELP_GAME is set the launcher, the free booster bar and the level start behave as the
// tutorial needs; the player's action ends the highlight.
//
// The cover (`tutorialMasking`, a UI HoleMask stretched over the screen) does not take presses: the launcher
// reads the release itself and decides whether it ends the step. The hole's size is `holeScale` x
// HOLE_UNIT world units of radius around the target, placed through the main camera every frame.
//
// A per-scene singleton: `instance` is set when it wakes and cleared when it goes. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

namespace eng {
class GameObject;
class HoleMask;
}  // namespace eng

namespace game {

class UIPopupTutorial;

struct TutorialData;

class TutorialManager : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  enum class TutorialType : std::int32_t { Image = 0, Highlight = 1 };

  static inline TutorialManager* instance = nullptr;
  static constexpr std::string_view RESOURCE = "Data/tutorials";
  static constexpr float HOLE_UNIT = 0.3f;
  static constexpr float HOLE_OPEN = 30.0f;
  static constexpr float HOLE_SHOWN = 5.0f;
  static constexpr float HOLE_CLOSED = 35.0f;
  static constexpr float HOLE_SECONDS = 1.0f;

  std::vector<TutorialData> tutorialDatas;
  eng::Ref<eng::GameObject> tutorialMasking;
  eng::Ref<eng::HoleMask> highlightMask;
  eng::Ref<UIPopupTutorial> popupTutorial;
  // The hole is closing in on its target: the launcher ignores all input meanwhile.
  bool onHighlightAnim = false;
  // The hole's scale and the world point it sits on.
  float holeScale = HOLE_CLOSED;
  eng::Vec3 holeCenter{};

  // The records of a tutorials file; nullopt (logged) when it is damaged. Unknown target names are kept: the
  // scene resolves them when the tutorial runs.
  static std::optional<std::vector<TutorialData>> Parse(std::string_view text);
  // The first record of `level`, or null. Answers from the scene's manager; null without one.
  static const TutorialData* GetTutorialData(std::int32_t level);

  // Darkens the screen around `target` (an object of the scene) and points the finger at it, `offset` below.
  // A target standing on the bottom band (the sidekick) has the hole raised until the shown hole stands wholly
  // above the banner, which would cut it.
  void ShowHighlight(eng::Ref<eng::GameObject> target, eng::Vec3 offset);
  // Ends the highlight: only while the cover is shown.
  void HideHighlight();
  bool MaskingShown() const;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void PlaceHole();
  // `centre` (world), raised if the shown hole round it would reach below the usable screen's bottom.
  static eng::Vec3 KeptAboveBottomBand(eng::Vec3 centre);
};

struct TutorialData {
  std::int32_t level = 0;
  TutorialManager::TutorialType tutorialType = TutorialManager::TutorialType::Image;
  std::string imageName;
  // The name of the scene object to highlight; empty for none.
  std::string highlightPoint;
  std::string tutorialText;
  eng::Vec3 fingerStartPos{};
  eng::Vec3 fingerEndPos{};
  std::string fingerAnim;
  bool highLightBubbles = false;
  bool useAnim = false;
};

}  // namespace game
