/*
 * Builds the ad overlay and runs its timing as coroutines. LoadingIn shows a picture, blocks input
 * and fades up; after the ad, LoadingOut runs the follow-up, gives input back and fades down. The
 * waiting routines look the overlay up again through a Ref after a wait, since it may be destroyed
 * meanwhile. Activation also starts the ForceHide timer, and the picture animations start whenever
 * their own objects are enabled.
 */
#include "game/ads/LoadingTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Wiring.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

const eng::Color BACKDROP{0.02f, 0.03f, 0.08f, 0.78f};

// The loop ends only after a step at or past the full time, so the last alpha written is at least
// 1. Frames of 0.125 s give about 0.42, 0.83 and 1.25.
eng::Routine FadeIn(eng::Ref<LoadingTransition> self) {
  float t = 0;
  while (t < LoadingTransition::FADE_SECONDS) {
    t += eng::Time::UnscaledDeltaTime();
    co_await eng::NextFrame();
    LoadingTransition* o = self.Get();
    if (!o) co_return;
    if (eng::CanvasGroup* g = o->canvasGroup.Get()) g->alpha = t / LoadingTransition::FADE_SECONDS;
  }
}

}  // namespace

LoadingTransition* LoadingTransition::Create() {
  auto* root = eng::RectTransform::Create("LoadingTransition", nullptr);
  eng::GameObject& object = root->gameObject();
  // Kept inactive while it is put together, so no component is enabled before its references are
  // set; FadeScript, for one, reads `img` in OnEnable, and that is assigned only after
  // AddComponent returns.
  object.SetActive(false);
  auto* canvas = object.AddComponent<eng::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;
  auto* group = object.AddComponent<eng::CanvasGroup>();

  auto* backdrop = eng::RectTransform::Create("Backdrop", &object);
  backdrop->Stretch();
  backdrop->gameObject().AddComponent<eng::Image>()->color = BACKDROP;

  // Picture 0: a stepping spinner of eight dots.
  auto* spinner = eng::RectTransform::Create("Spinner", &object);
  spinner->sizeDelta = {220, 220};
  const eng::Sprite* dot = eng::Graphics::GetSprite("aim_dot");
  for (int i = 0; i < 8; ++i) {
    auto* d = eng::RectTransform::Create("Dot" + std::to_string(i), &spinner->gameObject());
    // The angle is 45 degrees in radians, so eight dots close the circle; dot 2 sits at 90
    // degrees, (0, 80). Size and alpha grow with the index, from 18 and 0.35 up to 39 and 0.91,
    // which makes the turning visible.
    const float a = static_cast<float>(i) * 0.785398f;
    d->anchoredPosition = {std::cos(a) * 80.0f, std::sin(a) * 80.0f};
    const float size = 18.0f + 3.0f * static_cast<float>(i);
    d->sizeDelta = {size, size};
    auto* image = d->gameObject().AddComponent<eng::Image>();
    if (dot) image->sprite = *dot;
    image->color = {1, 1, 1, 0.35f + 0.08f * static_cast<float>(i)};
    image->raycastTarget = false;
  }
  spinner->gameObject().AddComponent<RotateScriptSnap>();

  // Picture 1: a blinking "Loading" text.
  auto* label = eng::RectTransform::Create("TextLoading", &object);
  label->sizeDelta = {700, 140};
  auto* text = label->gameObject().AddComponent<eng::Text>();
  text->text = "Loading";
  text->fontSize = 72;
  text->hAlign = eng::HAlign::Center;
  text->vAlign = eng::VAlign::Middle;
  text->raycastTarget = false;
  auto* glow = eng::RectTransform::Create("Glow", &label->gameObject());
  glow->anchoredPosition = {0, -110};
  glow->sizeDelta = {260, 12};
  auto* bar = glow->gameObject().AddComponent<eng::Image>();
  bar->raycastTarget = false;
  bar->gameObject().AddComponent<FadeScript>()->img = bar;

  auto* overlay = object.AddComponent<LoadingTransition>();
  overlay->graphicRaycaster = canvas;
  overlay->canvasGroup = group;
  overlay->activeOnShows = {eng::Ref<eng::GameObject>(&spinner->gameObject()),
                            eng::Ref<eng::GameObject>(&label->gameObject())};
  // The overlay registers (and hides itself) the first time it is active; it is built inactive, so do it now.
  overlay->CheckRegister();
  return overlay;
}

LoadingTransition* LoadingTransition::FindInLoadedScenes() {
  std::vector<eng::Scene*> scenes = eng::SceneManager::LoadedScenes();
  // A registered overlay is found here, because Register moves it out of its scene with
  // DontDestroyOnLoad.
  if (eng::Scene* persistent = eng::SceneManager::PersistentScene()) scenes.push_back(persistent);
  for (eng::Scene* scene : scenes) {
    if (!scene) continue;
    for (eng::GameObject* root : scene->RootObjects())
      for (LoadingTransition* found : root->GetComponentsInChildren<LoadingTransition>(true)) return found;
  }
  return nullptr;
}

void LoadingTransition::Register() {
  Instance = eng::Ref<LoadingTransition>(this);
  if (eng::Canvas* c = graphicRaycaster.Get()) c->sortingOrder = SORTING_ORDER;
  Hide();
  eng::GameObject::DontDestroyOnLoad(&gameObject());
}

void LoadingTransition::CheckRegister() {
  // Create registers early and Awake calls this again on first activation. Without the flag that
  // second call would run Hide in the middle of the first Show.
  if (_register) return;
  Register();
  _register = true;
}

void LoadingTransition::Show(int index) {
  const int count = static_cast<int>(activeOnShows.size());
  // The upper bound is the count itself, not the last index: with two pictures, 5 becomes 2 and
  // matches none, while -1 becomes 0.
  index = std::clamp(index, 0, count);
  // Activating a hidden overlay runs OnEnable and so starts the ForceHide timer; one that is
  // already active keeps its earlier timer.
  gameObject().SetActive(true);
  for (int i = 0; i < count; ++i)
    if (eng::GameObject* picture = activeOnShows[static_cast<std::size_t>(i)].Get()) picture->SetActive(i == index);
}

void LoadingTransition::Hide() { gameObject().SetActive(false); }

void LoadingTransition::SetAlpha(float alpha) {
  if (eng::CanvasGroup* g = canvasGroup.Get()) g->alpha = alpha;
}

void LoadingTransition::SetBlocking(bool on) {
  if (eng::Canvas* c = graphicRaycaster.Get()) c->blocksAllInput = on;
  if (eng::CanvasGroup* g = canvasGroup.Get()) g->blocksRaycasts = on;
}

eng::Routine LoadingTransition::LoadingIn(int index) {
  eng::Ref<LoadingTransition> self(this);
  Show(index);
  // The group still has the alpha of its last use, so it is cleared before a frame can show it.
  // Blocking starts ahead of the fade, so taps cannot slip through while the overlay is faint.
  SetAlpha(0);
  SetBlocking(true);
  co_await FadeIn(self);
  if (LoadingTransition* o = self.Get()) co_await eng::WaitRealtime(o->delay_after_in_load_before_ads.Value());
}

eng::Routine LoadingTransition::LoadingOut(std::function<void()> actionAfterShow) {
  eng::Ref<LoadingTransition> self(this);
  co_await eng::WaitRealtime(delay_after_ads_to_action.Value());
  // Runs before the overlay is looked up, so a destroyed overlay does not by itself cancel the
  // follow-up. The lookup has to come afterwards, as the action may destroy the overlay too.
  if (actionAfterShow) actionAfterShow();
  LoadingTransition* o = self.Get();
  if (!o) co_return;
  o->SetBlocking(false);
  float t = 0;
  for (;;) {
    t += eng::Time::UnscaledDeltaTime();
    co_await eng::NextFrame();
    o = self.Get();
    if (!o) co_return;
    // The last value can fall below 0, but Hide follows in the same step, before another frame.
    o->SetAlpha(1 - t / FADE_SECONDS);
    if (t >= FADE_SECONDS) {
      o->Hide();
      co_return;
    }
  }
}

eng::Routine LoadingTransition::ForceHide() {
  eng::Ref<LoadingTransition> self(this);
  const float d1 = delay_after_in_load_before_ads.Value();
  // Counted from activation, so the fade-in is included: a delay of 1 s gives 1 + 1 + 1 = 3 s.
  co_await eng::WaitRealtime(d1 + 1.0f + d1);
  if (LoadingTransition* o = self.Get()) o->Hide();
}

void LoadingTransition::OnEnable() {
  // Hiding deactivates the object, which ends this routine, so it only acts on an overlay still up.
  StartRoutine(ForceHide());
}

void LoadingTransition::DeclareWiring(eng::Wiring& w) const {
  w.Ref("graphicRaycaster", graphicRaycaster);
  w.Ref("canvasGroup", canvasGroup);
  w.Check("activeOnShows", !activeOnShows.empty(), "the overlay has no picture to show");
}

// ---- Picture animations ----

void FadeScript::OnEnable() {
  if (eng::Image* i = img.Get()) i->color.a = 0;
  StartRoutine(Blink());
}

eng::Routine FadeScript::Blink() {
  eng::Ref<FadeScript> self(this);
  const eng::Image* image = img.Get();
  if (!image) co_return;
  // Only red, green and blue are used from this copy. A tint given to the image later is
  // overwritten by the next blink step.
  const eng::Color colour = image->color;
  co_await eng::WaitRealtime(delay);
  float t = 0;
  bool up = true;
  for (;;) {
    FadeScript* f = self.Get();
    if (!f) co_return;
    t += eng::Time::DeltaTime();
    if (f->time > 0 && t >= f->time) {
      // The overshoot carries into the next half. With the default values, t = 1.05 leaves 0.05,
      // and after the pause the way down starts at 0.1 + 0.9 * 0.95 = 0.955.
      t -= f->time;
      const float pause = up ? f->delayEach.x : f->delayEach.y;
      up = !up;
      co_await eng::WaitRealtime(pause);
      f = self.Get();
      if (!f) co_return;
    }
    // A `time` of 0 or less never flips direction, so the image stays at fromTo.y.
    const float k = f->time > 0 ? t / f->time : 1;
    const float a = f->fromTo.x + (f->fromTo.y - f->fromTo.x) * (up ? k : 1 - k);
    if (eng::Image* i = f->img.Get()) i->color = {colour.r, colour.g, colour.b, a};
    co_await eng::NextFrame();
  }
}

void RotateScriptSnap::OnEnable() { StartRoutine(Spin()); }

eng::Routine RotateScriptSnap::Spin() {
  eng::Ref<RotateScriptSnap> self(this);
  // Steps are due on a fixed real-time grid, so frame rounding never slows the spinner down.
  double due = eng::Time::RealtimeSinceStartup() + time;
  for (;;) {
    // The small slack lets a frame that lands on the due time count despite rounding.
    co_await eng::WaitUntil([due] { return eng::Time::RealtimeSinceStartup() >= due - 1e-9; });
    RotateScriptSnap* s = self.Get();
    if (!s) co_return;
    eng::Transform& t = s->transform();
    t.SetLocalRotation(t.LocalRotation() + s->angle);
    // Advances from the previous due time, not from now, so steps missed in a long frame are made
    // up. The 0.1 fallback keeps the due time moving when `time` is not positive; otherwise the
    // wait would always be met.
    due += s->time > 0 ? s->time : 0.1f;
  }
}

void RotateScriptSmooth::Update() {
  eng::Transform& t = transform();
  // At 120 degrees per second, a frame of 0.02 s adds 2.4 degrees.
  t.SetLocalRotation(t.LocalRotation() + rotateVector.z * eng::Time::UnscaledDeltaTime());
}

}  // namespace game
