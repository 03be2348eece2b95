#include "game/screens/Loading.h"

#include <array>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/Spawner.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/LeanDotLoading.h"
#include "game/screens/CanvasParts.h"
#include "game/screens/ScenePictures.h"

namespace game {
namespace {

constexpr const char* MODULE = "loading";
const eng::Color OVERLAY_COLOR{0.09f, 0.13f, 0.27f, 1};
constexpr std::array<const char*, 4> LOADING_TEXTS = {"Loading", "Loading.", "Loading..", "Loading..."};

}  // namespace

Loading* Loading::Create() {
  auto* object = eng::GameObject::Create("Loading");
  auto* loader = object->AddComponent<Loading>();
  if (load != loader) return load;

  auto* root = eng::RectTransform::Create("LoadingCanvas", object);
  auto* overlayCanvas = root->gameObject().AddComponent<eng::Canvas>();
  overlayCanvas->referenceResolution = {1080, 1920};
  overlayCanvas->matchWidthOrHeight = 0.5f;
  overlayCanvas->sortingOrder = OVERLAY_SORTING_ORDER;
  auto* group = root->gameObject().AddComponent<eng::CanvasGroup>();
  group->alpha = 0;

  // The backdrop takes every press while the overlay is up, so nothing below can start a second change.
  auto* backdrop = eng::RectTransform::Create("Backdrop", &root->gameObject());
  backdrop->Stretch();
  backdrop->gameObject().AddComponent<eng::Image>()->color = OVERLAY_COLOR;

  // The game's own title over the navy: the logo plate with the name, as on the home screen.
  auto* logo = eng::RectTransform::Create("Logo", &root->gameObject());
  logo->anchorMin = logo->anchorMax = {0.5f, 0.5f};
  logo->anchoredPosition = {0, 330};
  logo->sizeDelta = {900, 450};
  auto* logoImage = logo->gameObject().AddComponent<eng::Image>();
  if (const eng::Sprite* s = eng::Graphics::GetSprite("Home/logo")) logoImage->sprite = *s;
  logoImage->raycastTarget = false;
  canvas::AddText(logo, "Bubble Pop", 100);

  auto* label = eng::RectTransform::Create("TextLoading", &root->gameObject());
  label->anchorMin = label->anchorMax = {0.5f, 0.5f};
  label->sizeDelta = {700, 140};
  auto* text = label->gameObject().AddComponent<eng::Text>();
  text->text = LOADING_TEXTS[0];
  text->fontSize = 72;
  text->hAlign = eng::HAlign::Center;
  text->vAlign = eng::VAlign::Middle;
  text->raycastTarget = false;
  text->outline = eng::Color(0.02f, 0.03f, 0.08f, 0.9f);
  text->outlineWidth = 3;

  // Three dots under the text light one after another while the overlay is up; hiding the overlay stops them.
  auto* dots = eng::RectTransform::Create("Dots", &root->gameObject());
  dots->anchoredPosition = {0, -110};
  dots->sizeDelta = {300, 60};
  auto* running = dots->gameObject().AddComponent<LeanDotLoading>();
  running->stepTime = DOT_STEP_SECONDS;
  // The running dots are three of the game's bubbles.
  const char* dotSprites[3] = {"bubble_blue", "bubble_green", "bubble_red"};
  for (int i = 0; i < 3; ++i) {
    const eng::Sprite* dotSprite = eng::Graphics::GetSprite(dotSprites[i]);
    auto* dot = eng::RectTransform::Create("Dot" + std::to_string(i), &dots->gameObject());
    dot->anchoredPosition = {static_cast<float>(i - 1) * 80.0f, 0};
    dot->sizeDelta = {64, 64};
    auto* image = dot->gameObject().AddComponent<eng::Image>();
    if (dotSprite) image->sprite = *dotSprite;
    image->raycastTarget = false;
    running->dotList.emplace_back(&dot->gameObject());
  }

  loader->rtCanvas = root;
  loader->canvas = overlayCanvas;
  loader->canvasGroup = group;
  loader->txtLoading = text;
  root->gameObject().SetActive(false);
  return loader;
}

void Loading::Awake() {
  if (load) {
    duplicate_ = true;
    eng::GameObject::Destroy(&gameObject());
    return;
  }
  load = this;
  eng::GameObject::DontDestroyOnLoad(&gameObject());
}

void Loading::OnDestroy() {
  if (load == this) load = nullptr;
}

void Loading::LoadScene(std::string nameScene, bool despawnAll) {
  if (duplicate_) {
    eng::Log::Error(MODULE, "LoadScene on a second loader; use Loading::load");
    return;
  }
  if (!gameObject().ActiveInHierarchy()) gameObject().SetActive(true);
  StartRoutine(FadeIn(std::move(nameScene), despawnAll));
}

eng::Routine Loading::FadeIn(std::string nameScene, bool despawnAll) {
  // A fade-out still running (or about to start) would hide the overlay in the middle of this change.
  ++changes_;
  for (eng::TweenHandle h : fadeOuts_) eng::Tween::Kill(h);
  fadeOuts_.clear();
  rtCanvas.Call([](eng::RectTransform& rt) { rt.gameObject().SetActive(true); });
  // Decoded behind the fade, a few each frame, so the new scene's first frame does not stall on them.
  eng::Graphics::Prefetch(ScenePictures(nameScene));
  StartFade(1, FADE_IN_SECONDS,
            [nameScene, despawnAll] {
              if (despawnAll) {
                if (destroyMapMarker) destroyMapMarker();
                eng::Spawner::DespawnAll();
              }
              eng::SceneManager::LoadSceneAsync(nameScene, eng::LoadSceneMode::Single);
            },
            nullptr);
  co_await eng::NextFrame();
}

void Loading::ActiveScene() {
  if (duplicate_) return;
  // The scene calling this was built in this very frame, and the next makes the stretched copies of its
  // pictures: the overlay stays opaque over both (the renderer then draws only the overlay's changes) and fades
  // out over its full time from the frame after.
  StartRoutine(FadeOut(changes_));
}

eng::Routine Loading::FadeOut(std::uint64_t change) {
  co_await eng::NextFrame();
  co_await eng::NextFrame();
  // A change begun in between keeps its overlay up.
  if (change != changes_) co_return;
  eng::Ref<eng::RectTransform> rt = rtCanvas;
  StartFade(0, FADE_OUT_SECONDS,
            [rt] { rt.Call([](eng::RectTransform& r) { r.gameObject().SetActive(false); }); }, &fadeOuts_);
}

void Loading::StartFade(float alpha, float seconds, std::function<void()> onCanvasDone,
                        std::vector<eng::TweenHandle>* keep) {
  if (eng::SkeletonAnimation* anim = loadingAnim.Get()) {
    eng::Ref<eng::SkeletonAnimation> ref(anim);
    eng::TweenHandle h = eng::Tween::Fade(
        anim, [ref] { return ref.Get() ? ref.Get()->Alpha() : 0.0f; },
        [ref](float a) { ref.Call([&](eng::SkeletonAnimation& s) { s.SetAlpha(a); }); }, alpha, seconds);
    if (keep) keep->push_back(h);
  }
  eng::CanvasGroup* group = canvasGroup.Get();
  if (!group) {
    // Without an overlay the change still happens on time, only unseen.
    eng::TweenHandle h = eng::Tween::DelayedCall(seconds, std::move(onCanvasDone)).SetTarget(&gameObject());
    if (keep) keep->push_back(h);
    return;
  }
  eng::Ref<eng::CanvasGroup> ref(group);
  eng::TweenHandle h = eng::Tween::Fade(
                           group, [ref] { return ref.Get() ? ref.Get()->alpha : 0.0f; },
                           [ref](float a) { ref.Call([&](eng::CanvasGroup& g) { g.alpha = a; }); }, alpha, seconds)
                           .OnComplete(std::move(onCanvasDone));
  if (keep) keep->push_back(h);
}

eng::Routine Loading::ActiveLoadingScene() {
  co_await eng::NextFrame();
  eng::SceneManager::UnloadSceneAsync(0);
}

eng::Routine Loading::LoadFirstScene() {
  auto heldBack = [](const char* name) {
    auto op = eng::SceneManager::LoadSceneAsync(name, eng::LoadSceneMode::Additive);
    if (op) op->SetAllowSceneActivation(false);
    return op;
  };
  // The engine finishes queued loads in order, so a load queued behind a held-back one cannot reach its own
  // 0.9 until the one ahead is let in; it counts as ready once it waits behind that one.
  using Op = std::shared_ptr<eng::AsyncOperation>;
  auto ready = [](Op op, Op ahead) {
    return [op, ahead] {
      if (!op || op->Progress() >= 0.9f) return true;
      return ahead && !ahead->IsDone() && !ahead->AllowSceneActivation();
    };
  };
  asyncStory = heldBack("Story");
  co_await eng::WaitUntil(ready(asyncStory, nullptr));
  asyncHome = heldBack("Home");
  co_await eng::WaitUntil(ready(asyncHome, asyncStory));
  asyncSelectMap = heldBack("SelectMap");
  co_await eng::WaitUntil(ready(asyncSelectMap, asyncHome));
  if (asyncStory) asyncStory->SetAllowSceneActivation(true);
}

eng::Routine Loading::ProgressLoading(eng::GameObject*) {
  co_await eng::Wait(FADE_IN_SECONDS);
  eng::SceneManager::UnloadSceneAsync("Loading");
}

void Loading::UnloadScene(std::string_view nameScene) { eng::SceneManager::UnloadSceneAsync(nameScene); }
void Loading::UnloadSceneAsync(std::string_view nameScene) { eng::SceneManager::UnloadSceneAsync(nameScene); }

void Loading::SetTextLoading() {
  eng::Ref<eng::Text> text = txtLoading;
  StartRoutine([](eng::Ref<eng::Text> target) -> eng::Routine {
    for (;;) {
      for (const char* step : LOADING_TEXTS) {
        target.Call([&](eng::Text& t) { t.text = step; });
        co_await eng::Wait(TEXT_STEP_SECONDS);
      }
    }
  }(text));
}

}  // namespace game
