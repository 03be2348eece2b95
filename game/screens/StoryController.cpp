/*
 * Runs the story pages as a chain of short routines. Story shows the page at `step`, waits, hides
 * it and starts itself again for the next one, keeping the running handle in `co`. Update turns a
 * press into ButtonReplay, which stops `co` before it changes `step`, since otherwise both could
 * advance it. Both paths end in Leave, whose routine lets the home scene activate and then unloads
 * this one.
 */
#include "game/screens/StoryController.h"

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Wiring.h"
#include "engine/input/Input.h"
#include "engine/scene/Graphics.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameManager.h"
#include "game/screens/Loading.h"

namespace game {
namespace {

constexpr const char* SEEN_KEY = "firstStory";

bool Seen() { return eng::Prefs::GetInt(SEEN_KEY, 0) == 1; }
void MarkSeen() { eng::Prefs::SetInt(SEEN_KEY, 1); }

}  // namespace

float StoryController::PageScale(float screenWidth, float screenHeight) {
  // A 3:4 screen gives 1 (0.75 * 0.75 / 0.5625) and a 1080 x 1920 one gives 0.75; a height of 0 or
  // less falls back to 1 instead of dividing by it.
  if (screenHeight <= 0) return 1;
  return screenWidth / screenHeight * 0.75f / 0.5625f;
}

void StoryController::DeclareWiring(eng::Wiring& w) const {
  w.Check("story", !story.empty(), "holds no page");
  w.Check("timeStory", timeStory.size() == story.size(), "needs one time per page");
  for (const eng::Ref<eng::GameObject>& page : story) w.Ref("story", page);
}

void StoryController::Start() {
  const eng::Vec2 screen = eng::Graphics::ScreenSize();
  const float x = PageScale(screen.x, screen.y);
  for (const eng::Ref<eng::GameObject>& page : story)
    page.Call([x](eng::GameObject& o) { o.transform().SetLocalScale({x, x, 0}); });
  if (Loading::load) Loading::load->ActiveScene();
  co = StartRoutine(Story());
  if (Loading::load) Loading::load->StartRoutine(Loading::load->ActiveLoadingScene());
}

void StoryController::Update() {
  if (eng::Input::GetMouseButtonDown(0)) ButtonReplay();
}

eng::Routine StoryController::Story() {
  if (first) {
    first = false;
    co_await eng::Wait(FIRST_PAGE_DELAY);
  }
  // An empty page list ends here, before story[step] is indexed.
  if (step >= Pages()) {
    MarkSeen();
    Leave();
    co_return;
  }
  story[static_cast<std::size_t>(step)].Call([](eng::GameObject& o) { o.SetActive(true); });
  // A page with no entry in timeStory gets 0 seconds rather than a read past the end.
  const float seconds = static_cast<std::size_t>(step) < timeStory.size() ? timeStory[static_cast<std::size_t>(step)] : 0;
  co_await eng::Wait(seconds);
  story[static_cast<std::size_t>(step)].Call([](eng::GameObject& o) { o.SetActive(false); });
  ++step;
  if (step < Pages()) {
    co = StartRoutine(Story());
    co_return;
  }
  co_await eng::Wait(END_DELAY);
  MarkSeen();
  Leave();
}

void StoryController::ButtonReplay() {
  if (Seen()) {
    Leave();
    return;
  }
  // The last page is already hidden and END_DELAY is running. A first tap only marks the story
  // seen and lets the routine leave by itself; a second tap finds it seen and leaves at once.
  if (step >= Pages()) {
    MarkSeen();
    return;
  }
  MainAudio::Play(TypeAudio::Button);
  StopRoutine(co);
  story[static_cast<std::size_t>(step)].Call([](eng::GameObject& o) { o.SetActive(false); });
  if (step + 1 < Pages()) {
    ++step;
    // The next page shows at once, without the first page's wait.
    first = false;
    co = StartRoutine(Story());
    return;
  }
  step = Pages();
  MarkSeen();
  Leave();
}

void StoryController::Leave() {
  // One leave per story, however often it is asked for.
  if (leaving_) return;
  leaving_ = true;
  StartRoutine(LoadScene());
}

eng::Routine StoryController::LoadScene() {
  // The page routine may be the caller: it is stopped once this call has returned to it.
  co_await eng::NextFrame();
  StopRoutine(co);
  if (Loading* loader = Loading::load) {
    if (loader->asyncStory) loader->asyncStory->SetAllowSceneActivation(false);
    if (loader->asyncHome) loader->asyncHome->SetAllowSceneActivation(true);
  }
  co_await eng::NextFrame();
  // Looked up again because the loader may have gone during the frame's wait.
  if (Loading::load)
    Loading::load->UnloadScene(GameManager::SCENE_STORY);
  else
    eng::SceneManager::UnloadSceneAsync(GameManager::SCENE_STORY);
}

}  // namespace game
