/*
 * Feeds simulated presses, moves, releases, typed text and keys to the UI and checks which object
 * reacts to them. Tests build controls on the fixture's canvas, act through the inherited Press,
 * MoveTo, Release and Tap helpers, and compare listener counts or event logs. A WorldProbe outside
 * the UI counts the presses that game code still sees, so a test can tell a press the UI kept from
 * one that passed through. Coordinates start at the bottom left, and several tests rely on exact
 * distances from a control's edges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITestSupport.h"

namespace {

using eng::Input;
using eng::Vec2;

// Stands for the game world: records the presses it is allowed to see.
class WorldProbe : public eng::Component {
 public:
  int downs = 0;

 protected:
  // Reads the same Input call a game script would, so a press kept by the UI must not show up
  // here. It counts presses, not the frames a press is held.
  void Update() override {
    if (Input::GetMouseButtonDown()) ++downs;
  }
};

class UIInputTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    world = eng::GameObject::Create("World")->AddComponent<WorldProbe>();
    canvas = uitest::MakeCanvas();
  }
  WorldProbe* world = nullptr;
  eng::Canvas* canvas = nullptr;
};

// Records the pointer events of one object in order.
std::vector<std::string>* Record(eng::PointerEvents* events, std::vector<std::string>* log) {
  // The listeners copy the pointer, not the log, so the log must live as long as events can still
  // arrive.
  events->onPointerDown.AddListener([log] { log->push_back("down"); });
  events->onPointerUp.AddListener([log] { log->push_back("up"); });
  events->onPointerExit.AddListener([log] { log->push_back("exit"); });
  events->onPointerClick.AddListener([log] { log->push_back("click"); });
  return log;
}

TEST_F(UIInputTest, AClickReachesTheButtonAndNotTheWorldBehindIt) {
  int clicks = 0;
  uitest::MakeButton(&canvas->gameObject(), {100, 100, 200, 80}, &clicks);
  Press({150, 140});
  // The claim is made on the press itself, before it is known whether a click will follow, because
  // the world would otherwise react in that same frame.
  EXPECT_TRUE(Input::PressClaimedByUI());
  EXPECT_EQ(clicks, 0);  // a click needs the release
  Release({150, 140});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(world->downs, 0);

  Tap({400, 600});  // empty screen: the world gets it
  EXPECT_EQ(world->downs, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIInputTest, ReleaseOutsideGivesExitAndNoClick) {
  auto* image = uitest::MakeImage(&canvas->gameObject(), {100, 100, 200, 80}, eng::Color::White());
  std::vector<std::string> log;
  Record(image->gameObject().AddComponent<eng::PointerEvents>(), &log);

  Tap({150, 140});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
  log.clear();

  Press({150, 140});
  MoveTo({150, 400});
  MoveTo({150, 140});  // coming back does not revive the click
  Release({150, 140});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "exit", "up"}));
  log.clear();

  Press({150, 140});
  // No MoveTo comes in between, so the release itself has to notice that the pointer left and send
  // the exit before the up.
  Release({500, 900});  // a jump straight out
  EXPECT_EQ(log, (std::vector<std::string>{"down", "exit", "up"}));
  EXPECT_EQ(world->downs, 0);
}

TEST_F(UIInputTest, ListenersCanBeRemovedAtRunTime) {
  int clicks = 0;
  eng::Button* button = uitest::MakeButton(&canvas->gameObject(), {0, 0, 100, 100}, &clicks);
  int other = button->onClick.AddListener([&] { clicks += 10; });
  // This listener removes another one while the event is being sent. The first tap adds 1 and 10,
  // the second only 1. On the second tap the id is already gone, and removing it again must change
  // nothing.
  button->onClick.AddListener([&] { button->onClick.RemoveListener(other); });
  Tap({50, 50});
  Tap({50, 50});
  EXPECT_EQ(clicks, 1 + 10 + 1);
  // This also drops the counter that MakeButton attached, so the total stays at 12.
  button->onClick.RemoveAllListeners();
  Tap({50, 50});
  EXPECT_EQ(clicks, 12);
}

TEST_F(UIInputTest, NonInteractableButtonOrGroupWithoutRaycastsLetsThePressThrough) {
  int clicks = 0;
  eng::Button* button = uitest::MakeButton(&canvas->gameObject(), {100, 100, 200, 80}, &clicks);
  // A child image inside the button's area: a press on it is treated like one on the button, so it
  // must pass through as well while the button is off.
  auto* label = uitest::MakeImage(&button->gameObject(), {0, 0, 50, 50}, eng::Color::White(), "Label");
  button->interactable = false;
  Tap({150, 140});
  Tap({110, 110});  // on the label, a child of the button
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(world->downs, 2);
  // The tint is checked after one more frame, which gives the button time to show its new state.
  Frames(1);
  EXPECT_EQ(button->gameObject().GetComponent<eng::Image>()->tint, button->disabledColor);

  button->interactable = true;
  auto* group = canvas->gameObject().AddComponent<eng::CanvasGroup>();
  // Without raycasts the group's whole subtree is skipped by the hit test, so the press reaches
  // the world although the button is interactable again.
  group->blocksRaycasts = false;
  Tap({150, 140});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(world->downs, 3);

  // Not interactable through a group: greyed and no click, but the press still stops at the button.
  group->blocksRaycasts = true;
  group->interactable = false;
  Tap({150, 140});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(world->downs, 3);
  // The greying applies to the button's own image; the label is a separate graphic and keeps its
  // white tint even though the same group covers it.
  EXPECT_EQ(label->tint, eng::Color::White());
  group->interactable = true;
  Tap({150, 140});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIInputTest, TheTopCanvasBySortingOrderGetsTheClick) {
  int lowClicks = 0, highClicks = 0;
  eng::Canvas* overlay = uitest::MakeCanvas(999, "Overlay");
  uitest::MakeButton(&overlay->gameObject(), {0, 0, 300, 300}, &highClicks);
  uitest::MakeButton(&canvas->gameObject(), {0, 0, 300, 300}, &lowClicks);  // created later, still below
  Tap({100, 100});
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(lowClicks, 0);
  // A disabled canvas takes no hits, so the lower button gets this tap. The overlay then returns
  // with order -1, now below the fixture's canvas, and the lower button gets the third tap too.
  overlay->SetEnabled(false);
  Tap({100, 100});
  EXPECT_EQ(lowClicks, 1);
  overlay->sortingOrder = -1;
  overlay->SetEnabled(true);
  Tap({100, 100});
  EXPECT_EQ(lowClicks, 2);
}

TEST_F(UIInputTest, LaterSiblingsAreOnTopWithinACanvas) {
  int under = 0, over = 0;
  uitest::MakeButton(&canvas->gameObject(), {0, 0, 300, 300}, &under);
  uitest::MakeButton(&canvas->gameObject(), {100, 100, 300, 300}, &over);
  // The buttons overlap from 100 to 300 on both axes. This tap hits both and must go to the later
  // one; (50, 50) lies on the earlier one alone.
  Tap({200, 200});
  Tap({50, 50});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);
}

TEST_F(UIInputTest, AScaledPopupIsHitWhereItIsDrawn) {
  int clicks = 0;
  eng::Button* button = uitest::MakeButton(&canvas->gameObject(), {170, 380, 200, 200}, &clicks);
  auto* rt = button->gameObject().GetComponent<eng::RectTransform>();
  // The middle pivot goes with the position (270, 480), the centre of the original rect, so the
  // layout rect stays 170..370 by 380..580. Half scale draws it at 220..320 by 430..530, and the
  // tap at (190, 400) falls between the two.
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {270, 480};
  button->gameObject().transform().SetLocalScale({0.5f, 0.5f, 1});
  Tap({190, 400});  // inside the layout rect, outside the drawn one
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(world->downs, 1);
  Tap({300, 500});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIInputTest, MasksStopHitsOutsideThem) {
  auto* viewport = uitest::MakeRect(&canvas->gameObject(), {0, 0, 100, 100});
  viewport->gameObject().AddComponent<eng::Mask>();
  int clicks = 0;
  uitest::MakeButton(&viewport->gameObject(), {0, 0, 300, 300}, &clicks);
  // The point is inside the 300-wide button but outside the 100-wide viewport. A clipped part must
  // not swallow the press either, so the world receives it.
  Tap({200, 200});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(world->downs, 1);
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIInputTest, AHoleMaskBlocksAroundTheHoleAndLetsThePressThroughIt) {
  int clicks = 0;
  uitest::MakeButton(&canvas->gameObject(), {200, 400, 140, 140}, &clicks);
  auto* cover = eng::RectTransform::Create("Tutorial", &canvas->gameObject());
  cover->Stretch();
  auto* hole = cover->gameObject().AddComponent<eng::HoleMask>();
  // The hole sits on the centre of the button, which spans 200..340 by 400..540. The tap at (210,
  // 410) is 60 off on both axes, about 85 away and beyond the radius of 50; the one at (280, 480)
  // is about 14 away.
  hole->center = {270, 470};
  hole->radius = 50;
  Tap({210, 410});  // on the button but under the dark part
  EXPECT_EQ(clicks, 0);
  Tap({270, 470});
  EXPECT_EQ(clicks, 1);
  Tap({270, 100});  // dark part over the world
  Tap({280, 480});  // hole over the button
  EXPECT_EQ(world->downs, 0);
  EXPECT_EQ(clicks, 2);
  // The hole moves to a spot with no button behind it, so a press through it goes on to the world.
  // The first three taps on dark part or button left the world's count at 0.
  hole->SetHoleFromScreen({100, 100}, 30);
  Tap({100, 100});
  EXPECT_EQ(world->downs, 1);
}

TEST_F(UIInputTest, ACanvasTouchBlockerStopsEveryPress) {
  eng::Canvas* blocker = uitest::MakeCanvas(50, "Blocker");
  blocker->blocksAllInput = true;
  int clicks = 0;
  uitest::MakeButton(&blocker->gameObject(), {0, 0, 100, 100}, &clicks);
  Tap({50, 50});
  // Nothing on the blocker lies at this point; the canvas itself holds the press back. Its own
  // button still works, as the tap before shows.
  Tap({400, 400});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(world->downs, 0);
  blocker->blocksAllInput = false;
  Tap({400, 400});
  EXPECT_EQ(world->downs, 1);
}

TEST_F(UIInputTest, PressFeedbackTintsOrScalesWhileHeld) {
  eng::Button* button = uitest::MakeButton(&canvas->gameObject(), {0, 0, 100, 100}, nullptr);
  auto* image = button->gameObject().GetComponent<eng::Image>();
  Press({50, 50});
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->tint, button->pressedColor);
  Release({50, 50});
  EXPECT_EQ(image->tint, button->normalColor);

  // The transition is switched while the button is up, so the next press shows its feedback
  // through the transform instead of the tint.
  button->transition = eng::SelectableTransition::Scale;
  Press({50, 50});
  EXPECT_FLOAT_EQ(button->gameObject().transform().LocalScale().x, button->pressedScale);
  MoveTo({300, 300});  // leaving releases the feedback
  EXPECT_FLOAT_EQ(button->gameObject().transform().LocalScale().x, 1);
  Release({300, 300});
}

TEST_F(UIInputTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
  auto* image = uitest::MakeImage(&canvas->gameObject(), {0, 0, 100, 100}, eng::Color::White());
  auto* toggle = image->gameObject().AddComponent<eng::Toggle>();
  auto* check = uitest::MakeImage(&image->gameObject(), {10, 10, 80, 80}, eng::Color::Black(), "Check");
  toggle->graphic = check;
  std::vector<bool> values;
  toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
  // The checkmark image starts out enabled; one frame lets the toggle apply its off state to it.
  Frames(1);
  EXPECT_FALSE(check->Enabled());
  Tap({50, 50});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(check->Enabled());
  Tap({50, 50});
  // This turns the toggle on silently, so the SetIsOn(true) that follows finds nothing to change.
  // Only the two taps are recorded.
  toggle->SetIsOnWithoutNotify(true);
  toggle->SetIsOn(true);  // no change, no event
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

TEST_F(UIInputTest, DropdownOpensAListAndSelectsTheClickedOption) {
  auto* image = uitest::MakeImage(&canvas->gameObject(), {100, 500, 300, 80}, eng::Color::White());
  auto* dropdown = image->gameObject().AddComponent<eng::Dropdown>();
  auto* caption = eng::RectTransform::Create("Caption", &image->gameObject())->gameObject().AddComponent<eng::Text>();
  dropdown->captionText = caption;
  // The list opens below the control, whose bottom edge is at y 500. With rows of 50, the first
  // covers 450..500 and the second 400..450, so the tap at 425 is in the middle of the second.
  dropdown->itemHeight = 50;
  std::vector<int> changes;
  dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
  dropdown->SetOptions({"Easy", "Normal", "Hard"});
  EXPECT_EQ(dropdown->Value(), 0);
  EXPECT_EQ(caption->text, "Easy");

  Tap({200, 540});
  ASSERT_TRUE(dropdown->IsExpanded());
  Tap({200, 500 - 50 - 25});  // the second row under the control
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 1);
  EXPECT_EQ(dropdown->SelectedText(), "Normal");
  EXPECT_EQ(caption->text, "Normal");
  EXPECT_EQ(world->downs, 0);

  dropdown->SetValue(7);  // clamped to the last
  dropdown->SetValue(2);  // unchanged: no event
  // The 1 comes from the clicked row and the 2 from SetValue(7) being clamped to the last of three
  // options. Filling the list earlier selected option 0 without an event.
  EXPECT_EQ(changes, (std::vector<int>{1, 2}));
  dropdown->ClearOptions();
  // With no options left, -1 stands for no selection and the text is empty.
  EXPECT_EQ(dropdown->Value(), -1);
  EXPECT_EQ(dropdown->SelectedText(), "");
}

TEST_F(UIInputTest, InputFieldFocusesOnClickAndEndsTheEditOnAPressElsewhere) {
  auto* image = uitest::MakeImage(&canvas->gameObject(), {100, 500, 300, 80}, eng::Color::White());
  auto* field = image->gameObject().AddComponent<eng::InputField>();
  auto* text = eng::RectTransform::Create("Text", &image->gameObject())->gameObject().AddComponent<eng::Text>();
  auto* placeholder = eng::RectTransform::Create("Hint", &image->gameObject())->gameObject().AddComponent<eng::Text>();
  // The field writes its content into one text object and shows the other only while it is empty,
  // which is why both are checked after SetText.
  field->textComponent = text;
  field->placeholder = placeholder;
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  Frames(1);
  EXPECT_TRUE(placeholder->Enabled());

  Tap({200, 540});
  EXPECT_TRUE(field->IsFocused());
  field->SetText("Bob");
  EXPECT_EQ(text->text, "Bob");
  EXPECT_FALSE(placeholder->Enabled());
  Tap({200, 540});  // pressing the field again keeps the focus
  EXPECT_TRUE(field->IsFocused());
  Tap({400, 100});
  EXPECT_FALSE(field->IsFocused());
  // A single entry shows that the second tap on the field did not end the edit; only the press
  // elsewhere did.
  EXPECT_EQ(ended, (std::vector<std::string>{"Bob"}));
}

TEST_F(UIInputTest, AFocusedInputFieldTakesTypedTextAndBackspace) {
  auto* image = uitest::MakeImage(&canvas->gameObject(), {100, 500, 300, 80}, eng::Color::White());
  auto* field = image->gameObject().AddComponent<eng::InputField>();
  auto* other = uitest::MakeImage(&canvas->gameObject(), {100, 100, 300, 80}, eng::Color::White());
  auto* unfocused = other->gameObject().AddComponent<eng::InputField>();
  Frames(1);
  Tap({200, 540});
  ASSERT_TRUE(field->IsFocused());
  // Pushed input waits in Input until a frame runs, so each check follows a Frames call.
  eng::Input::PushText("12");
  Frames(1);
  EXPECT_EQ(field->GetText(), "12");
  EXPECT_EQ(unfocused->GetText(), "") << "only the focused box takes the typing";
  eng::Input::PushText("\xC3\xA9");  // a two-byte character
  Frames(1);
  // The character takes two bytes in UTF-8. Deleting just one would leave a broken string rather
  // than "12".
  eng::Input::PushKey(eng::Key::Backspace, true);
  Frames(1);
  eng::Input::PushKey(eng::Key::Backspace, false);
  EXPECT_EQ(field->GetText(), "12") << "backspace removes the whole character";
  // The key was released just before, so this counts as a new press and not as the first one still
  // being held. It removes the 2.
  eng::Input::PushKey(eng::Key::Backspace, true);
  Frames(1);
  EXPECT_EQ(field->GetText(), "1");
}

}  // namespace
