/*
 * Moves the first child upwards while fading its label, computing both from the time since the
 * object was enabled. Awake has to record the label's alphas before Apply first scales them;
 * enabling again restarts the flight.
 */
#include "game/foundation/ScorePopupFly.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/TextLabel.h"

namespace game {

void ScorePopupFly::Awake() {
  if (transform().ChildCount() == 0) return;
  if (auto* label = transform().GetChild(0)->GetComponent<eng::TextLabel>()) {
    textAlpha_ = label->color.a;
    outlineAlpha_ = label->outlineColor.a;
  }
}

void ScorePopupFly::OnEnable() {
  elapsed_ = 0;
  Apply();
}

void ScorePopupFly::Update() {
  elapsed_ += eng::Time::DeltaTime();
  Apply();
}

void ScorePopupFly::Apply() {
  if (transform().ChildCount() == 0) return;
  eng::GameObject* number = transform().GetChild(0);
  const float t = flight > 0 ? std::clamp(elapsed_ / flight, 0.0f, 1.0f) : 1.0f;
  // Ease-out: the rise is fast at first, so at t = 0.5 the number has covered 0.75 of the way.
  const float eased = 1 - (1 - t) * (1 - t);
  number->transform().SetLocalPosition({0, rise * eased, 0});
  if (auto* label = number->GetComponent<eng::TextLabel>()) {
    const float fadeSpan = flight - fadeFrom;
    // With flight 1 and fadeFrom 0.6, the fade is half done at 0.8 seconds. If no span is left,
    // the label vanishes at the end of the flight.
    const float fade = fadeSpan > 0 ? std::clamp((elapsed_ - fadeFrom) / fadeSpan, 0.0f, 1.0f) : (t >= 1 ? 1.0f : 0.0f);
    label->color.a = textAlpha_ * (1 - fade);
    label->outlineColor.a = outlineAlpha_ * (1 - fade);
  }
}

}  // namespace game
