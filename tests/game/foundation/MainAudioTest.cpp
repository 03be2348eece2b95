// The audio player: own and spare sources, the pitch of copies, the switches and their persistence, the
// win-music ramps, the staggered rescue sounds, and the persistent singleton.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/Audio.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/MainAudio.h"
#include "game/screens/MapHandle.h"
#include "game/foundation/SoundSettingMap.h"
#include "game/grid/GameManager.h"
#include "support/WorldFixture.h"

namespace game {
namespace {

using eng::GameObject;

// At the sixty frames a second these tests run at, this clip lasts 30 frames, so a wait of
// SHORT_CLIP * 60 + 2 = 32 frames is just past its end.
constexpr double SHORT_CLIP = 0.5;  // seconds
constexpr double LONG_CLIP = 2.0;

// Builds a mono clip of constant samples at 8000 per second, so 0.5 seconds gives 4000 samples,
// and provides it in memory as WAV bytes. The "Audio/" prefix belongs to the resource path only;
// table rows name the clip without it.
void ProvideClip(const std::string& name, double seconds) {
  const int rate = 8000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate), 1000);
  auto clip = eng::AudioClip::FromSamples(std::move(samples), 1, rate, name);
  eng::Resources::Provide("Audio/" + name, clip->ToWav());
}

// Each test builds a player over a small table, calls it, runs frames so that clips and routines
// advance, and then reads the play log, the lists of spare sources and the stored switches. Audio,
// prefs, random numbers and the game mode are process-wide state, so the fixture resets them
// around each test.
class MainAudioTest : public WorldTest {
 protected:
  // The prefs are emptied before a player exists, because the player reads its switches from them
  // as it starts. The fixed seed makes the random pitch of copies repeatable.
  void SetUp() override {
    WorldTest::SetUp();
    eng::Audio::Shutdown();
    // Steps the audio system in the PreUpdate phase of each frame, so that playing clips move on
    // and end in step with the frames a test runs.
    eng::World::AddHook(eng::FramePhase::PreUpdate, 30, [] { eng::Audio::Update(); });
    eng::Prefs::DeleteAll();
    eng::Random::SetGlobalSeed(7);
    ProvideClip("test_short", SHORT_CLIP);
    ProvideClip("test_long", LONG_CLIP);
    GameManager::modeGame = GameManager::ModGame::Pop_The_Top;
  }
  // Provided clips and stored switches outlive the world. Left in place, a stored "sound" of 0
  // would make the next test's player start muted.
  void TearDown() override {
    WorldTest::TearDown();
    eng::Audio::Shutdown();
    eng::Resources::ClearProvided();
    eng::Prefs::DeleteAll();
  }

  // Each row gives type, clip name, loop flag and volume. The volumes differ so that a test can
  // tell a restored table value from a default. BackgroundSelectMap loops without being a music
  // value, which separates rules based on the loop flag from rules based on the type.
  static AudioTableobj Table() {
    AudioTableobj table;
    table.listInputAudio = {
        {TypeAudio::bubble_break, "test_short", false, 0.8f},
        {TypeAudio::Button, "test_short", false, 0.5f},
        {TypeAudio::cat_rescue_1, "test_short", false, 1.0f},
        {TypeAudio::bg_guitar, "test_long", true, 0.6f},
        {TypeAudio::bg_timer, "test_long", true, 0.6f},
        {TypeAudio::bg_home, "test_long", true, 0.6f},
        {TypeAudio::bg_win, "test_long", true, 1.0f},
        {TypeAudio::BackgroundSelectMap, "test_long", true, 0.4f},
    };
    return table;
  }

  // The player is ready when AddComponent returns: tests read its sources and the static main
  // without running a frame. A second call while the first player lives gives a copy that is
  // already being destroyed.
  MainAudio* MakePlayer() {
    GameObject* host = GameObject::Create("MainAudio");
    return host->AddComponent<MainAudio>(Table());
  }

  // The log covers own sources and copies in the order they started. It comes back by reference,
  // so a later call also sees plays begun since.
  static const std::vector<eng::PlayRecord>& Plays() { return eng::Audio::System().PlayLog(); }
};

// The first play takes the type's own source at pitch 1. While that one is busy, the second takes
// a spare with a random pitch from 1.1 to 1.3, which leaves 9 of the 10 spares free.
TEST_F(MainAudioTest, ASecondPlayOfABusySoundGoesToASpareAtAHigherPitch) {
  MainAudio* audio = MakePlayer();
  audio->PlaySound(TypeAudio::bubble_break);
  audio->PlaySound(TypeAudio::bubble_break);
  ASSERT_EQ(Plays().size(), 2u);
  EXPECT_EQ(Plays()[0].pitch, 1.0f);
  EXPECT_GE(Plays()[1].pitch, 1.1f);
  EXPECT_LE(Plays()[1].pitch, 1.3f);
  EXPECT_EQ(Plays()[1].volume, 0.8f) << "the copy takes the own source's volume";
  EXPECT_EQ(audio->listFxSourcesBusy.size(), 1u);
  EXPECT_EQ(audio->listFxSourcesFree.size(), 9u);
}

// Twelve calls within one frame use the own source once and the ten spares once each, 1 + 10 = 11
// plays. The last call finds no source and is dropped rather than cutting off a sound that is
// playing.
TEST_F(MainAudioTest, TenSparesAreTheWholeBudgetAndComeBackAfterTheClipsLength) {
  MainAudio* audio = MakePlayer();
  for (int i = 0; i < 12; ++i) audio->PlaySound(TypeAudio::bubble_break);
  EXPECT_EQ(Plays().size(), 11u) << "own source, ten spares, the twelfth dropped";
  EXPECT_TRUE(audio->listFxSourcesFree.empty());
  // The lists hold indexes into additionSoundFxSources, not pointers. The index is read now
  // because the busy list is empty once the clips have ended.
  const std::size_t firstBusy = audio->listFxSourcesBusy.front();
  Frames(static_cast<int>(SHORT_CLIP * 60) + 2);
  EXPECT_EQ(audio->listFxSourcesFree.size(), 10u);
  EXPECT_TRUE(audio->listFxSourcesBusy.empty());
  // The raised pitch has to be undone on release, or it would stay with the source into its next
  // use.
  EXPECT_EQ(audio->additionSoundFxSources[firstBusy].Pitch(), 1.0f);
  EXPECT_EQ(audio->listFxSourcesFree.front(), firstBusy) << "released in the order they were taken";
}

// After 30 frames the two-second track is half a second in and still playing. Playing it again
// takes no spare, and a time below 0.01 shows that the source went back to the start instead of
// carrying on from 0.5.
TEST_F(MainAudioTest, AMusicTrackRestartsOnItsOwnSource) {
  MainAudio* audio = MakePlayer();
  audio->PlaySound(TypeAudio::bg_guitar);
  Frames(30);
  audio->PlaySound(TypeAudio::bg_guitar);
  ASSERT_EQ(Plays().size(), 2u);
  EXPECT_EQ(audio->listFxSourcesFree.size(), 10u);
  EXPECT_LT(audio->Source(TypeAudio::bg_guitar)->Time(), 0.01);
}

// Whether a busy sound restarts or gets a copy depends on IsBGMusic, not on the loop flag. This
// row loops, yet its second play takes a spare.
TEST_F(MainAudioTest, ALoopingRowThatIsNoMusicValueGetsACopy) {
  MainAudio* audio = MakePlayer();
  EXPECT_FALSE(MainAudio::IsBGMusic(TypeAudio::BackgroundSelectMap));
  audio->PlaySound(TypeAudio::BackgroundSelectMap);
  audio->PlaySound(TypeAudio::BackgroundSelectMap);
  EXPECT_EQ(audio->listFxSourcesBusy.size(), 1u);
}

// Walks the enum's whole name table and pins the numeric values, so adding or moving an enumerator
// in front of a music value fails here.
TEST_F(MainAudioTest, IsBGMusicHoldsExactlyForTheMusicValues) {
  int music = 0;
  for (const auto& [type, name] : eng::EnumNames<TypeAudio>::Table()) {
    const auto v = static_cast<int>(type);
    const bool expected = v <= 4 || (v >= 41 && v <= 43);
    EXPECT_EQ(MainAudio::IsBGMusic(type), expected) << name;
    music += expected;
  }
  // Values 0 to 4 give five and 41 to 43 give three, eight in all. The count of 75 has to match
  // the number of rows in the shipped table.
  EXPECT_EQ(music, 8);
  EXPECT_EQ(eng::EnumNames<TypeAudio>::Count(), 75);
}

// Switching sound off sets volumes to zero and stops nothing, so later plays still start and are
// logged, only silently.
TEST_F(MainAudioTest, SoundOffMutesByVolumeAndOnRestoresTheTableVolumes) {
  MainAudio* audio = MakePlayer();
  audio->SetSoundOff();
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(eng::Prefs::GetInt("sound", -1), 0);
  EXPECT_EQ(audio->sound, MainAudio::State::Off);
  EXPECT_EQ(audio->Source(TypeAudio::bg_guitar)->Volume(), 0.6f) << "music rows untouched";
  audio->PlaySound(TypeAudio::bubble_break);
  audio->PlaySound(TypeAudio::bubble_break);
  EXPECT_TRUE(audio->IsPlaying(TypeAudio::bubble_break));
  ASSERT_EQ(Plays().size(), 2u);
  EXPECT_EQ(Plays()[0].volume, 0.0f);
  EXPECT_EQ(Plays()[1].volume, 0.0f);

  audio->SetSoundOn();
  EXPECT_EQ(eng::Prefs::GetInt("sound", -1), 1);
  EXPECT_EQ(audio->Source(TypeAudio::bubble_break)->Volume(), 0.8f);
  EXPECT_EQ(audio->Source(TypeAudio::Button)->Volume(), 0.5f);
  // Switching sound on again restores the own sources from the table. A copy took its volume when
  // it started, here 0, and keeps that value until it ends.
  const std::size_t copy = audio->listFxSourcesBusy.front();
  EXPECT_EQ(audio->additionSoundFxSources[copy].Volume(), 0.0f) << "a copy already playing stays silent";
}

// This switch goes by the loop flag, so BackgroundSelectMap is muted with the rest although
// IsBGMusic is false for it. One-shot rows keep their volume.
TEST_F(MainAudioTest, TheMusicSwitchActsOnEveryLoopingRow) {
  MainAudio* audio = MakePlayer();
  audio->SetMusicOff();
  EXPECT_EQ(eng::Prefs::GetInt("music", -1), 0);
  EXPECT_EQ(audio->music, MainAudio::State::Off);
  for (TypeAudio t : {TypeAudio::bg_guitar, TypeAudio::bg_home, TypeAudio::BackgroundSelectMap})
    EXPECT_EQ(audio->Source(t)->Volume(), 0.0f) << eng::EnumNames<TypeAudio>::Name(t);
  EXPECT_EQ(audio->Source(TypeAudio::bubble_break)->Volume(), 0.8f);
  audio->SetMusicOn();
  EXPECT_EQ(audio->Source(TypeAudio::BackgroundSelectMap)->Volume(), 0.4f);
  EXPECT_EQ(audio->Source(TypeAudio::bg_guitar)->Volume(), 0.6f);
}

// The first player finds no keys, starts with both switches on and writes 1 for each. The second
// finds stored zeros and must start muted without any call to the switches.
TEST_F(MainAudioTest, StartAppliesTheStoredSwitchesAndStoresOnForMissingKeys) {
  {
    MainAudio* audio = MakePlayer();
    EXPECT_EQ(eng::Prefs::GetInt("sound", -1), 1);
    EXPECT_EQ(eng::Prefs::GetInt("music", -1), 1);
    EXPECT_EQ(audio->sound, MainAudio::State::On);
    // The frame completes the destruction. Without it the second player would meet a living first
    // one and destroy itself as a later copy.
    GameObject::Destroy(&audio->gameObject());
    Frames(1);
  }
  eng::Prefs::SetInt("sound", 0);
  eng::Prefs::SetInt("music", 0);
  MainAudio* audio = MakePlayer();
  EXPECT_EQ(audio->sound, MainAudio::State::Off);
  EXPECT_EQ(audio->music, MainAudio::State::Off);
  EXPECT_EQ(audio->Source(TypeAudio::bubble_break)->Volume(), 0.0f);
  EXPECT_EQ(audio->Source(TypeAudio::bg_home)->Volume(), 0.0f);
}

// StopSound reaches only the type's own source, so a copy of the same sound plays to its end.
// StopBgMusic ends the guitar and timer tracks but not home and win, which callers have to stop
// separately.
TEST_F(MainAudioTest, StopSoundLeavesCopiesAndStopBgMusicLeavesHomeAndWin) {
  MainAudio* audio = MakePlayer();
  audio->PlaySound(TypeAudio::bubble_break);
  audio->PlaySound(TypeAudio::bubble_break);
  audio->StopSound(TypeAudio::bubble_break);
  EXPECT_FALSE(audio->IsPlaying(TypeAudio::bubble_break));
  EXPECT_TRUE(audio->additionSoundFxSources[audio->listFxSourcesBusy.front()].IsPlaying());

  for (TypeAudio t : {TypeAudio::bg_guitar, TypeAudio::bg_timer, TypeAudio::bg_home, TypeAudio::bg_win})
    audio->PlaySound(t);
  audio->StopBgMusic();
  EXPECT_FALSE(audio->IsPlaying(TypeAudio::bg_guitar));
  EXPECT_FALSE(audio->IsPlaying(TypeAudio::bg_timer));
  EXPECT_TRUE(audio->IsPlaying(TypeAudio::bg_home));
  EXPECT_TRUE(audio->IsPlaying(TypeAudio::bg_win));
}

// The guitar track starts by hand under the mode set in SetUp. After the change of mode,
// PlayBgMusic has to stop the old track as well as start the timer track, or both would sound
// together.
TEST_F(MainAudioTest, PlayBgMusicPlaysTheTrackOfTheMode) {
  MainAudio* audio = MakePlayer();
  audio->PlaySound(TypeAudio::bg_guitar);
  GameManager::modeGame = GameManager::ModGame::Beat_The_Clock;
  audio->PlayBgMusic();
  EXPECT_FALSE(audio->IsPlaying(TypeAudio::bg_guitar));
  EXPECT_TRUE(audio->IsPlaying(TypeAudio::bg_timer));
}

// The ramp starts from 0.5 and adds 0.1 every 0.2 seconds, so it reads 0.6 at once and 1.0 after
// four more steps, 48 frames in.
TEST_F(MainAudioTest, PlayBGWinRampsFromHalfToFullInFiveSteps) {
  MainAudio* audio = MakePlayer();
  audio->StartRoutine(audio->PlayBGWin());
  const eng::AudioSource* win = audio->Source(TypeAudio::bg_win);
  EXPECT_TRUE(win->IsPlaying());
  // This reading comes before any frame has run: StartRoutine carries the routine up to its first
  // wait, so the first step is already applied.
  std::vector<float> seen{win->Volume()};
  for (int step = 1; step < 5; ++step) {
    Frames(12);
    seen.push_back(win->Volume());
  }
  const float expected[] = {0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(seen[static_cast<std::size_t>(i)], expected[i], 1e-4) << "step " << i;
}

// Both routines check the music switch first. The track is then started directly, silent but
// playing, so that a fade running by mistake would show as a stopped source.
TEST_F(MainAudioTest, TheWinRampsDoNothingWithMusicOff) {
  MainAudio* audio = MakePlayer();
  audio->SetMusicOff();
  audio->StartRoutine(audio->PlayBGWin());
  EXPECT_FALSE(audio->IsPlaying(TypeAudio::bg_win));
  audio->PlaySound(TypeAudio::bg_win);
  audio->StartRoutine(audio->StopBGWin());
  // Six seconds is longer than the whole five-second fade, so the source would have stopped by
  // now.
  Frames(60 * 6);
  EXPECT_TRUE(audio->IsPlaying(TypeAudio::bg_win)) << "the fade never ran";
}

TEST_F(MainAudioTest, StopBGWinFadesForFiveSecondsThenStops) {
  MainAudio* audio = MakePlayer();
  audio->StartRoutine(audio->PlayBGWin());
  // Lets the opening ramp finish, which takes 48 frames. Two routines writing the same volume
  // would spoil the numbers below.
  Frames(60);
  audio->StartRoutine(audio->StopBGWin());
  const eng::AudioSource* win = audio->Source(TypeAudio::bg_win);
  EXPECT_NEAR(win->Volume(), 0.96f, 1e-4);
  Frames(60 * 4);
  // The tolerance of 0.05 leaves room for one step of 0.04 falling a frame early or late.
  EXPECT_NEAR(win->Volume(), 0.16f, 0.05f);
  EXPECT_TRUE(win->IsPlaying());
  Frames(60 + 10);
  EXPECT_FALSE(win->IsPlaying());
}

// From 0.2 the volume reaches zero in about a second and is held there, but the source stops only
// after the full five seconds. The length of the fade does not depend on the volume it starts
// from.
TEST_F(MainAudioTest, StopBGWinStillRunsItsFullLengthFromALowVolume) {
  MainAudio* audio = MakePlayer();
  audio->PlaySound(TypeAudio::bg_win);
  // Source returns a pointer to const, so the cast is needed to put the source at a volume that
  // the player's own calls would not give it here.
  auto* own = const_cast<eng::AudioSource*>(audio->Source(TypeAudio::bg_win));
  own->SetVolume(0.2f);
  audio->StartRoutine(audio->StopBGWin());
  Frames(60 * 2);
  EXPECT_EQ(own->Volume(), 0.0f);
  EXPECT_TRUE(own->IsPlaying());
  Frames(60 * 3 + 10);
  EXPECT_FALSE(own->IsPlaying());
}

// The first call plays at once. The next three each reserve a spare immediately and start it 0.1,
// 0.2 and 0.3 seconds later, and the fifth exceeds the limit. That is why three spares are busy
// while the log still holds one play.
TEST_F(MainAudioTest, RescueSoundsAreStaggeredAndLimitedToThree) {
  MainAudio* audio = MakePlayer();
  for (int i = 0; i < 5; ++i) audio->PlayCatSoundWithDelay(TypeAudio::cat_rescue_1, 0.1f);
  ASSERT_EQ(Plays().size(), 1u) << "the first plays at once on its own source";
  EXPECT_EQ(audio->currentCatSound, 3);
  EXPECT_EQ(audio->listFxSourcesBusy.size(), 3u) << "the fifth took nothing";
  std::vector<double> starts;
  // Runs single frames for half a second and collects the start times of the copies, leaving out
  // entry 0, which is the play on the own source.
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    while (starts.size() + 1 < Plays().size()) starts.push_back(Plays()[starts.size() + 1].startTime);
  }
  ASSERT_EQ(starts.size(), 3u);
  const double t0 = Plays()[0].startTime;
  // A start can only fall on a frame, so each one may be off by up to one and a half frames, 0.025
  // seconds.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(starts[static_cast<std::size_t>(i)] - t0, 0.1 * (i + 1), 1.5 / 60) << i;

  // Half a second has passed and the first copy, begun at about 0.1, plays until about 0.6, so no
  // place is free yet.
  audio->PlayCatSoundWithDelay(TypeAudio::cat_rescue_1, 0.1f);
  EXPECT_EQ(audio->currentCatSound, 3) << "still full while the copies play";
  Frames(static_cast<int>(SHORT_CLIP * 60) + 2);
  EXPECT_LT(audio->currentCatSound, 3);
  EXPECT_GE(audio->delayCount, 0);
  const std::size_t before = Plays().size();
  audio->PlayCatSoundWithDelay(TypeAudio::cat_rescue_1, 0.1f);
  // Half a second is longer than the greatest stagger of 0.3 seconds, so the new sound has started
  // whatever place it was given.
  Frames(30);
  EXPECT_GT(Plays().size(), before) << "a finished copy makes room again";
}

// The scenes are empty, so whatever is found after the second load was carried over. The later
// player has to withdraw without taking over main or starting a sound.
TEST_F(MainAudioTest, APlayerPersistsAcrossScenesAndALaterCopyDestroysItself) {
  eng::SceneManager::Register("First", [](eng::Scene&) {});
  eng::SceneManager::Register("Second", [](eng::Scene&) {});
  ASSERT_TRUE(eng::SceneManager::LoadSceneNow("First"));
  MainAudio* audio = MakePlayer();
  ASSERT_EQ(MainAudio::main, audio);
  EXPECT_TRUE(audio->gameObject().IsPersistent());
  const int sourcesPlaying = eng::Audio::System().PlayingCount();

  ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Second"));
  Frames(1);
  EXPECT_EQ(MainAudio::main, audio);
  eng::Ref<GameObject> first(&audio->gameObject());
  EXPECT_TRUE(first);

  MainAudio* copy = MakePlayer();
  // The copy is only marked for destruction at this point. It stays readable until the next frame,
  // which lets the test see that it gave up before making any sources.
  EXPECT_TRUE(copy->gameObject().IsDestroying());
  EXPECT_TRUE(copy->soundAudioSource.empty());
  // The reference turns false once its object is gone, while the raw pointer must not be used
  // after the next frame.
  eng::Ref<GameObject> copyObject(&copy->gameObject());
  Frames(1);
  EXPECT_FALSE(copyObject);
  EXPECT_EQ(MainAudio::main, audio);
  EXPECT_EQ(eng::Audio::System().PlayingCount(), sourcesPlaying);
}

// The table has no rocket row. The first play warns and the second stays silent, so a sound
// missing from the table cannot flood the log.
TEST_F(MainAudioTest, ATypeWithoutARowIsReportedOnceAndPlaysNothing) {
  MainAudio* audio = MakePlayer();
  eng::LogCapture log;
  audio->PlaySound(TypeAudio::rocket);
  audio->PlaySound(TypeAudio::rocket);
  EXPECT_EQ(log.Count("rocket", eng::LogLevel::Warning), 1);
  EXPECT_TRUE(Plays().empty());
  EXPECT_FALSE(audio->IsPlaying(TypeAudio::rocket));
}

// The argument true means switch off. The click has to be played before the mute, because its log
// entry keeps the volume at which it started: 0.5 from the Button row, where the other order would
// give 0.
TEST_F(MainAudioTest, ToggleSoundClicksThenMutes) {
  MainAudio* audio = MakePlayer();
  auto* panel = GameObject::Create("Panel")->AddComponent<SoundSettingMap>();
  panel->soundImage = GameObject::Create("SoundImage")->AddComponent<eng::Image>();
  panel->ToggleSound(true);
  ASSERT_EQ(Plays().size(), 1u);
  EXPECT_EQ(Plays()[0].volume, 0.5f) << "the click is heard before the switch mutes";
  EXPECT_EQ(audio->sound, MainAudio::State::Off);
  EXPECT_EQ(eng::Prefs::GetInt("sound", -1), 0);
  panel->ToggleSound(false);
  EXPECT_EQ(audio->sound, MainAudio::State::On);
  panel->ToggleMusic(true);
  EXPECT_EQ(audio->music, MainAudio::State::Off);
}

// Runs the call twice, first with no map to act on and then with one whose settings popup is
// showing.
TEST_F(MainAudioTest, OpenPolicyWebOpensThePopupAndLogs) {
  auto* panel = GameObject::Create("Panel")->AddComponent<SoundSettingMap>();
  {
    eng::LogCapture log;
    panel->OpenPolicyWeb();  // no map in the scene: only the log line
    EXPECT_TRUE(log.Contains("OpenPolicy"));
  }
  auto* map = GameObject::Create("MapHandle")->AddComponent<MapHandle>();
  auto* settings = eng::RectTransform::Create("SettingPopup", nullptr);
  auto* policy = eng::RectTransform::Create("PolicyPopup", nullptr);
  // The policy popup starts hidden, so that finding it active at the end proves the call opened
  // it.
  policy->gameObject().SetActive(false);
  map->popupSettings = settings;
  map->popupPolicy = policy;
  ASSERT_EQ(MapHandle::mapHandle, map);
  // A new capture, since the one in the block above already held this text.
  eng::LogCapture log;
  panel->OpenPolicyWeb();
  // The settings popup slides away first, then the policy popup comes in.
  for (int i = 0; i < 60; ++i) eng::World::Frame(1.0 / 60);
  EXPECT_FALSE(settings->gameObject().ActiveSelf());
  EXPECT_TRUE(policy->gameObject().ActiveSelf());
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::policy);
  EXPECT_TRUE(log.Contains("OpenPolicy"));
}

// A music row that did not loop would fall silent after one pass and would also be left out by the
// music switch, which acts on looping rows.
TEST_F(MainAudioTest, TheShippedTableHasARowPerTypeAndLoopsTheMusic) {
  auto table = AudioTableobj::Load();
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->listInputAudio.size(), 75u);
  for (const InputAudio& row : table->listInputAudio) {
    if (MainAudio::IsBGMusic(row.type)) {
      EXPECT_TRUE(row.loop) << eng::EnumNames<TypeAudio>::Name(row.type);
    }
  }
}

}  // namespace
}  // namespace game
