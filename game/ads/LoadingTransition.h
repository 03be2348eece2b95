#pragma once
// The full-screen overlay around an interstitial: it fades in over 0.3 s of unscaled time and blocks touches,
// holds for the remote "delay_after_in_load_before_ads" (real seconds), lets the ad show, waits the remote
// "delay_after_ads_to_action", runs the caller's follow-up and fades out. One picture of `activeOnShows` is
// shown per request. Whenever the overlay appears it also arms a safety hide (in-delay + 1 + in-delay real
// seconds), so an overlay still up after a long ad disappears at once. It lives across scene loads; the
// boot scene builds it (Create). Main thread only.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "game/services/PlayerPrefRemote.h"

namespace eng {
class Canvas;
class CanvasGroup;
class Image;
class GameObject;
}  // namespace eng

namespace game {

class LoadingTransition : public eng::Component {
 public:
  static constexpr int SORTING_ORDER = 999;
  static constexpr float FADE_SECONDS = 0.3f;

  // The registered overlay (none until one registers).
  static inline eng::Ref<LoadingTransition> Instance;

  std::vector<eng::Ref<eng::GameObject>> activeOnShows;
  // The touch receiver: while it blocks, no press reaches anything below the overlay.
  eng::Ref<eng::Canvas> graphicRaycaster;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  PlayerPrefRemoteFloat delay_after_in_load_before_ads{"delay_after_in_load_before_ads", 1.0f};
  PlayerPrefRemoteFloat delay_after_ads_to_action{"delay_after_ads_to_action", 0.5f};

  // Builds the overlay (a spinner and a blinking "Loading" text), registered and hidden.
  static LoadingTransition* Create();
  // Any overlay in the loaded scenes or among the persistent objects, inactive ones included.
  static LoadingTransition* FindInLoadedScenes();

  void Register();
  void CheckRegister();
  bool Registered() const { return _register; }
  // Shows picture `index` only (clamped to 0..count; count shows none) and the overlay object.
  void Show(int index);
  void Hide();
  eng::Routine LoadingIn(int index);
  eng::Routine LoadingOut(std::function<void()> actionAfterShow);
  eng::Routine ForceHide();

  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void Awake() override { CheckRegister(); }
  void OnEnable() override;

 private:
  void SetAlpha(float alpha);
  void SetBlocking(bool on);
  bool _register = false;
};

// Blinks an image's alpha between fromTo.x and fromTo.y, pausing delayEach.x at the top and delayEach.y at the
// bottom; the blink runs on game time, the pauses on real time.
class FadeScript : public eng::Component {
 public:
  eng::Ref<eng::Image> img;
  float delay = 0;
  float time = 1;
  eng::Vec2 fromTo{0.1f, 1.0f};
  eng::Vec2 delayEach{0.2f, 0.2f};

 protected:
  void OnEnable() override;

 private:
  eng::Routine Blink();
};

// Turns its object by `angle` degrees every `time` real seconds (a stepping spinner that runs while paused).
class RotateScriptSnap : public eng::Component {
 public:
  float time = 0.1f;
  float angle = -45;

 protected:
  void OnEnable() override;

 private:
  eng::Routine Spin();
};

// Turns its object continuously by rotateVector degrees per unscaled second (z is the only axis drawn).
class RotateScriptSmooth : public eng::Component {
 public:
  eng::Vec3 rotateVector{0, 0, 120};

 protected:
  void Update() override;
};

}  // namespace game
