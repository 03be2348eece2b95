#pragma once
// The scene loader. Every scene change of the game goes through `Loading::load->LoadScene(name, despawnAll)`:
// the full-screen overlay fades in over 1.5 s, then the scene loads asynchronously in single mode. The overlay
// stays opaque until the new scene calls ActiveScene() when it starts, which fades it out over 0.25 s from the
// second frame on (the frame that built the scene and the next show the opaque overlay) and hides it. A change
// has no busy flag: two quick calls both fade in and both load when their own fade ends.
//
// Persistent: the first loader keeps its object across scene loads and registers as `load`; a later copy
// destroys its own object in Awake and touches nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenHandle.h"

namespace eng {
class AsyncOperation;
class Canvas;
class CanvasGroup;
class RectTransform;
class Routine;
class SkeletonAnimation;
class Text;
}  // namespace eng

namespace game {

class Loading : public eng::Component {
 public:
  static constexpr float FADE_IN_SECONDS = 1.5f;
  static constexpr float FADE_OUT_SECONDS = 0.25f;
  static constexpr float TEXT_STEP_SECONDS = 0.5f;
  // Seconds each dot of the overlay's running indicator shows.
  static constexpr float DOT_STEP_SECONDS = 0.3f;
  // Above every canvas of the game's screens and popups.
  static constexpr int OVERLAY_SORTING_ORDER = 32000;

  // The live loader, or null before the first one exists.
  static inline Loading* load = nullptr;
  // Set by the level-select map while it exists: removes the map's level marker before a load with
  // despawnAll. Empty elsewhere.
  static inline std::function<void()> destroyMapMarker;

  // The overlay text the dot cycle writes.
  eng::Ref<eng::Text> txtLoading;
  // The overlay's rectangle: its object is on from a fade-in until a fade-out ends; `canvasGroup` on it
  // carries the overlay alpha.
  eng::Ref<eng::RectTransform> rtCanvas;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  // The overlay canvas. It draws in screen space over every camera, so it needs no camera binding.
  eng::Ref<eng::Canvas> canvas;
  // An optional skeletal animation on the overlay; its alpha follows the overlay's.
  eng::Ref<eng::SkeletonAnimation> loadingAnim;
  // The held-back loads of the story path (LoadFirstScene).
  std::shared_ptr<eng::AsyncOperation> asyncStory, asyncHome, asyncSelectMap;

  // Builds a loader object with its overlay (hidden); when a loader already exists, the new object destroys
  // itself and the existing loader is returned.
  static Loading* Create();

  // Changes to the named scene; returns at once. With despawnAll the map's level marker and every object made
  // through eng::Spawner are removed once the overlay is opaque, before the load starts. A name that is not
  // registered goes to the engine's loader unchanged (which logs it).
  void LoadScene(std::string nameScene, bool despawnAll);
  // Fades the overlay out, from the second frame on; each scene calls it once when it starts.
  void ActiveScene();
  // Routines (the caller starts them on a component). ActiveLoadingScene: one frame, then an asynchronous
  // unload of build index 0. LoadFirstScene: the story path ("Story", "Home" and "SelectMap" loaded additively
  // and held back, then "Story" allowed in). ProgressLoading: 1.5 s, then an unload of "Loading"; its argument
  // is ignored.
  eng::Routine ActiveLoadingScene();
  eng::Routine LoadFirstScene();
  eng::Routine ProgressLoading(eng::GameObject* ignored);
  // Both start an asynchronous unload and return at once.
  void UnloadScene(std::string_view nameScene);
  void UnloadSceneAsync(std::string_view nameScene);
  // Starts the endless "Loading", "Loading.", "Loading..", "Loading..." cycle on txtLoading, 0.5 s a step.
  void SetTextLoading();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Routine FadeIn(std::string nameScene, bool despawnAll);
  eng::Routine FadeOut(std::uint64_t change);
  void StartFade(float alpha, float seconds, std::function<void()> onCanvasDone, std::vector<eng::TweenHandle>* keep);

  bool duplicate_ = false;
  std::uint64_t changes_ = 0;  // scene changes begun
  std::vector<eng::TweenHandle> fadeOuts_;
};

}  // namespace game
