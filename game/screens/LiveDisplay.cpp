/*
 * Turns the values LiveHandler last computed into the counter's texts. Start writes the initial
 * count; after that Update periodically runs Refresh, which takes either the unlimited or the
 * normal branch. Both measure their countdown against the same lastTime and pass a changed text on
 * to the popup.
 */
#include "game/screens/LiveDisplay.h"

#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Wiring.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "game/screens/LiveHandler.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
  text.Call([&](eng::Text& t) { t.text = value; });
}

void SetShown(const eng::Ref<eng::GameObject>& object, bool shown) {
  object.Call([&](eng::GameObject& o) { o.SetActive(shown); });
}

// Tested in both directions, since a countdown shrinks but jumps up when a new interval starts.
// From a lastTime of 100 s, 99.5 s leaves the text alone and 98.9 s rewrites it.
bool MovedMoreThanASecond(std::int64_t delta) {
  return delta > eng::DateTime::TICKS_PER_SECOND || delta < -eng::DateTime::TICKS_PER_SECOND;
}

}  // namespace

void LiveDisplay::Start() {
  lastLives = Settings::GetLives();
  SetText(liveText, std::to_string(lastLives));
  if (lastLives == Settings::GetMaxLive()) {
    SetText(timeLeftText, eng::Localization::Shared().GetLocalizeString("Full"));
    SetShown(addLiveIcon, false);
  }
}

void LiveDisplay::Update() {
  if (++count < UPDATE_EVERY_FRAMES) return;
  count = 0;
  Refresh();
}

void LiveDisplay::ShowFull() {
  SetText(timeLeftText, "FULL");
  SetShown(addLiveIcon, false);
}

void LiveDisplay::CopyToPopup() {
  // Calling an empty std::function throws, so the unset case is tested first.
  if (!moreLivesPopupOpen || !moreLivesPopupOpen()) return;
  liveText.Call([&](eng::Text& t) { SetText(popupLiveText, t.text); });
  timeLeftText.Call([&](eng::Text& t) { SetText(popupTimeLeftText, t.text); });
}

void LiveDisplay::DeclareWiring(eng::Wiring& w) const {
  w.Ref("liveText", liveText);
  w.Ref("timeLeftText", timeLeftText);
  // A counter that keeps a popup in step must know the popup's texts.
  if (moreLivesPopupOpen) {
    w.Ref("popupLiveText", popupLiveText);
    w.Ref("popupTimeLeftText", popupTimeLeftText);
  }
}

void LiveDisplay::Refresh() {
  if (Settings::GetUnLimitLive()) {
    // The flag limits the heart's switching to the moments unlimited lives begin and end.
    if (!isUnLimitSet) {
      isUnLimitSet = true;
      SetShown(heartLimit, false);
    }
    timeLeft = LiveHandler::timeUnLimitLive;
    deltaTime = timeLeft - lastTime;
    if (MovedMoreThanASecond(deltaTime)) {
      lastTime = timeLeft;
      SetText(timeLeftText, LiveHandler::HoursMinutesSecondsText(timeLeft));
      CopyToPopup();
    }
    return;
  }
  if (isUnLimitSet) {
    isUnLimitSet = false;
    SetShown(heartLimit, true);
  }
  const std::int32_t max = Settings::GetMaxLive();
  lives = Settings::GetLives();
  if (lives != lastLives) {
    lastLives = lives;
    SetText(liveText, std::to_string(lives));
    if (lives >= max) ShowFull();
  }
  timeLeft = LiveHandler::timeLeftBonus;
  deltaTime = timeLeft - lastTime;
  // LiveHandler stops recomputing timeLeftBonus at full lives, so without the lives check an old
  // value could overwrite "FULL".
  if (MovedMoreThanASecond(deltaTime) && lives < max) {
    lastTime = timeLeft;
    SetText(timeLeftText, LiveHandler::MinutesSecondsText(timeLeft));
    CopyToPopup();
  }
  // Catches full lives when the count itself did not change. ShowFull hides the icon, so the next
  // pass does not repeat it.
  if (lives == max && addLiveIcon && addLiveIcon.Get()->ActiveSelf()) ShowFull();
}

}  // namespace game
