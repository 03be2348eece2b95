/*
 * Runs a small three-bone creature through the skeleton animation component and checks its pose,
 * its track queue, its callbacks and the items it would draw. The fixture parses the JSON text,
 * then puts the component on an object moved to (10, 5) and scaled by 2, so an expected world
 * point is the skeleton point doubled and shifted. Tests set or queue entries on a track, step
 * 0.125 s frames, then read bones, entries or draw items. Keyed bone values add to the setup pose:
 * the arm starts at 90 degrees, so a key of 45 reads back as 135.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/WorldFixture.h"

using namespace eng;

namespace {

constexpr double TICK = 0.125;  // exact in binary, so keys and ends land on frame boundaries
// For values that come out nearly exact. Checks that go through sine and cosine, or through 135
// degrees, allow 1e-3 instead.
constexpr float EPS = 1e-4f;

// root -> arm (at (1, 0), set up rotated 90 degrees) -> hand (2 along the arm).
// "raise" turns the arm by 0..90 over 1 s; "shoot" (0.5 s, events at 0 and 0.25) and "idle"
// (1 s loop) exist for track tests; "tint" fades the body slot and swaps its attachment.
constexpr const char* CREATURE = R"({
  "bones":[{"name":"root"},
           {"name":"arm","parent":"root","x":1,"y":0,"rotation":90,"length":2},
           {"name":"hand","parent":"arm","x":2,"y":0}],
  "slots":[{"name":"body","bone":"root","attachment":"body","color":"ffffffff"},
           {"name":"fist","bone":"hand","attachment":"fist","color":[1,1,1,0.5]}],
  "skins":[{"name":"default","attachments":{
              "body":{"body":{"shape":"circle","width":2,"height":2,"color":"ffffffff"},
                      "body_hurt":{"shape":"rect","color":"000000ff"}},
              "fist":{"fist":{"shape":"sprite","sprite":"creature/fist","x":0.5,"color":"ff000080"}}}},
           {"name":"blue","attachments":{"body":{"body":{"shape":"circle","color":"0000ffff"}}}}],
  "animations":{
    "raise":{"bones":{"arm":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":90}]}}},
    "aim":{"duration":1,"bones":{"arm":{"rotate":[{"time":0,"angle":-30}]},
                                 "hand":{"translate":[{"time":0,"x":0,"y":1}]}}},
    "point":{"duration":1,"bones":{"arm":{"rotate":[{"time":0,"angle":-90}]}}},
    "shoot":{"duration":0.5,"events":[{"time":0,"name":"start"},{"time":0.25,"name":"fire","int":3}]},
    "idle":{"duration":1},
    "tint":{"duration":1,"slots":{"body":{"color":[{"time":0,"color":[1,1,1,1]},{"time":1,"color":[1,1,1,0]}],
                                           "attachment":[{"time":0.5,"name":"body_hurt"}]}}}
  }})";

class SkeletonTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    data = SkeletonData::FromJsonText(CREATURE, "creature");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
    // skeleton pointer.
    ASSERT_TRUE(data);
    object = GameObject::Create("creature");
    object->transform().SetLocalPosition({10, 5, 0});
    object->transform().SetLocalScale({2, 2, 1});
    skeleton = object->AddComponent<SkeletonAnimation>(data);
  }
  void Run(int frames) { Frames(frames, TICK); }
  // FindBone returns null for an unknown name and the result is dereferenced here, so the creature
  // must keep a bone called "hand".
  Vec3 Hand() { return skeleton->BoneWorldPosition(*skeleton->FindBone("hand")); }
  // Each call fills a fresh list, so items from an earlier call never mix with the current ones.
  std::vector<SkeletonDrawItem> Draw() {
    std::vector<SkeletonDrawItem> items;
    skeleton->CollectDrawItems(items);
    return items;
  }

  std::shared_ptr<const SkeletonData> data;
  GameObject* object = nullptr;
  SkeletonAnimation* skeleton = nullptr;
};

TEST_F(SkeletonTest, SetupPoseWorldPositionsFollowTheBoneChainAndTransform) {
  // arm at (1, 0) facing +y, hand 2 along it: (1, 2) in skeleton space; object maps x2 + (10, 5).
  Vec3 hand = Hand();
  EXPECT_NEAR(hand.x, 12.f, EPS);
  EXPECT_NEAR(hand.y, 9.f, EPS);
  EXPECT_NEAR(skeleton->BoneWorldRotation(*skeleton->FindBone("hand")), 90.f, EPS);
  EXPECT_EQ(skeleton->FindBone("tail"), nullptr);
}

TEST_F(SkeletonTest, KeyframedRotationUnderARotatedParentMatchesHandComputation) {
  ASSERT_TRUE(skeleton->SetAnimation(0, "raise", false));
  Run(4);  // 0.5 s: the arm turns 45 more, to 135 degrees
  const float c = std::cos(135.f * 3.14159265f / 180.f), s = std::sin(135.f * 3.14159265f / 180.f);
  Vec3 hand = Hand();
  // The hand is the arm's origin (1, 0) plus 2 along 135 degrees, about (-0.414, 1.414). Doubled
  // and shifted, that is about (9.17, 7.83).
  EXPECT_NEAR(hand.x, 10.f + 2.f * (1.f + 2.f * c), 1e-3f);
  EXPECT_NEAR(hand.y, 5.f + 2.f * (2.f * s), 1e-3f);
  EXPECT_NEAR(skeleton->FindBone("arm")->rotation, 135.f, 1e-3f);
  // No frame runs after this turn, so the next check passes only if the world rotation uses the
  // object's current transform.
  object->transform().SetLocalRotation(90);
  EXPECT_NEAR(skeleton->BoneWorldRotation(*skeleton->FindBone("hand")), -135.f, 1e-3f)
      << "135 + 90 wraps to -135";
}

TEST_F(SkeletonTest, LocalUpdateHookOverridesTheAnimation) {
  skeleton->SetAnimation(0, "raise", true);
  int calls = 0;
  skeleton->OnUpdateLocal([&](SkeletonAnimation& s) {
    ++calls;
    // The first frame gives 90 + 11.25 degrees. The later calls pass only if each frame poses the
    // arm afresh, since the hook left it at 0.
    EXPECT_GT(s.FindBone("arm")->rotation, 90.f) << "the animation was already applied";
    s.FindBone("arm")->rotation = 0;
  });
  Run(3);
  EXPECT_EQ(calls, 3);
  Vec3 hand = Hand();  // arm along +x: hand at (3, 0) in skeleton space
  EXPECT_NEAR(hand.x, 16.f, EPS);
  EXPECT_NEAR(hand.y, 5.f, EPS);
}

TEST_F(SkeletonTest, OneShotCompletesOnceAtItsDurationAndHoldsItsPose) {
  TrackEntry* entry = skeleton->SetAnimation(0, "raise", false);
  ASSERT_TRUE(entry);
  EXPECT_FLOAT_EQ(entry->AnimationEnd(), 1.f) << "duration defaults to the last key";
  int completes = 0;
  entry->SetOnComplete([&](TrackEntry& e) {
    ++completes;
    EXPECT_FLOAT_EQ(e.TrackTime(), 1.f);
  });
  // Seven frames reach 0.875 s; the eighth lands exactly on the 1 s end, where the callback is
  // due.
  Run(7);
  EXPECT_EQ(completes, 0);
  Run(1);
  EXPECT_EQ(completes, 1);
  // Another full second shows that a finished one-shot does not complete again.
  Run(8);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(skeleton->GetCurrent(0)->IsComplete());
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "raise");
  EXPECT_NEAR(skeleton->FindBone("arm")->rotation, 180.f, EPS) << "holds the last key";
}

TEST_F(SkeletonTest, LoopCompletesEveryPlayThrough) {
  TrackEntry* entry = skeleton->SetAnimation(0, "shoot", true);
  int completes = 0;
  entry->SetOnComplete([&](TrackEntry&) { ++completes; });
  Run(16);  // 2 s of a 0.5 s loop
  // Completions fall at 0.5, 1, 1.5 and 2 s, the last one exactly on the final frame.
  EXPECT_EQ(completes, 4);
  EXPECT_FALSE(entry->IsComplete());
}

TEST_F(SkeletonTest, EventsFireOnceEachIncludingTimeZeroAndAcrossLoops) {
  TrackEntry* entry = skeleton->SetAnimation(0, "shoot", true);
  std::vector<std::string> fired;
  entry->SetOnEvent([&](TrackEntry&, const SkeletonEvent& e) {
    // The number is the event's int value, not its time: "fire" carries 3, while "start" gives
    // none and reads 0.
    fired.push_back(e.name + "@" + std::to_string(static_cast<int>(e.intValue)));
  });
  Run(4);  // one full play-through, ending exactly where the next loop's start event sits
  EXPECT_EQ(fired, (std::vector<std::string>{"start@0", "fire@3", "start@0"}));
  fired.clear();
  Run(4);
  // The start event on the loop boundary was already reported by the previous four frames, so this
  // pass opens with "fire".
  EXPECT_EQ(fired, (std::vector<std::string>{"fire@3", "start@0"}));
}

TEST_F(SkeletonTest, AddAnimationPlaysNextWithLeftoverTime) {
  TrackEntry* shoot = skeleton->SetAnimation(0, "shoot", false);
  int ends = 0;
  shoot->SetOnEnd([&](TrackEntry&) { ++ends; });
  TrackEntry* idle = skeleton->AddAnimation(0, "idle", true, 0);
  ASSERT_TRUE(idle);
  // A delay of 0 is resolved on queuing to the previous entry's end, here the 0.5 s length of
  // "shoot".
  EXPECT_FLOAT_EQ(idle->Delay(), 0.5f);
  Run(3);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "shoot");
  Run(1);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "idle");
  EXPECT_EQ(ends, 1);
  Run(2);
  // "idle" took over exactly at 0.5 s with no time left over, so its own clock shows just the two
  // frames since.
  EXPECT_FLOAT_EQ(skeleton->GetCurrent(0)->TrackTime(), 0.25f);

  // A positive delay counts the previous entry's own time; a negative one starts before its end.
  skeleton->SetAnimation(0, "raise", false);
  // The switch comes 0.25 s into "raise", which is two frames, and does not wait for its 1 s end.
  skeleton->AddAnimation(0, "shoot", false, 0.25f);
  Run(2);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "shoot");
  skeleton->SetAnimation(0, "raise", false);
  // Counted back from the 1 s end, -0.5 means 0.5 s into "raise": three frames still show it and
  // the fourth switches.
  skeleton->AddAnimation(0, "idle", true, -0.5f);
  Run(3);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "raise");
  Run(1);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "idle");
}

TEST_F(SkeletonTest, AddAnimationAfterALoopWaitsForTheRunningLoopToEnd) {
  skeleton->SetAnimation(0, "idle", true);
  Run(10);  // 1.25 s into a 1 s loop
  TrackEntry* shoot = skeleton->AddAnimation(0, "shoot", false, 0);
  // The delay is measured on the previous entry's clock. At 1.25 s the running loop ends at 2 s,
  // so 0.75 s or six frames remain.
  EXPECT_FLOAT_EQ(shoot->Delay(), 2.f);
  Run(5);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "idle");
  Run(1);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "shoot");
}

TEST_F(SkeletonTest, AddAnimationOnAnEmptyTrackWaitsItsDelay) {
  TrackEntry* entry = skeleton->AddAnimation(1, "raise", false, 0.5f);
  // With nothing before it the entry becomes current at once, even though its clock has not
  // started.
  EXPECT_EQ(skeleton->CurrentAnimationName(1), "raise");
  // Four frames use up the 0.5 s delay exactly, which leaves the clock at 0.
  Run(4);
  EXPECT_FLOAT_EQ(entry->TrackTime(), 0.f);
  EXPECT_NEAR(skeleton->FindBone("arm")->rotation, 90.f, EPS) << "not applied while waiting";
  // 0.75 s have now passed since queuing; less the 0.5 s delay, that leaves 0.25 s of play.
  Run(2);
  EXPECT_FLOAT_EQ(entry->TrackTime(), 0.25f);
}

TEST_F(SkeletonTest, TrackTimeSetJumpsThePoseWithoutFiringSkippedEvents) {
  TrackEntry* entry = skeleton->SetAnimation(0, "raise", false);
  entry->SetTrackTime(0.75f);
  Run(1);
  EXPECT_FLOAT_EQ(entry->TrackTime(), 0.875f);
  // 0.875 of the way from 0 to 90 is 78.75, added to the arm's setup angle of 90.
  EXPECT_NEAR(skeleton->FindBone("arm")->rotation, 90.f + 78.75f, 1e-3f);

  TrackEntry* shoot = skeleton->SetAnimation(0, "shoot", false);
  std::vector<std::string> fired;
  shoot->SetOnEvent([&](TrackEntry&, const SkeletonEvent& e) { fired.push_back(e.name); });
  // This lies beyond both events, at 0 and 0.25. The next frame covers only 0.375 to 0.5 s, so
  // neither may fire.
  shoot->SetTrackTime(0.375f);
  Run(1);
  EXPECT_TRUE(fired.empty());
}

TEST_F(SkeletonTest, HigherTrackOverridesLowerOnlyOnTheTimelinesItKeys) {
  skeleton->SetAnimation(0, "aim", true);    // arm -30, hand moved up 1
  skeleton->SetAnimation(1, "point", true);  // arm -90 only
  Run(1);
  // 90 - 90 = 0: track 1 replaces track 0's -30 on the arm. If the two added up, the arm would
  // read -30.
  EXPECT_NEAR(skeleton->FindBone("arm")->rotation, 0.f, EPS);
  EXPECT_NEAR(skeleton->FindBone("hand")->y, 1.f, EPS) << "track 0 still keys the hand";
  skeleton->ClearTrack(1);
  EXPECT_EQ(skeleton->CurrentAnimationName(1), "");
  // The pose is rebuilt by a frame, so one must run before the arm shows track 0 again, at 90 - 30
  // = 60.
  Run(1);
  EXPECT_NEAR(skeleton->FindBone("arm")->rotation, 60.f, EPS);
  skeleton->ClearTracks();
  Run(1);
  EXPECT_NEAR(skeleton->FindBone("arm")->rotation, 90.f, EPS) << "no track: setup pose";
}

TEST_F(SkeletonTest, SkinSwitchChangesAttachmentsWithDefaultSkinBehind) {
  // Items come in slot order, so index 0 is the body and 1 the fist. With nothing drawn, at()
  // throws instead of reading past the end.
  auto body = [&] { return Draw().at(0); };
  EXPECT_EQ(skeleton->SkinName(), "default");
  EXPECT_EQ(body().attachment->color, Color::White());
  ASSERT_TRUE(skeleton->SetSkin("blue"));
  skeleton->SetToSetupPose();
  EXPECT_EQ(skeleton->SkinName(), "blue");
  EXPECT_EQ(body().attachment->color, Color(0, 0, 1, 1));
  std::vector<SkeletonDrawItem> items = Draw();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(*items[1].slotName, "fist");
  EXPECT_EQ(items[1].attachment->sprite, "creature/fist") << "the blue skin lacks it; default backs it";

  LogCapture log;
  EXPECT_FALSE(skeleton->SetSkin("green"));
  // The repeated request is refused too, but must not add a second warning for the same name.
  EXPECT_FALSE(skeleton->SetSkin("green"));
  EXPECT_EQ(log.Count("'green'", LogLevel::Warning), 1);
  EXPECT_EQ(skeleton->SkinName(), "blue");
}

TEST_F(SkeletonTest, SlotTimelinesAndSkeletonAlphaMultiplyIntoTheDrawColour) {
  skeleton->SetAnimation(0, "tint", false);
  skeleton->SetAlpha(0.5f);
  Run(2);  // 0.25 s: body alpha 0.75, still the setup attachment
  std::vector<SkeletonDrawItem> items = Draw();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].attachment->name, "body");
  // The tint fades alpha from 1 to 0 over 1 s, so 0.75 is left at 0.25 s; the skeleton's 0.5 then
  // halves it.
  EXPECT_NEAR(items[0].color.a, 0.5f * 0.75f, EPS);
  // fist: slot alpha 0.5 x attachment alpha 128/255 x skeleton alpha 0.5
  EXPECT_NEAR(items[1].color.a, 0.5f * (128.f / 255.f) * 0.5f, EPS);
  // The slot is white but the attachment is pure red, so the product has no green.
  EXPECT_NEAR(items[1].color.g, 0.f, EPS);
  // The fist attachment sits 0.5 along the hand bone: world (12, 9) + 2 * (0, 0.5).
  EXPECT_NEAR(items[1].world.tx, 12.f, EPS);
  EXPECT_NEAR(items[1].world.ty, 10.f, EPS);
  // Reaches 0.5 s, exactly the time of the attachment key, which must already apply there.
  Run(2);
  EXPECT_EQ(Draw()[0].attachment->name, "body_hurt");
  // Alpha is clamped on setting: 3 reads back as 1.
  skeleton->SetAlpha(3.f);
  EXPECT_FLOAT_EQ(skeleton->Alpha(), 1.f);
}

TEST_F(SkeletonTest, DisabledOrTimeScaledComponentAdvancesAccordingly) {
  TrackEntry* entry = skeleton->SetAnimation(0, "idle", true);
  skeleton->SetEnabled(false);
  Run(4);
  EXPECT_FLOAT_EQ(entry->TrackTime(), 0.f);
  // The disabled frames are not made up for later: the clock goes on from 0.
  skeleton->SetEnabled(true);
  skeleton->SetTimeScale(2);
  entry->SetTimeScale(0.5f);
  Run(2);
  // The component's and the entry's scales multiply: 0.25 s x 2 x 0.5 = 0.25 s.
  EXPECT_FLOAT_EQ(entry->TrackTime(), 0.25f);
}

TEST_F(SkeletonTest, CompletionCallbackMayReplaceItsOwnEntry) {
  TrackEntry* entry = skeleton->SetAnimation(0, "shoot", false);
  int ends = 0;
  entry->SetOnEnd([&](TrackEntry&) { ++ends; });
  // Replaces the entry whose callback is still running, so the update must cope with its current
  // entry changing under it. The swap comes on the fourth frame; two more run to show that the new
  // entry carries on and the old one ends just once.
  entry->SetOnComplete([&](TrackEntry&) { skeleton->SetAnimation(0, "idle", true); });
  Run(6);
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "idle");
  EXPECT_EQ(ends, 1);
}

TEST_F(SkeletonTest, UnknownAnimationOrBadTrackIsRefused) {
  skeleton->SetAnimation(0, "idle", true);
  LogCapture log;
  EXPECT_EQ(skeleton->SetAnimation(0, "dance", true), nullptr);
  EXPECT_EQ(skeleton->AddAnimation(0, "dance", true), nullptr);
  EXPECT_FLOAT_EQ(skeleton->AnimationDuration("dance"), 0.f);
  // Setting, queuing and asking for the duration all miss the same name, yet they share one
  // warning.
  EXPECT_EQ(log.Count("'dance'", LogLevel::Warning), 1);
  EXPECT_EQ(skeleton->SetAnimation(-1, "idle", true), nullptr);
  EXPECT_TRUE(log.Contains("out of range", LogLevel::Error));
  EXPECT_EQ(skeleton->CurrentAnimationName(0), "idle");
  EXPECT_FLOAT_EQ(skeleton->AnimationDuration("shoot"), 0.5f);
  // A track that was never used reads as an empty name, just like a cleared one.
  EXPECT_EQ(skeleton->CurrentAnimationName(7), "");
}

TEST_F(SkeletonTest, SortingFieldsAreData) {
  EXPECT_EQ(skeleton->SortingLayerName(), "Default");
  skeleton->SetSortingLayerName("UI");
  skeleton->SetSortingOrder(12);
  EXPECT_EQ(skeleton->SortingLayerName(), "UI");
  EXPECT_EQ(skeleton->SortingOrder(), 12);
}

TEST_F(SkeletonTest, DestroyedSkeletonCallsNobodyBack) {
  TrackEntry* entry = skeleton->SetAnimation(0, "shoot", false);
  bool called = false;
  entry->SetOnEnd([&](TrackEntry&) { called = true; });
  GameObject::Destroy(object);
  // One frame runs after the destruction, so a late end callback would be caught as well as an
  // immediate one.
  Run(1);
  EXPECT_FALSE(called);
}

}  // namespace
