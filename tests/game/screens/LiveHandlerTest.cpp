/*
 * Checks the rules by which lives are lost, refilled and made unlimited, first on the static
 * LiveHandler functions and the stored preferences, then through the components that run on
 * frames. The clock is pinned at NOW and tests move it by hand, so expected times are exact sums.
 * One stored stamp serves two purposes: refills are counted from it, and unlimited lives end at it
 * plus their period. The display tests leave the updating to a LiveHandler component, and the last
 * test covers the refill effect on its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/LiveBonusCtr.h"
#include "game/screens/LiveDisplay.h"
#include "game/screens/LiveHandler.h"
#include "game/screens/Settings.h"
#include "support/WorldFixture.h"

namespace {

using eng::DateTime;
using game::LiveHandler;
using game::Settings;

constexpr std::int64_t MINUTE = DateTime::TICKS_PER_MINUTE;
constexpr std::int64_t SECOND = DateTime::TICKS_PER_SECOND;
constexpr std::int64_t HOUR = DateTime::TICKS_PER_HOUR;
// 2024-03-10 12:00:00 local.
const std::int64_t NOW = *DateTime::FromParts({2024, 3, 10, 12, 0, 0});

class LivesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Prefs::DeleteAll();
    DateTime::SetNowOverride(NOW);
    // These are statics and outlive a test: one test switches the handler off, and times left over
    // from another could otherwise be read here.
    LiveHandler::SetActiveHandle(true);
    LiveHandler::timeLeftBonus = 0;
    LiveHandler::timeUnLimitLive = 0;
  }
  void TearDown() override {
    DateTime::SetNowOverride(std::nullopt);
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  static std::string StoredStamp() { return eng::Prefs::GetString("time_stamp", "<none>"); }
  // Writes the whole state of an unlimited period. The stamp goes to the same key the refill
  // counts from, so starting a period also replaces the refill stamp.
  static void Unlimited(std::int64_t stamp, std::int64_t period) {
    Settings::SetUnLimitLive(1);
    Settings::SetTimeUnLimitLive(period);
    LiveHandler::SetTimeStamp(stamp);
  }
};

TEST_F(LivesTest, LivesRefillFromTheStoredStamp) {
  struct Case {
    const char* name;
    std::int32_t lives;
    std::string stamp;  // stored text; "-" leaves the key missing
    std::int32_t livesAfter;
    std::string stampAfter;
    std::int64_t timeLeftBonus;  // checked when the lives stay below the maximum
    const char* text;
  };
  const auto at = [](std::int64_t offset) { return std::to_string(NOW + offset); };
  // An interval is five minutes and five lives are the maximum. Twelve minutes hold two whole
  // intervals, so 3 lives become 5; seven minutes hold one, so 2 become 3 and the time left is 5 -
  // 2 = 3 minutes. When lives are added the stamp moves to now, not to the end of the last whole
  // interval. A null text skips the check of the time left.
  const Case cases[] = {
      {"two intervals, the rest lost", 3, at(-12 * MINUTE), 5, at(0), 0, nullptr},
      {"not yet an interval", 4, at(-(4 * MINUTE + 30 * SECOND)), 4, at(-(4 * MINUTE + 30 * SECOND)), 30 * SECOND,
       "00:30"},
      {"exactly one interval", 4, at(-5 * MINUTE), 5, at(0), 0, nullptr},
      {"one of two, the remainder lost", 2, at(-7 * MINUTE), 3, at(0), 5 * MINUTE - 2 * MINUTE, "03:00"},
      {"a long absence fills up", 0, at(-26 * HOUR), 5, at(0), 0, nullptr},
      {"full lives leave the stamp", 5, at(-60 * MINUTE), 5, at(-60 * MINUTE), 0, nullptr},
      // A stamp ahead of the clock (set back since) restarts at now: never more than one interval to wait.
      {"clock set back twelve minutes", 3, at(12 * MINUTE), 3, at(0), 5 * MINUTE, "05:00"},
      {"clock set back half a minute", 3, at(30 * SECOND), 3, at(0), 5 * MINUTE, "05:00"},
      {"clock set back a year", 3, at(365 * 24 * HOUR), 3, at(0), 5 * MINUTE, "05:00"},
      {"unset stamp starts now", 3, "0", 3, at(0), 5 * MINUTE, "05:00"},
      {"missing stamp starts now", 3, "-", 3, at(0), 5 * MINUTE, "05:00"},
      {"text that is not a number", 3, "12:00 yesterday", 3, at(0), 5 * MINUTE, "05:00"},
      {"number beyond 64 bits", 3, "99999999999999999999999", 3, at(0), 5 * MINUTE, "05:00"},
      {"stamp before the clock's range", 3, "-5", 3, at(0), 5 * MINUTE, "05:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Prefs::DeleteAll();
    Settings::SetLives(c.lives);
    if (c.stamp != "-") eng::Prefs::SetString("time_stamp", c.stamp);
    // No row expects -1, so a value the update failed to write cannot pass for a result.
    LiveHandler::timeLeftBonus = -1;
    LiveHandler::UpdateLives();
    EXPECT_EQ(Settings::GetLives(), c.livesAfter);
    EXPECT_EQ(StoredStamp(), c.stampAfter);
    if (c.text) {
      EXPECT_EQ(LiveHandler::timeLeftBonus, c.timeLeftBonus);
      EXPECT_EQ(LiveHandler::MinutesSecondsText(LiveHandler::timeLeftBonus), c.text);
    }
  }
}

TEST_F(LivesTest, LosingALifeStartsTheIntervalOnlyFromFull) {
  // The emptied store reads as five lives, which is full. An hour-old stamp is twelve intervals
  // and would refill the lost life at the next update if the loss did not restart it.
  LiveHandler::SetTimeStamp(NOW - HOUR);
  LiveHandler::MinusLive();
  EXPECT_EQ(Settings::GetLives(), 4);
  EXPECT_EQ(StoredStamp(), std::to_string(NOW)) << "the first interval starts when lives drop below full";

  DateTime::SetNowOverride(NOW + MINUTE);
  LiveHandler::MinusLive();
  EXPECT_EQ(Settings::GetLives(), 3);
  EXPECT_EQ(StoredStamp(), std::to_string(NOW)) << "a second loss keeps the running interval";

  Settings::SetLives(0);
  LiveHandler::MinusLive();
  // Reads the stored key itself, so a count below zero could not hide behind the getter.
  EXPECT_EQ(eng::Prefs::GetInt("current_live", -1), 0);

  Settings::SetLives(5);
  Unlimited(NOW, HOUR);
  LiveHandler::MinusLive();
  EXPECT_EQ(Settings::GetLives(), 5) << "no life is lost while lives are unlimited";
  // The clock is at NOW + MINUTE and lives are full, so an ordinary loss would have moved the
  // stamp; it still reads NOW.
  EXPECT_EQ(StoredStamp(), std::to_string(NOW));
}

TEST_F(LivesTest, UnlimitedLivesRunOnTheirTimerThenTheOldStampRefills) {
  Settings::SetLives(2);
  // Ten of the sixty minutes are used up, which leaves 50. The same stamp is two refill intervals
  // old, yet the lives stay at 2 while the period runs.
  Unlimited(NOW - 10 * MINUTE, HOUR);
  LiveHandler::UpdateLives();
  EXPECT_EQ(LiveHandler::timeUnLimitLive, 50 * MINUTE);
  EXPECT_EQ(LiveHandler::HoursMinutesSecondsText(LiveHandler::timeUnLimitLive), "00:50:00");
  EXPECT_EQ(Settings::GetLives(), 2) << "no refill while unlimited";

  // Exactly stamp plus period: zero ticks are left, and zero still counts as unlimited.
  DateTime::SetNowOverride(NOW - 10 * MINUTE + HOUR);
  LiveHandler::UpdateLives();
  EXPECT_TRUE(Settings::GetUnLimitLive()) << "the last tick of the period is still unlimited";

  // The first update past the end clears the flag and the period but keeps the stamp, which the
  // next update then counts from.
  DateTime::SetNowOverride(NOW - 10 * MINUTE + HOUR + SECOND);
  LiveHandler::UpdateLives();
  EXPECT_FALSE(Settings::GetUnLimitLive());
  EXPECT_EQ(eng::Prefs::GetInt("un_limit_live", -1), 0);
  EXPECT_EQ(eng::Prefs::GetString("time_un_limit_live"), "0");
  EXPECT_EQ(Settings::GetLives(), 2) << "expiry alone adds nothing";

  // 3601 seconds hold twelve intervals of 300, but the maximum stops the count at 5.
  LiveHandler::UpdateLives();
  EXPECT_EQ(Settings::GetLives(), 5) << "the next update counts more than an hour from the old stamp";
  EXPECT_EQ(StoredStamp(), std::to_string(NOW - 10 * MINUTE + HOUR + SECOND));
}

// An hour won at NOW, with the clock then moved about: the hour ends at the stamp plus the period on every
// path, so a clock moved back and returned loses nothing of it and a clock left alone ends it on time.
TEST_F(LivesTest, UnlimitedLivesEndAtTheStampPlusTheirPeriodWhereverTheClockWent) {
  struct Step {
    std::int64_t at;    // the clock, from NOW
    std::int64_t left;  // unlimited lives left after the update; below 0 when they ended there
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const std::int64_t DAY = 24 * HOUR;
  const std::int64_t Y2000 = *DateTime::FromParts({2000, 1, 1, 12, 0, 0}) - NOW;
  // Time left is stamp plus period minus clock, with the stamp at offset 0. A day back gives 60 +
  // 1440 = 1500 minutes, more than the period itself; at twenty minutes it is 60 - 20 = 40 again.
  // The last two rows finish past the end, so their time left goes below zero.
  const Case cases[] = {
      {"a day back, then the clock again",
       {{10 * MINUTE, 50 * MINUTE}, {-DAY, DAY + HOUR}, {20 * MINUTE, 40 * MINUTE}}},
      {"ten minutes back and forth, three times",
       {{20 * MINUTE, 40 * MINUTE},
        {10 * MINUTE, 50 * MINUTE},
        {20 * MINUTE, 40 * MINUTE},
        {10 * MINUTE, 50 * MINUTE},
        {20 * MINUTE, 40 * MINUTE},
        {10 * MINUTE, 50 * MINUTE},
        {20 * MINUTE, 40 * MINUTE}}},
      {"to the year 2000 and back", {{5 * MINUTE, 55 * MINUTE}, {Y2000, HOUR - Y2000}, {30 * MINUTE, 30 * MINUTE}}},
      {"back before the hour began", {{50 * MINUTE, 10 * MINUTE}, {-HOUR, 2 * HOUR}, {55 * MINUTE, 5 * MINUTE}}},
      {"left alone", {{30 * MINUTE, 30 * MINUTE}, {HOUR, 0}, {HOUR + SECOND, -SECOND}}},
      {"back and forth, then on to the end", {{-DAY, DAY + HOUR}, {HOUR - SECOND, SECOND}, {HOUR + MINUTE, -MINUTE}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Prefs::DeleteAll();
    Settings::SetLives(2);
    Unlimited(NOW, HOUR);
    // The steps of a row run on one store without a reset between them, so anything an earlier
    // clock left behind would show in a later step.
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.at / SECOND);
      DateTime::SetNowOverride(NOW + step.at);
      LiveHandler::UpdateLives();
      EXPECT_EQ(LiveHandler::timeUnLimitLive, step.left);
      EXPECT_EQ(Settings::GetUnLimitLive(), step.left >= 0);
      // The stored period is not counted down: it stays at the full hour and drops to 0 when the
      // period ends.
      EXPECT_EQ(Settings::GetTimeUnLimitLive(), step.left >= 0 ? HOUR : 0);
      EXPECT_EQ(StoredStamp(), std::to_string(NOW)) << "the stamp is not moved while lives are unlimited";
      EXPECT_EQ(Settings::GetLives(), 2);
    }
  }
}

// What the store holds besides the stamp and the period decides nothing: an older build's record of the latest
// clock seen is neither read nor written. A stamp that cannot be a time restarts the period at now, which keeps
// the arithmetic within range.
TEST_F(LivesTest, UnlimitedLivesReadOnlyTheirStampAndPeriod) {
  struct Case {
    const char* what;
    std::string stamp;
    const char* seen;  // an older build's "un_limit_live_seen"; null when absent
    std::int64_t left;
    std::string stampAfter;
  };
  const auto at = [](std::int64_t offset) { return std::to_string(NOW + offset); };
  // Unlike the refill, which restarts a stamp ahead of the clock, an unlimited period keeps it:
  // three hours ahead leaves 3 + 1 = 4 hours. Only a stamp that cannot be a time is replaced by
  // now, which gives the full hour again.
  const Case cases[] = {
      {"an old record of a later clock", at(-10 * MINUTE), "700000000000000000", 50 * MINUTE, at(-10 * MINUTE)},
      {"an old record of an earlier clock", at(-10 * MINUTE), "1", 50 * MINUTE, at(-10 * MINUTE)},
      {"an old record that is no number", at(-10 * MINUTE), "soon", 50 * MINUTE, at(-10 * MINUTE)},
      {"a stamp ahead of the clock is kept", at(3 * HOUR), nullptr, 4 * HOUR, at(3 * HOUR)},
      {"a stamp beyond the clock's range", "9223372036854775807", nullptr, HOUR, at(0)},
      {"a stamp before the clock's range", "-9223372036854775807", nullptr, HOUR, at(0)},
      {"a stamp that is no number", "noon", nullptr, HOUR, at(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Prefs::DeleteAll();
    Settings::SetUnLimitLive(1);
    Settings::SetTimeUnLimitLive(HOUR);
    eng::Prefs::SetString("time_stamp", c.stamp);
    if (c.seen) eng::Prefs::SetString("un_limit_live_seen", c.seen);
    LiveHandler::UpdateLives();
    EXPECT_EQ(LiveHandler::timeUnLimitLive, c.left);
    EXPECT_TRUE(Settings::GetUnLimitLive());
    EXPECT_EQ(StoredStamp(), c.stampAfter);
    EXPECT_EQ(eng::Prefs::GetString("un_limit_live_seen", "<none>"), c.seen ? c.seen : "<none>");
  }
}

TEST_F(LivesTest, TheComponentUpdatesEverySeventhFrameWhileActive) {
  Settings::SetLives(3);
  LiveHandler::SetTimeStamp(NOW - 6 * MINUTE);
  eng::GameObject::Create("Lives")->AddComponent<LiveHandler>();
  // Six minutes are enough for one life, but it arrives with the seventh frame, not before.
  Frames(6);
  EXPECT_EQ(Settings::GetLives(), 3);
  Frames(1);
  EXPECT_EQ(Settings::GetLives(), 4);

  LiveHandler::SetTimeStamp(NOW - 6 * MINUTE);
  LiveHandler::SetActiveHandle(false);
  Frames(21);
  EXPECT_EQ(Settings::GetLives(), 4);
  LiveHandler::SetActiveHandle(true);
  // Seven frames in a row hold one update wherever the frame count stood when the handler was
  // switched off.
  Frames(7);
  EXPECT_EQ(Settings::GetLives(), 5);
}

TEST_F(LivesTest, DurationTextsUseTheTimeComponents) {
  // Parts are cut, not rounded: half a second short of an hour reads 59:59. Each text shows only
  // its own components, so the minutes text drops the hours, 25 hours lose their day and read
  // 01:00:00, and a negative time reads as zero.
  struct Case {
    std::int64_t ticks;
    const char* ms;
    const char* hms;
  } cases[] = {
      {0, "00:00", "00:00:00"},
      {HOUR - SECOND / 2, "59:59", "00:59:59"},
      {2 * HOUR + 3 * MINUTE + 4 * SECOND, "03:04", "02:03:04"},
      {25 * HOUR, "00:00", "01:00:00"},
      {-SECOND, "00:00", "00:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LiveHandler::MinutesSecondsText(c.ticks), c.ms) << c.ticks;
    EXPECT_EQ(LiveHandler::HoursMinutesSecondsText(c.ticks), c.hms) << c.ticks;
  }
}

class LiveDisplayTest : public LivesTest {
 protected:
  void SetUp() override {
    LivesTest::SetUp();
    // The display tests do not call UpdateLives themselves; this component does it every seventh
    // frame, which is why they run frames in sevens.
    eng::GameObject::Create("Lives")->AddComponent<LiveHandler>();
    auto* root = eng::GameObject::Create("Counter");
    lives = eng::RectTransform::Create("Lives", root)->gameObject().AddComponent<eng::Text>();
    time = eng::RectTransform::Create("Time", root)->gameObject().AddComponent<eng::Text>();
    addIcon = eng::GameObject::Create("AddLive", root);
    heart = eng::GameObject::Create("Heart", root);
  }
  // Called by each test after lives and stamp are stored, so the display starts from that state.
  game::LiveDisplay* MakeDisplay() {
    auto* d = eng::GameObject::Create("Display")->AddComponent<game::LiveDisplay>();
    d->liveText = lives;
    d->timeLeftText = time;
    d->addLiveIcon = addIcon;
    d->heartLimit = heart;
    return d;
  }
  eng::Text* lives = nullptr;
  eng::Text* time = nullptr;
  eng::GameObject* addIcon = nullptr;
  eng::GameObject* heart = nullptr;
};

TEST_F(LiveDisplayTest, CountsDownToTheNextLifeAndShowsFull) {
  Settings::SetLives(4);
  LiveHandler::SetTimeStamp(NOW - (4 * MINUTE + 30 * SECOND));
  game::LiveDisplay* display = MakeDisplay();
  bool popupOpen = true;
  auto* popupLives = eng::RectTransform::Create("PopupLives", nullptr)->gameObject().AddComponent<eng::Text>();
  auto* popupTime = eng::RectTransform::Create("PopupTime", nullptr)->gameObject().AddComponent<eng::Text>();
  // Reads the local by reference, so assigning popupOpen later closes the popup for the display.
  display->moreLivesPopupOpen = [&] { return popupOpen; };
  display->popupLiveText = popupLives;
  display->popupTimeLeftText = popupTime;
  // Seven frames bring the first update and one more is to spare. 4:30 of the five minutes have
  // passed, so 00:30 is left.
  Frames(8);
  EXPECT_EQ(lives->text, "4");
  EXPECT_EQ(time->text, "00:30");
  EXPECT_EQ(popupLives->text, "4");
  EXPECT_EQ(popupTime->text, "00:30");
  EXPECT_TRUE(addIcon->ActiveSelf());

  DateTime::SetNowOverride(NOW + 20 * SECOND);
  Frames(7);
  EXPECT_EQ(time->text, "00:10");
  popupOpen = false;
  DateTime::SetNowOverride(NOW + 25 * SECOND);
  Frames(7);
  EXPECT_EQ(time->text, "00:05");
  EXPECT_EQ(popupTime->text, "00:10") << "a closed popup is left alone";

  DateTime::SetNowOverride(NOW + 31 * SECOND);
  Frames(7);
  EXPECT_EQ(lives->text, "5");
  EXPECT_EQ(time->text, "FULL");
  EXPECT_FALSE(addIcon->ActiveSelf());
}

TEST_F(LiveDisplayTest, FullLivesAtStartShowTheLocalisedFullText) {
  MakeDisplay();
  // One frame is too early for the handler's update, so these texts come from the display's own
  // start. It writes Full, where reaching the maximum later writes FULL; the tests expect both
  // spellings.
  Frames(1);
  EXPECT_EQ(lives->text, "5");
  EXPECT_EQ(time->text, "Full");
  EXPECT_FALSE(addIcon->ActiveSelf());
}

TEST_F(LiveDisplayTest, UnlimitedLivesHideTheHeartAndCountDownHours) {
  Settings::SetLives(3);
  Unlimited(NOW, HOUR);
  DateTime::SetNowOverride(NOW + SECOND / 2);
  MakeDisplay();
  Frames(8);
  EXPECT_FALSE(heart->ActiveSelf());
  EXPECT_EQ(time->text, "00:59:59") << "a fresh hour";

  DateTime::SetNowOverride(NOW + HOUR + SECOND);
  Frames(7);  // the handler ends the period and the display leaves unlimited mode
  EXPECT_TRUE(heart->ActiveSelf());
  EXPECT_EQ(Settings::GetLives(), 3);
  Frames(7);  // the handler refills from the old stamp
  EXPECT_EQ(Settings::GetLives(), 5);
  EXPECT_EQ(lives->text, "5");
  EXPECT_EQ(time->text, "FULL");
}

TEST_F(LivesTest, RefillEffectUsesAtMostItsHeartsAndReportsItsLength) {
  auto* root = eng::GameObject::Create("Effect");
  auto* effect = root->AddComponent<game::LiveBonusCtr>();
  for (int i = 0; i < 5; ++i) {
    auto* heartObject = eng::GameObject::Create("Heart", root);
    heartObject->SetActive(false);
    effect->liveObjs.emplace_back(heartObject);
    effect->liveImages.emplace_back(heartObject->AddComponent<eng::SpriteRenderer>());
  }
  effect->glow = eng::GameObject::Create("Glow", root);

  // Seven lives ask for more hearts than the five built, so that row equals the one for five. With
  // no heart at all the effect still lasts 1.15 seconds.
  struct Case {
    int liveCount;
    int hearts;
    float seconds;
  } cases[] = {{0, 0, 1.15f}, {2, 2, 1.25f}, {5, 5, 2.15f}, {7, 5, 2.15f}};
  for (const Case& c : cases) {
    for (auto& h : effect->liveObjs) h.Get()->SetActive(false);
    EXPECT_NEAR(effect->StartEffect({0, 5, 0}, c.liveCount), c.seconds, 1e-5f) << c.liveCount;
    int active = 0;
    for (auto& h : effect->liveObjs) active += h.Get()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, c.hearts) << c.liveCount;
  }

  // 2.15 * 60 = 129 frames and three to spare, the full length of the effect started by the last
  // row.
  Frames(static_cast<int>(2.15 * 60) + 3);
  for (int i = 0; i < 5; ++i) {
    eng::GameObject* h = effect->liveObjs[static_cast<std::size_t>(i)].Get();
    // At the end each heart is at the height passed to StartEffect and fully faded, the glow has
    // shrunk to nothing and the root is at normal scale.
    EXPECT_NEAR(h->transform().Position().y, 5, 1e-4f) << i;
    EXPECT_NEAR(effect->liveImages[static_cast<std::size_t>(i)].Get()->color.a, 0, 1e-4f) << i;
  }
  EXPECT_NEAR(effect->glow.Get()->transform().LocalScale().x, 0, 1e-4f);
  EXPECT_NEAR(root->transform().LocalScale().x, 1, 1e-4f);
}

}  // namespace
