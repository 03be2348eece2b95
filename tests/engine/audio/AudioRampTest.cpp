// Ramped sources (music) never step the device's output: a start is taken in by the mixer at gain 0 and
// then ramped up, a stop, restart or release ramps down and keeps the device source until the mixer has
// heard it, while the logical state changes at once. Unramped sources keep their hard starts and stops.
// These run on OpenAL Soft's null output, which mixes in real time, so they wait on the real clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace {

using eng::RampKind;

std::shared_ptr<const eng::AudioClip> Loop(const char* name) {
  const int rate = 22050;
  std::vector<std::int16_t> s(static_cast<std::size_t>(rate));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(8000 * std::sin(0.05 * static_cast<double>(i)));
  return eng::AudioClip::FromSamples(std::move(s), 1, rate, name);
}

class AudioRamp : public ::testing::Test {
 protected:
  // Runs frames of 2 ms until `done` holds or 3 s of real time pass.
  bool Until(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      now += 0.002;
      audio.SetTime(now);
      audio.Update();
    }
    return true;
  }
  std::vector<RampKind> Kinds() const {
    std::vector<RampKind> kinds;
    for (const eng::RampRecord& r : audio.RampLog()) kinds.push_back(r.kind);
    return kinds;
  }
  bool Logged(RampKind kind) const {
    for (const eng::RampRecord& r : audio.RampLog())
      if (r.kind == kind) return true;
    return false;
  }

  eng::AudioSystem audio{eng::AudioOptions{.headless = true}};
  double now = 0;
};

enum class Action { Stop, Restart, Release, NewClip };

struct Case {
  const char* name;
  bool ramped;
  Action action;
  std::vector<RampKind> log;  // the ramp log from the first Play to the end, once the device is quiet
  int playingAfter;           // logical sources playing right after the action
};

TEST_F(AudioRamp, StartsAndStopsOfMusicRampAndOthersStep) {
  ASSERT_EQ(audio.Backend(), eng::AudioBackend::Null);
  const Case cases[] = {
      {"ramped stop", true, Action::Stop, {RampKind::In, RampKind::Out}, 0},
      {"ramped restart", true, Action::Restart, {RampKind::In, RampKind::Out, RampKind::In}, 1},
      {"ramped release", true, Action::Release, {RampKind::In, RampKind::Out}, 0},
      {"ramped new clip", true, Action::NewClip, {RampKind::In, RampKind::Out}, 0},
      {"plain stop", false, Action::Stop, {RampKind::Cut}, 0},
      {"plain restart", false, Action::Restart, {RampKind::Cut}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    audio.ClearPlayLog();
    std::optional<eng::AudioSource> src = audio.CreateSource();
    src->SetClip(Loop("music"));
    src->SetLoop(true);
    src->SetVolume(0.6f);
    src->SetRamped(c.ramped);
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    if (c.ramped) {
      EXPECT_TRUE(Kinds().empty()) << "the mixer takes the start in at gain 0 before it goes up";
      ASSERT_TRUE(Until([&] { return Logged(RampKind::In); }));
    } else {
      const auto heard = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
      Until([&] { return std::chrono::steady_clock::now() > heard; });
      EXPECT_TRUE(Kinds().empty());
    }
    switch (c.action) {
      case Action::Stop: src->Stop(); break;
      case Action::Restart: src->Play(); break;
      case Action::Release: src.reset(); break;
      case Action::NewClip: src->SetClip(Loop("other")); break;
    }
    if (src) {
      EXPECT_EQ(src->IsPlaying(), c.playingAfter == 1) << "the logical state changes at once";
    }
    EXPECT_EQ(audio.PlayingCount(), c.playingAfter);
    EXPECT_EQ(audio.DeviceSourcesInUse(), c.playingAfter);
    EXPECT_EQ(audio.DeviceSourcesFalling(), c.ramped ? 1 : 0);
    ASSERT_TRUE(Until([&] { return audio.DeviceSourcesFalling() == 0 && Kinds().size() >= c.log.size(); }));
    EXPECT_EQ(Kinds(), c.log);
    if (src) src->Stop();
    Until([&] { return audio.DeviceSourcesFalling() == 0; });
  }
}

TEST_F(AudioRamp, StopBeforeTheMixerTookTheStartInIsSilent) {
  eng::AudioSource src = audio.CreateSource();
  src.SetClip(Loop("music"));
  src.SetLoop(true);
  src.SetRamped(true);
  src.Play();
  src.Stop();
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_EQ(audio.DeviceSourcesFalling(), 0) << "still at gain 0: nothing to ramp";
  EXPECT_TRUE(audio.RampLog().empty());
}

}  // namespace
