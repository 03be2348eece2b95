/*
 * Feeds pointer and key events into the input state and checks what a frame sees of them. Pushed
 * events wait until BeginFrame, which takes them in and starts the frame's down and up edges
 * afresh, while the held state lasts until the release. The script test drives the same path from
 * timed text lines: Pump pushes what is due, and BeginFrame must follow before anything can be
 * read.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace eng;

namespace {

class InputTest : public ::testing::Test {
 protected:
  // The input state is static and shared by all tests in the process, so each starts from a reset.
  void SetUp() override { Input::Reset(); }
};

TEST_F(InputTest, EdgesLastOneFrame) {
  Input::PushPointer(PointerEvent::Kind::Down, {10, 20});
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_EQ(Input::MousePosition(), (Vec2{10, 20}));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButton());
  Input::PushPointer(PointerEvent::Kind::Up, {12, 22});
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp());
  EXPECT_FALSE(Input::GetMouseButton());
}

TEST_F(InputTest, DownAndUpInOneFrameShowBothEdges) {
  Input::PushPointer(PointerEvent::Kind::Down, {1, 1});
  Input::PushPointer(PointerEvent::Kind::Up, {1, 1});
  // The button ends up released, yet both edges must show, or a tap shorter than a frame would be
  // lost.
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButtonUp());
  EXPECT_FALSE(Input::GetMouseButton());
}

TEST_F(InputTest, PressClaimedByUIIsHiddenFromTheWorldUntilReleased) {
  Input::PushPointer(PointerEvent::Kind::Down, {5, 5});
  Input::BeginFrame();
  // The claim covers the whole press: the release in the next frame is hidden too, and only then
  // does it lapse.
  Input::ClaimPressForUI();
  EXPECT_FALSE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::RawDown());
  Input::PushPointer(PointerEvent::Kind::Up, {5, 5});
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp());
  Input::PushPointer(PointerEvent::Kind::Down, {5, 5});
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown()) << "the next press starts unclaimed";
}

TEST_F(InputTest, KeysAndMultiTouchSwitch) {
  Input::PushKey(Key::Escape, true);
  Input::BeginFrame();
  EXPECT_TRUE(Input::BackPressed());
  Input::BeginFrame();
  EXPECT_FALSE(Input::BackPressed());
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  // With this off, the second pointer, id 1, is ignored while the first is down.
  Input::SetMultiTouchEnabled(false);
  Input::PushPointer(PointerEvent::Kind::Down, {1, 1}, 0);
  Input::PushPointer(PointerEvent::Kind::Down, {2, 2}, 1);
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 1);
  Input::SetMultiTouchEnabled(true);
}

TEST_F(InputTest, ScriptReplaysOnTheClockAndReportsBadLines) {
  InputScript script;
  ASSERT_TRUE(script.Parse("# aim and release\n0.5 down 100 200\n0.6 move 120 220\n1.0 up 120 220\n1.2 key Escape\n1.5 background\n"));
  EXPECT_TRUE(script.Pump(0.4).empty());
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButton());
  // An event is due when its time is reached, so 0.5 already counts.
  script.Pump(0.5);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown());
  // This passes two lines at once, the move at 0.6 and the release at 1.0, which must be pushed in
  // that order.
  script.Pump(1.0);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp());
  EXPECT_EQ(Input::MousePosition(), (Vec2{120, 220}));
  script.Pump(1.2);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  // A key line without a direction is a press followed by a release, which shows up by this pump.
  // The application event is returned to the caller instead of going through Input.
  auto app = script.Pump(1.5);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_EQ(app, (std::vector<std::string>{"background"}));
  EXPECT_TRUE(script.Finished());

  // Parsing again replaces the old script and starts its times over, so 0.1 is accepted after 1.5.
  ASSERT_TRUE(script.Parse("0.1 text 12\n"));
  script.Pump(0.1);
  Input::BeginFrame();
  EXPECT_EQ(Input::TypedText(), "12");
  Input::BeginFrame();
  EXPECT_EQ(Input::TypedText(), "") << "typed text lasts one frame";

  struct Bad {
    const char* text;
    const char* error;
  } cases[] = {{"0.1 jump 1 2", "line 1: unknown action"},
               {"0.1 down 1", "line 1: expected x and y"},
               {"\n0.2 key Banana", "line 2: unknown key"},
               {"0.5 down 1 1\n0.1 up 1 1", "line 2: times must not go backwards"},
               {"0.1 down 1 2 3", "line 1: unexpected '3'"},
               {"0.1 key Escape up now", "line 1: unexpected 'now'"},
               {"0.1 text", "line 1: expected the typed text"}};
  for (const Bad& b : cases) {
    std::string err;
    EXPECT_FALSE(script.Parse(b.text, &err)) << b.text;
    EXPECT_NE(err.find(b.error), std::string::npos) << err;
    // A failed parse keeps nothing, not even the good lines before the bad one, as in the case
    // whose times go backwards.
    EXPECT_TRUE(script.Events().empty());
  }
}

}  // namespace
