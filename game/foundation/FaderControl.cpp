/*
 * Runs a fade as one coroutine, FadeRoutine, which waits for Blend twice and calls the callback
 * between the two. SetActive and SetAlpha reach the image through its reference, and Create wires
 * that reference up when the fader is built from code.
 */
#include "game/foundation/FaderControl.h"

#include "engine/core/Wiring.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

FaderControl* FaderControl::Create() {
  auto* root = eng::RectTransform::Create("Fader", nullptr);
  auto* canvas = root->gameObject().AddComponent<eng::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = SORTING_ORDER;
  auto* cover = eng::RectTransform::Create("ImgFader", &root->gameObject());
  cover->Stretch();
  auto* img = cover->gameObject().AddComponent<eng::Image>();
  // Starts fully transparent as well as disabled, so enabling it does not flash black.
  img->color = eng::Color(0, 0, 0, 0);
  img->SetEnabled(false);
  auto* fader = root->gameObject().AddComponent<FaderControl>();
  fader->image = img;
  return fader;
}

void FaderControl::Fade(float delay, std::function<void()> fn) { StartRoutine(FadeRoutine(delay, std::move(fn))); }

void FaderControl::SetActive(bool isActive) {
  image.Call([isActive](eng::Image& i) { i.SetEnabled(isActive); });
}

void FaderControl::SetAlpha(float alpha) {
  image.Call([alpha](eng::Image& i) { i.color.a = std::clamp(alpha, 0.0f, 1.0f); });
}

eng::Routine FaderControl::Blend(float from, float to) {
  // The timer advances before each step, so the last step passes the end and is clamped. With a
  // duration of 0.5 s and frames of 0.2 s, t runs 0.4, 0.8, 1.
  for (float timer = 0; timer <= durationFade;) {
    timer += eng::Time::UnscaledDeltaTime();
    // A zero duration covers at once instead of dividing by it.
    const float t = durationFade > 0 ? std::min(timer / durationFade, 1.0f) : 1.0f;
    SetAlpha(from + (to - from) * t);
    co_await eng::NextFrame();
  }
}

eng::Routine FaderControl::FadeRoutine(float delay, std::function<void()> fn) {
  co_await eng::Wait(delay);
  SetActive(true);
  // Clears any alpha left over before the first step is drawn.
  SetAlpha(0);
  co_await Blend(0, 1);
  SetAlpha(1);
  if (fn) fn();
  co_await eng::Wait(HOLD_SECONDS);
  co_await Blend(1, 0);
  SetAlpha(0);
  SetActive(false);
}


void FaderControl::DeclareWiring(eng::Wiring& w) const { w.Ref("image", image); }

}  // namespace game
