#pragma once
// The intro story ("Story"): full-screen pages shown one after another, each for its time; a tap skips to
// the next page, and after the last page the held-back home screen is let in and the story unloads itself.
// Once the story has been seen to the end ("firstStory" = 1) a tap leaves it at once. Reached only through
// the loader's story path (Loading::LoadFirstScene). Seconds of scaled time. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
}

namespace game {

class StoryController : public eng::Component {
 public:
  static constexpr float FIRST_PAGE_DELAY = 0.35f;
  static constexpr float END_DELAY = 0.5f;

  // The pages in order, and how long each stays.
  std::vector<eng::Ref<eng::GameObject>> story;
  std::vector<float> timeStory;
  // The page showing now (from 0; past the last once the story has ended).
  std::int32_t step = 0;
  bool first = true;
  bool isSkip = false;
  eng::RoutineHandle co;

  // The tap: skips the page, or leaves once the story was seen to the end.
  void ButtonReplay();
  // The leave has begun (it lets the home screen in and unloads the story).
  bool Leaving() const { return leaving_; }
  // The page scale for a screen: (w / h) * 0.75 / 0.5625 on x and y.
  static float PageScale(float screenWidth, float screenHeight);

  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  eng::Routine Story();
  eng::Routine LoadScene();
  void Leave();
  std::int32_t Pages() const { return static_cast<std::int32_t>(story.size()); }
  bool leaving_ = false;
};

}  // namespace game
