/*
 * Checks what the audio system reports about playback: position, playing state, the play log and
 * the number of device sources in use. Time is an input here. The fixture owns one headless system
 * and moves it by setting the engine time and then calling Update, so the expected ends of clips
 * are plain arithmetic and no test waits on the real clock. Tests that need other options, two
 * systems, or a system that dies before its source build their own instead of using the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace {

// Longest frame of RunFor, in seconds; the last frame of a run may be shorter.
constexpr double STEP = 1.0 / 60.0;

// A quiet sine clip of `seconds` at 22.05 kHz.
std::shared_ptr<const eng::AudioClip> Tone(double seconds, const char* name = "tone") {
  const int rate = 22050;
  // One second gives exactly 22050 samples, which is why a test can compare Length() with 1.0.
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(3000 * std::sin(0.05 * i));
  return eng::AudioClip::FromSamples(std::move(s), 1, rate, name);
}

class AudioTest : public ::testing::Test {
 protected:
  // Advances the engine clock in fixed frames, as the engine loop does.
  void RunFor(double seconds) {
    // Counts from the fixture's own clock, so successive runs add up.
    const double end = now + seconds;
    // The slack stops a rounding error in the summed frames from adding one more, nearly empty
    // frame.
    while (now + 1e-9 < end) {
      now = std::min(end, now + STEP);
      audio.SetTime(now);
      audio.Update();
    }
  }
  // Reaches `t` in a single update, skipping the frames between. `t` must not lie before the
  // current time, because SetTime refuses to go back.
  void JumpTo(double t) {
    now = t;
    audio.SetTime(now);
    audio.Update();
  }

  // A fresh system for each test, gone again before the next one starts. A system created while
  // another is alive gets no output.
  eng::AudioSystem audio{eng::AudioOptions{.headless = true}};
  double now = 0;
};

}  // namespace

TEST_F(AudioTest, HeadlessRunUsesTheNullOutput) { EXPECT_EQ(audio.Backend(), eng::AudioBackend::Null); }

TEST_F(AudioTest, PlayTimeIsClipLengthOverPitch) {
  auto clip = Tone(1.0);
  ASSERT_DOUBLE_EQ(clip->Length(), 1.0);
  struct Case {
    float pitch;
    double playSeconds;
  };
  // Pitch 2 plays the 1 s clip in 0.5 s, pitch 0.5 in 2 s. Time() counts seconds of the clip, not
  // of the clock, so it reads 0.5 at half the play time for all three.
  for (Case c : {Case{1.0f, 1.0}, Case{2.0f, 0.5}, Case{0.5f, 2.0}}) {
    eng::AudioSource src = audio.CreateSource();
    src.SetClip(clip);
    src.SetPitch(c.pitch);
    // The clock runs on from case to case: the second one starts at 1.01, not at 0.
    const double start = now;
    src.Play();
    JumpTo(start + c.playSeconds * 0.5);
    EXPECT_TRUE(src.IsPlaying()) << c.pitch;
    EXPECT_NEAR(src.Time(), 0.5, 1e-9) << "halfway through the clip at pitch " << c.pitch;
    JumpTo(start + c.playSeconds - 0.01);
    EXPECT_TRUE(src.IsPlaying()) << c.pitch;
    JumpTo(start + c.playSeconds + 0.01);
    EXPECT_FALSE(src.IsPlaying()) << c.pitch;
    EXPECT_EQ(src.Time(), 0);
  }
}

TEST_F(AudioTest, PitchChangeWhilePlayingKeepsPositionAndRescalesTheRest) {
  eng::AudioSource src = audio.CreateSource();
  src.SetClip(Tone(1.0));
  src.Play();
  JumpTo(0.5);
  // Half of the clip is left, and at pitch 2 it takes 0.25 s. The end moves from 1.0 to 0.75,
  // which the checks at 0.74 and 0.76 enclose.
  src.SetPitch(2.0f);
  EXPECT_NEAR(src.Time(), 0.5, 1e-9);
  JumpTo(0.74);
  EXPECT_TRUE(src.IsPlaying());
  JumpTo(0.76);
  EXPECT_FALSE(src.IsPlaying());
}

TEST_F(AudioTest, MutedSourcePlaysSilenceButReportsPlaying) {
  eng::AudioSource src = audio.CreateSource();
  src.SetClip(Tone(0.5, "pop"));
  src.SetVolume(0);
  src.Play();
  RunFor(0.4);
  EXPECT_TRUE(src.IsPlaying());
  EXPECT_EQ(src.Volume(), 0.0f);
  ASSERT_EQ(audio.PlayLog().size(), 1u);
  EXPECT_EQ(audio.PlayLog()[0].clip, "pop");
  // The log keeps the volume the source had at Play, so a muted start is still recorded.
  EXPECT_EQ(audio.PlayLog()[0].volume, 0.0f);
  RunFor(0.2);
  EXPECT_FALSE(src.IsPlaying());
}

TEST_F(AudioTest, VolumeChangesWhilePlayingAndIsClamped) {
  eng::AudioSource src = audio.CreateSource();
  src.SetClip(Tone(1.0));
  src.SetVolume(0.5f);
  src.Play();
  RunFor(0.1);
  // Adding 0.1f rounds upward here, so the last value set lies just above 1 and the exact
  // comparison below needs the clamp.
  for (float v = 0.5f; v < 1.05f; v += 0.1f) src.SetVolume(v);
  EXPECT_EQ(src.Volume(), 1.0f);
  src.SetVolume(-3);
  EXPECT_EQ(src.Volume(), 0.0f);
  EXPECT_TRUE(src.IsPlaying());
  // Volume changes leave the position alone: it still equals the 0.1 s that were run.
  EXPECT_NEAR(src.Time(), 0.1, 1e-9);
}

TEST_F(AudioTest, ManyOverlappingSourcesPlayAtOnce) {
  auto clip = Tone(1.0);
  // The vector grows while earlier sources play, so their handles are moved; playback has to
  // survive that.
  std::vector<eng::AudioSource> sources;
  for (int i = 0; i < 40; ++i) {
    sources.push_back(audio.CreateSource());
    sources.back().SetClip(clip);
    sources.back().Play();
    RunFor(0.01);
  }
  EXPECT_EQ(audio.PlayingCount(), 40);
  for (const auto& s : sources) EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(audio.DeviceSourcesInUse(), 40);
  EXPECT_EQ(audio.PlayLog().size(), 40u);
  // The sources start 0.01 s apart, the last at 0.39, so that one ends at 1.39.
  JumpTo(0.39 + 1.0 + 0.001);
  EXPECT_EQ(audio.PlayingCount(), 0);
  EXPECT_EQ(audio.DeviceSourcesInUse(), 0);
}

TEST(Audio, OutOfDeviceSourcesKeepsLogicalStateAndCatchesUp) {
  eng::LogCapture cap;
  eng::AudioSystem audio(eng::AudioOptions{.headless = true, .maxDeviceSources = 4});
  auto shortClip = Tone(0.2);
  auto longClip = Tone(2.0);
  std::vector<eng::AudioSource> sources;
  for (int i = 0; i < 10; ++i) {
    sources.push_back(audio.CreateSource());
    // The four short clips take all the device sources, and the six long ones have to wait.
    sources.back().SetClip(i < 4 ? shortClip : longClip);
    sources.back().Play();
  }
  EXPECT_EQ(audio.PlayingCount(), 10);
  EXPECT_EQ(audio.DeviceSourcesInUse(), 4);
  // Six sources went without, yet the warning is logged once.
  EXPECT_EQ(cap.Count("out of device sources"), 1);
  // Once the short clips end, waiting sources take over their device sources mid-clip.
  audio.SetTime(0.5);
  audio.Update();
  EXPECT_EQ(audio.PlayingCount(), 6);
  EXPECT_EQ(audio.DeviceSourcesInUse(), 4);
  // Waiting sources advance from their Play as well, so all six stand at 0.5 although two of them
  // still have no device source.
  for (int i = 4; i < 10; ++i) EXPECT_NEAR(sources[static_cast<std::size_t>(i)].Time(), 0.5, 1e-9);
}

TEST_F(AudioTest, LoopingKeepsPlayingAndWraps) {
  eng::AudioSource src = audio.CreateSource();
  src.SetClip(Tone(1.0, "music"));
  src.SetLoop(true);
  src.Play();
  RunFor(10.25);
  EXPECT_TRUE(src.IsPlaying());
  // Ten full passes and a quarter. The tolerance is wider than elsewhere because the clock is a
  // sum of some 600 frames.
  EXPECT_NEAR(src.Time(), 0.25, 1e-6);
  // Wrapping around is not a new start and adds no log entry.
  ASSERT_EQ(audio.PlayLog().size(), 1u);
  EXPECT_TRUE(audio.PlayLog()[0].loop);
  // Turning the loop off lets the current pass finish.
  src.SetLoop(false);
  // From 0.25 this reaches 0.95, still inside the pass; the next jump goes to 1.05, past its end.
  JumpTo(now + 0.7);
  EXPECT_TRUE(src.IsPlaying());
  JumpTo(now + 0.1);
  EXPECT_FALSE(src.IsPlaying());
}

TEST_F(AudioTest, PauseHoldsPositionAndResumeContinues) {
  eng::AudioSource src = audio.CreateSource();
  src.SetClip(Tone(1.0));
  src.Play();
  JumpTo(0.3);
  src.Pause();
  // The 4.7 s spent paused do not count. After Resume at 5.0 the remaining 0.7 s end at 5.7.
  JumpTo(5.0);
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_TRUE(src.IsPaused());
  EXPECT_NEAR(src.Time(), 0.3, 1e-9);
  src.Resume();
  JumpTo(5.69);
  EXPECT_TRUE(src.IsPlaying());
  JumpTo(5.71);
  EXPECT_FALSE(src.IsPlaying());
}

TEST_F(AudioTest, PlayRestartsAndStopEnds) {
  eng::AudioSource src = audio.CreateSource();
  src.SetClip(Tone(1.0, "a"));
  src.SetPitch(1.5f);
  src.Play();
  JumpTo(0.4);
  src.Play();
  EXPECT_EQ(src.Time(), 0);
  ASSERT_EQ(audio.PlayLog().size(), 2u);
  // Exact comparison works because JumpTo passes the literal 0.4 straight to the clock.
  EXPECT_EQ(audio.PlayLog()[1].startTime, 0.4);
  EXPECT_EQ(audio.PlayLog()[1].pitch, 1.5f);
  src.Stop();
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_EQ(audio.DeviceSourcesInUse(), 0);
  audio.ClearPlayLog();
  EXPECT_TRUE(audio.PlayLog().empty());
  // A new clip stops the old one and plays at the next Play.
  src.Play();
  src.SetClip(Tone(0.1, "b"));
  EXPECT_FALSE(src.IsPlaying());
  src.Play();
  EXPECT_EQ(audio.PlayLog().back().clip, "b");
}

TEST_F(AudioTest, BrokenCallsLogAndChangeNothing) {
  eng::LogCapture cap;
  eng::AudioSource src = audio.CreateSource();
  src.Play();
  EXPECT_TRUE(cap.Contains("without a clip", eng::LogLevel::Warning));
  EXPECT_TRUE(audio.PlayLog().empty());
  // NaN is false in a comparison such as `pitch <= 0`, so it and infinity need a check of their
  // own. All four values must be refused and logged.
  for (float bad : {0.0f, -1.0f, NAN, INFINITY}) src.SetPitch(bad);
  EXPECT_EQ(cap.Count("pitch must be > 0"), 4);
  EXPECT_EQ(src.Pitch(), 1.0f);
  JumpTo(2.0);
  // Goes round JumpTo to hand the system an earlier time; the refused value leaves the clock at
  // 2.0.
  audio.SetTime(1.0);
  EXPECT_TRUE(cap.Contains("cannot go back", eng::LogLevel::Warning));
  EXPECT_EQ(audio.Time(), 2.0);
}

TEST(Audio, SourceOutlivingItsSystemIsHarmless) {
  eng::AudioSource src;
  {
    eng::AudioSystem audio(eng::AudioOptions{.headless = true});
    src = audio.CreateSource();
    src.SetClip(Tone(1.0));
    src.Play();
    EXPECT_TRUE(src.Valid());
  }
  // Created after the system is gone, so it captures what the detached source logs and nothing
  // from the setup.
  eng::LogCapture cap;
  EXPECT_FALSE(src.Valid());
  EXPECT_FALSE(src.IsPlaying());
  src.Play();
  EXPECT_TRUE(cap.Contains("detached", eng::LogLevel::Warning));
  // A source that was never attached accepts the same calls as one that lost its system.
  eng::AudioSource empty;
  empty.Stop();
  EXPECT_FALSE(empty.IsPlaying());
}

TEST(Audio, SecondSystemRunsWithoutDeviceButBehavesTheSame) {
  eng::AudioSystem first(eng::AudioOptions{.headless = true});
  eng::LogCapture cap;
  eng::AudioSystem second(eng::AudioOptions{.headless = true});
  EXPECT_EQ(second.Backend(), eng::AudioBackend::None);
  EXPECT_TRUE(cap.Contains("another audio system", eng::LogLevel::Warning));
  eng::AudioSource src = second.CreateSource();
  src.SetClip(Tone(0.5));
  src.SetPitch(2);
  src.Play();
  second.SetTime(0.24);
  // Read right after SetTime, with no Update between: the logical state follows the clock itself.
  // At pitch 2 the 0.5 s clip ends at 0.25.
  EXPECT_TRUE(src.IsPlaying());
  second.SetTime(0.26);
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_EQ(second.DeviceSourcesInUse(), 0);
}

TEST_F(AudioTest, ReleasedSlotIsNotRevivedByAStaleSource) {
  eng::AudioSource a = audio.CreateSource();
  a.SetClip(Tone(1.0));
  eng::AudioSource moved = std::move(a);
  EXPECT_FALSE(a.Valid());
  // The right side is evaluated first, so the first slot is freed only once the new source exists,
  // and `b` is the one that may reuse it.
  moved = audio.CreateSource();  // releases the first slot
  eng::AudioSource b = audio.CreateSource();
  b.SetClip(Tone(1.0, "b"));
  b.Play();
  // `a` was moved from and must not reach the slot it once held, which may now belong to `b`.
  a.Stop();
  moved.Stop();
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_EQ(audio.PlayingCount(), 1);
}
