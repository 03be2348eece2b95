/*
 * Checks skeleton data without any scene: damaged JSON is refused with one error line, curves and
 * timelines give the expected values, and omitted fields take their defaults. A curve reshapes the
 * 0..1 fraction between two keys, and a timeline blends its values by that fraction, so the curve
 * test covers what the timeline test relies on. Table-driven cases print their label or input when
 * they fail.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

TEST(SkeletonDataTest, DamagedSkeletonsAreRefusedWithOneLine) {
  struct Case {
    const char* what;
    const char* json;
    const char* logged;
  } cases[] = {
      {"not JSON", "[", "not valid JSON"},
      {"no bones", R"({"bones":[]})", "no bones"},
      {"parent after child", R"({"bones":[{"name":"a","parent":"b"},{"name":"b"}]})", "not listed before it"},
      {"slot on unknown bone", R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"x"}]})", "unknown bone 'x'"},
      {"skin of unknown slot", R"({"bones":[{"name":"a"}],"skins":[{"name":"k","attachments":{"s":{}}}]})",
       "unknown slot 's'"},
      {"bad colour", R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","color":"red"}]})", "RRGGBB"},
      {"bad shape", R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],
         "skins":[{"name":"k","attachments":{"s":{"x":{"shape":"star"}}}}]})", "unknown shape"},
      {"keys out of order", R"({"bones":[{"name":"a"}],"animations":{"m":{"bones":{"a":{"rotate":[
         {"time":1,"angle":0},{"time":0.5,"angle":1}]}}}}})", "out of time order"},
      {"unknown curve", R"({"bones":[{"name":"a"}],"animations":{"m":{"bones":{"a":{"rotate":[
         {"time":0,"angle":0,"curve":"wobbly"}]}}}}})", "unknown curve"},
      {"wrong type", R"({"bones":[{"name":"a","x":"far"}]})", "damaged"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the count covers this load alone and an earlier message
    // cannot satisfy a later case.
    LogCapture log;
    EXPECT_FALSE(SkeletonData::FromJsonText(c.json, "bad")) << c.what;
    EXPECT_EQ(log.Count("'bad' is damaged", LogLevel::Error), 1) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
  }
}

TEST(SkeletonDataTest, CurvesShapeTheFractionBetweenKeys) {
  KeyCurve linear, stepped, easeIn;
  stepped.kind = KeyCurve::Kind::Stepped;
  easeIn.kind = KeyCurve::Kind::Bezier;
  easeIn.cx1 = 0.42f, easeIn.cy1 = 0, easeIn.cx2 = 1, easeIn.cy2 = 1;
  // With both control points on the diagonal, x equals y along the whole curve, so the output must
  // equal the input.
  KeyCurve straight{KeyCurve::Kind::Bezier, 0.25f, 0.25f, 0.75f, 0.75f};  // a Bezier along the diagonal
  // A stepped curve holds the earlier key until the fraction reaches 1: 0.99 still gives 0.
  struct Case {
    const KeyCurve* curve;
    float in, out;
  } cases[] = {
      {&linear, 0.3f, 0.3f},   {&stepped, 0.99f, 0.f}, {&stepped, 1.f, 1.f},
      {&easeIn, 0.f, 0.f},     {&easeIn, 1.f, 1.f},    {&straight, 0.3f, 0.3f},
      {&straight, 0.8f, 0.8f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Apply(c.in), c.out, 1e-3f) << c.in;
  // The curve gives about 0.315 here, where linear would give 0.5; the two bounds leave room for
  // the solver's error.
  EXPECT_LT(easeIn.Apply(0.5f), 0.4f) << "ease-in lags behind linear";
  EXPECT_GT(easeIn.Apply(0.5f), 0.2f);
}

TEST(SkeletonDataTest, TimelinesSampleClampedAndStepped) {
  BoneTimeline t{0, BoneTimeline::Kind::Translate, {}};
  KeyCurve stepped{KeyCurve::Kind::Stepped};
  // The curve on a key shapes the span after it. At 0.75 the blend is halfway from (0, 0) to (2,
  // 4), giving (1, 2); at 1.9 the stepped key at 1 still holds (2, 4). Times outside the keys take
  // the nearest end value.
  t.keys = {{0.5f, 0, 0, {}}, {1.f, 2, 4, stepped}, {2.f, 4, 0, {}}};
  struct Case {
    float time;
    Vec2 value;
  } cases[] = {{0.f, {0, 0}}, {0.75f, {1, 2}}, {1.f, {2, 4}}, {1.9f, {2, 4}}, {2.f, {4, 0}}, {9.f, {4, 0}}};
  for (const Case& c : cases) {
    Vec2 v = t.Sample(c.time);
    EXPECT_NEAR(v.x, c.value.x, 1e-5f) << c.time;
    EXPECT_NEAR(v.y, c.value.y, 1e-5f) << c.time;
  }
  SlotAttachmentTimeline a{0, {{0.5f, "open"}, {1.f, ""}}};
  EXPECT_EQ(a.Sample(0.25f), nullptr) << "before the first key the slot keeps its attachment";
  EXPECT_EQ(*a.Sample(0.5f), "open");
  EXPECT_EQ(*a.Sample(3.f), "");
}

TEST(SkeletonDataTest, ReadsColoursDefaultsAndDuration) {
  auto d = SkeletonData::FromJsonText(R"({
      "bones":[{"name":"root","scaleX":2}],
      "slots":[{"name":"s","bone":"root","color":"ff000080"},{"name":"t","bone":"root","color":[0,1,0]}],
      "animations":{"a":{"slots":{"s":{"color":[{"time":0.25,"color":"00ff00"}]}},
                         "events":[{"time":0.75,"name":"late"},{"time":0.1,"name":"early"}]},
                    "b":{"duration":3}}})",
                                      "ok");
  ASSERT_TRUE(d);
  EXPECT_FLOAT_EQ(d->bones[0].scaleX, 2.f);
  EXPECT_FLOAT_EQ(d->bones[0].scaleY, 1.f);
  EXPECT_EQ(d->slots[0].color, Color::Rgba8(255, 0, 0, 128));
  // The array has no fourth number, so alpha falls back to 1.
  EXPECT_EQ(d->slots[1].color, Color(0, 1, 0, 1));
  const SkeletonAnimationData* a = d->FindAnimation("a");
  ASSERT_TRUE(a);
  EXPECT_FLOAT_EQ(a->duration, 0.75f) << "the last key or event";
  EXPECT_EQ(a->events.front().name, "early") << "events are kept in time order";
  // "b" has no keys at all, so its length comes from the explicit duration.
  EXPECT_FLOAT_EQ(d->FindAnimation("b")->duration, 3.f);
  EXPECT_EQ(d->FindSkin("default"), nullptr);
}

}  // namespace
