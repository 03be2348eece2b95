// The in-level settings, quit, rate and policy popups and the pause bar's switches, on the gameplay scene as
// the game builds it, pressed through their buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Wiring.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/screens/LevelSelectScene.h"
#include "game/screens/PauseCtr.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/screens/UIPopupPolicy.h"
#include "game/screens/UIPopupQuitLevel.h"
#include "game/screens/UIPopupRate.h"
#include "game/screens/UIPopupSettings.h"
#include "game/services/EventTracking.h"
#include "tests/game/play/LauncherFixture.h"
#include "tests/game/screens/LifeWarningCases.h"

namespace game {
namespace {

using Id = PopupController::ShowPopup;
using State = GameState::State;

// Searches depth first and returns the first match in child order, or null. The root itself is not
// compared, and active state is not checked, so with duplicate names the order of the children
// decides.
eng::GameObject* Descendant(eng::GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  for (eng::GameObject* child : root->transform().Children()) {
    if (child->Name() == name) return child;
    if (eng::GameObject* found = Descendant(child, name)) return found;
  }
  return nullptr;
}

// Compares texture and source area rather than sprite pointers, so two sprite objects cut from the
// same place count as equal. A missing image, sprite or expected picture gives false, not a crash.
bool Shows(const eng::Ref<eng::Image>& image, const std::string& sprite) {
  const eng::Sprite* expected = eng::Graphics::GetSprite(sprite);
  return image.Get() && image.Get()->sprite && expected && image.Get()->sprite->texture == expected->texture &&
         image.Get()->sprite->source == expected->source;
}

class PausePopupsTest : public LauncherTest {
 protected:
  void SetUp() override {
    // The stored settings are erased before the base class builds the scene, so the scene starts
    // from defaults and not from what an earlier test saved.
    eng::Prefs::DeleteAll();
    EventTracking::ClearPosted();
    Settings::retryOnLose = false;
    LauncherTest::SetUp();
    mapLoads = homeLoads = 0;
    // The map and home scenes are replaced by empty builders that only count, which lets a test
    // tell where a quit led and whether it loaded more than once.
    eng::SceneManager::Register(std::string(LEVEL_SELECT_SCENE), [this](eng::Scene&) { ++mapLoads; });
    eng::SceneManager::Register(std::string(GameManager::SCENE_HOME), [this](eng::Scene&) { ++homeLoads; });
    pc = PopupController::instance;
    ASSERT_NE(pc, nullptr);
    settings = pc->GetPopup<UIPopupSettings>(Id::SETTING);
    quit = pc->GetPopup<UIPopupQuitLevel>(Id::QUIT_LEVEL);
    rate = pc->GetPopup<UIPopupRate>(Id::RATE);
    policy = pc->GetPopup<UIPopupPolicy>(Id::POLICY);
    // Asserted once here so that the tests can use the four popups without null checks.
    ASSERT_TRUE(settings && quit && rate && policy);
  }
  void TearDown() override {
    // The base class tears down first, so anything stored while that happens is wiped as well.
    LauncherTest::TearDown();
    Settings::retryOnLose = false;
    eng::Prefs::DeleteAll();
  }
  // Rounds to the nearest frame: 0.7 s gives 42 frames even if the product comes out slightly
  // below 42, where plain truncation would give 41.
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  // Presses the button of that name under `root` (the scene's wiring, not a direct call).
  void Tap(eng::GameObject* root, std::string_view name) {
    // A failed ASSERT in this helper leaves only the helper, so the test goes on after a missing
    // button and later failures may just be consequences. Invoking onClick runs what the scene
    // attached to the button without going through pointer input.
    eng::GameObject* obj = Descendant(root, name);
    ASSERT_NE(obj, nullptr) << name;
    eng::Button* button = obj->GetComponent<eng::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->onClick.Invoke();
    Frames(1);
  }
  // Looks the button up by name in the whole world rather than under a popup, which suits the top
  // bar's buttons.
  void TapHud(std::string_view name) {
    eng::GameObject* obj = eng::GameObject::Find(name);
    ASSERT_NE(obj, nullptr) << name;
    obj->GetComponent<eng::Button>()->onClick.Invoke();
    Frames(1);
  }
  // Press and release fall in separate frames, so a second call counts as a new key press.
  void BackKey() {
    eng::Input::PushKey(eng::Key::Escape, true);
    Frames(1);
    eng::Input::PushKey(eng::Key::Escape, false);
    Frames(1);
  }
  eng::GameObject* Root(UIPopupBase* popup) { return &popup->gameObject(); }
  // From play, through the settings popup, to the quit popup by `button` ("BtnReplaySetting" or
  // "BtnHomeSetting"), with its hearts' animation played out.
  void OpenQuitThrough(std::string_view button) {
    // The waits let each animation finish before the next press: 0.8 s for the settings to open,
    // 0.7 s for the change to the quit popup and 1.5 s for its hearts. State that is read earlier
    // may be caught half way.
    TapHud("BtnSetting");
    Seconds(0.8);
    Tap(Root(settings), button);
    Seconds(0.7);
    ASSERT_TRUE(quit->gameObject().ActiveSelf());
    Seconds(1.5);
  }

  PopupController* pc = nullptr;
  UIPopupSettings* settings = nullptr;
  UIPopupQuitLevel* quit = nullptr;
  UIPopupRate* rate = nullptr;
  UIPopupPolicy* policy = nullptr;
  int mapLoads = 0;
  int homeLoads = 0;
};

TEST_F(PausePopupsTest, TheScenesPopupsAndBarAreWired) {
  for (const eng::Component* c : std::vector<const eng::Component*>{settings, quit, rate, policy}) {
    const std::vector<eng::WiringGap> gaps = eng::Wiring::CheckComponent(*c);
    // The message is evaluated only when the expectation fails, that is when gaps is not empty, so
    // front() is valid here.
    EXPECT_TRUE(gaps.empty()) << gaps.front().field;
  }
  ASSERT_NE(pc->panelPause.Get(), nullptr);
  const PauseCtr* toggles = pc->panelPause.Get()->GetComponent<PauseCtr>();
  ASSERT_NE(toggles, nullptr);
  EXPECT_TRUE(eng::Wiring::CheckComponent(*toggles).empty());
  // The hearts test indexes this list from 0 to 4.
  EXPECT_EQ(quit->heartImgs.size(), 5u);
}

// The pause bar opens on the top bar, from under the pause button, so it hides none of the grid below the bar;
// the settings button it lies over gives way to it and comes back when it closes.
TEST_F(PausePopupsTest, ThePauseBarOpensOnTheTopBarInPlaceOfTheSettingsButton) {
  // Both buttons are looked up while they are showing and kept as pointers, because one of them is
  // checked after it has been switched off.
  eng::GameObject* settingsButton = eng::GameObject::Find("BtnSetting");
  eng::GameObject* pauseButton = eng::GameObject::Find("BtnPause");
  ASSERT_NE(settingsButton, nullptr);
  ASSERT_NE(pauseButton, nullptr);
  eng::GameObject* topBar = pauseButton->transform().Parent();
  ASSERT_NE(topBar, nullptr);
  TapHud("BtnPause");
  Seconds(0.5);
  ASSERT_EQ(GameState::state, State::Pause);
  const auto* bar = pc->panelPause.Get()->GetComponent<eng::RectTransform>();
  const auto* top = topBar->GetComponent<eng::RectTransform>();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(top, nullptr);
  // Corner 0 gives the bottom edge and corner 2 the top edge, with y growing upwards. The bar must
  // lie between the two edges of the top bar.
  const auto b = bar->WorldCorners(), t = top->WorldCorners();
  EXPECT_GE(b[0].y, t[0].y) << "the bar's bottom edge lies on the top bar, not over the grid";
  EXPECT_LE(b[2].y, t[2].y);
  EXPECT_FALSE(settingsButton->ActiveSelf()) << "the settings button gives way to the open bar";
  EXPECT_TRUE(pauseButton->ActiveInHierarchy()) << "the pause button still closes it";
  TapHud("BtnPause");
  EXPECT_EQ(GameState::state, State::Ingame);
  EXPECT_TRUE(settingsButton->ActiveSelf());
}

TEST_F(PausePopupsTest, SettingsPausesWhileOpenAndItsCloseResumesPlay) {
  TapHud("BtnSetting");
  // The level is paused by the tap itself, before the opening animation has played. Resuming is
  // checked only after the closing animation.
  EXPECT_EQ(GameState::state, State::Pause);
  EXPECT_EQ(pc->showPopup, static_cast<int>(Id::PAUSE));
  Seconds(0.8);
  Tap(Root(settings), "BtnClose");
  Seconds(0.7);
  EXPECT_FALSE(settings->gameObject().ActiveSelf());
  EXPECT_FALSE(pc->panelPopup.Get()->ActiveSelf());
  EXPECT_EQ(GameState::state, State::Ingame);
}

// The settings popup marks itself PAUSE; the key must close it (which restores play), not resume play under
// the open popup.
TEST_F(PausePopupsTest, BackKeyWithSettingsOpenClosesThePopup) {
  TapHud("BtnSetting");
  Seconds(0.8);
  BackKey();
  // IsOpen turns false at the key press, while the object stays active until the closing animation
  // ends. That is why the object is checked only after another 0.7 s.
  EXPECT_FALSE(settings->IsOpen());
  EXPECT_FALSE(pc->panelPause.Get()->ActiveSelf()) << "the pause bar does not open under the popup";
  Seconds(0.7);
  EXPECT_FALSE(settings->gameObject().ActiveSelf());
  EXPECT_EQ(GameState::state, State::Ingame);
  BackKey();
  EXPECT_EQ(GameState::state, State::Pause) << "in play the key still opens the pause bar";
  EXPECT_TRUE(pc->panelPause.Get()->ActiveSelf());
}

TEST_F(PausePopupsTest, BackKeyOnThePolicyDoesNothingAndItsCloseResumesPlay) {
  TapHud("BtnSetting");
  Seconds(0.8);
  Tap(Root(settings), "BtnPolicy");
  Seconds(0.7);
  ASSERT_TRUE(policy->gameObject().ActiveSelf());
  EXPECT_EQ(pc->showPopup, static_cast<int>(Id::POLICY));
  BackKey();
  EXPECT_TRUE(policy->gameObject().ActiveSelf());
  EXPECT_EQ(GameState::state, State::Pause);
  // The policy was reached through the settings, yet closing it goes straight back to play and
  // leaves no popup marked as showing.
  Tap(Root(policy), "BtnClose");
  Seconds(0.7);
  EXPECT_EQ(GameState::state, State::Ingame);
  EXPECT_EQ(pc->showPopup, static_cast<int>(Id::NONE));
}

TEST_F(PausePopupsTest, QuitHeartsShowTheLivesAndBreakTheOneItCosts) {
  Settings::SetLives(3);
  OpenQuitThrough("BtnHomeSetting");
  // With 3 lives, hearts 0 and 1 are whole and opaque, heart 2 is the broken one at half alpha,
  // and hearts 3 and 4 are whole pictures at half alpha.
  for (int i = 0; i < 5; ++i) {
    eng::Image* heart = quit->heartImgs[i].Get();
    EXPECT_FLOAT_EQ(heart->color.a, i < 2 ? 1.0f : 0.5f) << "heart " << i;
    EXPECT_TRUE(Shows(quit->heartImgs[i], i == 2 ? "ui_heart_broken" : "ui_heart")) << "heart " << i;
  }
  EXPECT_FLOAT_EQ(quit->quitBtn.Get()->gameObject().transform().LocalScale().x, 1.0f) << "Quit shows last";
}

// The line under the hearts says what Quit costs: a life, or none while lives are unlimited.
class QuitWarningTest : public PausePopupsTest, public ::testing::WithParamInterface<LifeWarningCase> {};

TEST_P(QuitWarningTest, TheLineSaysWhatQuitCosts) {
  // The lives are stored before the popup is opened, so it can choose its line from them.
  StoreLivesFor(GetParam());
  OpenQuitThrough("BtnHomeSetting");
  eng::GameObject* box = Descendant(Root(quit), "Warning");
  eng::Text* line = box ? box->GetComponentInChildren<eng::Text>() : nullptr;
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->gameObject().ActiveInHierarchy());
  EXPECT_EQ(line->text, eng::Localization::Shared().GetLocalizeString(GetParam().key));
  Tap(Root(quit), "BtnQuitLevel");
  // The life is taken at the press, so it is checked before the scene load has had time to finish.
  EXPECT_EQ(Settings::GetLives(), GetParam().livesAfter);
  Seconds(2.0);
  EXPECT_EQ(homeLoads, 1);
}

INSTANTIATE_TEST_SUITE_P(Lives, QuitWarningTest, ::testing::ValuesIn(LIFE_WARNING_CASES),
                         [](const auto& info) { return LifeWarningCaseName(info); });

// From the quit popup the key goes back one step, to the settings. It neither resumes play
// directly nor counts as quitting.
TEST_F(PausePopupsTest, BackKeyOnTheQuitPopupPlaysOnIntoTheSettings) {
  Settings::SetLives(5);
  OpenQuitThrough("BtnReplaySetting");
  BackKey();
  Seconds(0.7);
  EXPECT_FALSE(quit->gameObject().ActiveSelf());
  EXPECT_TRUE(settings->IsOpen());
  EXPECT_EQ(Settings::GetLives(), 5) << "playing on costs nothing";
  EXPECT_EQ(mapLoads + homeLoads, 0);
}

struct QuitRoute {
  const char* name;
  std::vector<const char*> choices;  // "replay" / "home" in the settings, "bar" the pause bar's home button
  // True when Quit should load the map scene and set retryOnLose, false when it should load home
  // and leave the flag unset.
  bool toMap;
};

class QuitRoutes : public PausePopupsTest, public ::testing::WithParamInterface<QuitRoute> {};

// The last way out that the player chose decides where Quit goes; Quit costs one life and loads one scene
// however often it is pressed.
TEST_P(QuitRoutes, TheLastChoiceDecidesAndQuitActsOnce) {
  Settings::SetLives(5);
  const QuitRoute& route = GetParam();
  // For "ReplayThenHome" the first pass opens the quit popup through replay. The second plays on,
  // closes the settings, checks that play has resumed and opens it again through home, so Quit
  // must go home and the earlier replay choice must have no effect.
  for (std::size_t i = 0; i < route.choices.size(); ++i) {
    // Copied into a string so that the comparisons below compare text and not pointers.
    const std::string choice = route.choices[i];
    if (i > 0) {
      // Back to play through Play On and the settings' close.
      Tap(Root(quit), "BtnPlayOnQuitLevel");
      Seconds(0.7);
      // Play On is expected to lead to the settings here. In the table "bar" appears only as a
      // last choice, so this path is not tried after the pause bar's way in.
      ASSERT_TRUE(settings->gameObject().ActiveSelf());
      Tap(Root(settings), "BtnClose");
      Seconds(0.7);
      ASSERT_EQ(GameState::state, State::Ingame);
    }
    if (choice == "bar") {
      TapHud("BtnPause");
      // The bar's home button is the object named "ui_close". It opens the quit popup without
      // passing through the settings, so one wait covers both the opening and the hearts.
      Tap(pc->panelPause.Get(), "ui_close");
      Seconds(2.2);
    } else {
      OpenQuitThrough(choice == "replay" ? "BtnReplaySetting" : "BtnHomeSetting");
    }
  }
  ASSERT_TRUE(quit->gameObject().ActiveSelf());
  Tap(Root(quit), "BtnQuitLevel");
  // Calls the handler directly between two button presses, so the guard against repeats has to sit
  // in the handler and not only in the button. Of the three, one may take effect: 5 lives become
  // 4.
  quit->BtnQuitLevel();
  Tap(Root(quit), "BtnQuitLevel");
  EXPECT_EQ(Settings::GetLives(), 4) << "one life";
  Seconds(2.0);
  EXPECT_EQ(mapLoads + homeLoads, 1) << "one scene load";
  EXPECT_EQ(mapLoads, route.toMap ? 1 : 0);
  EXPECT_EQ(Settings::retryOnLose, route.toMap) << "the map reopens this level's popup";
  // Read again after the load, in case a late repeat took a second life.
  EXPECT_EQ(Settings::GetLives(), 4);
}

INSTANTIATE_TEST_SUITE_P(Routes, QuitRoutes,
                         ::testing::Values(QuitRoute{"Replay", {"replay"}, true}, QuitRoute{"Home", {"home"}, false},
                                           QuitRoute{"PauseBarHome", {"bar"}, false},
                                           QuitRoute{"ReplayThenHome", {"replay", "home"}, false},
                                           QuitRoute{"HomeThenReplay", {"home", "replay"}, true},
                                           QuitRoute{"ReplayThenPauseBarHome", {"replay", "bar"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PausePopupsTest, SwitchesInTheSettingsAndThePauseBarShowTheStoredState) {
  ASSERT_NE(MainAudio::main, nullptr);
  const PauseCtr* bar = pc->panelPause.Get()->GetComponent<PauseCtr>();
  TapHud("BtnSetting");
  Seconds(0.8);
  Tap(Root(settings), "BtnSound");
  EXPECT_EQ(Settings::GetSound(), 0);
  EXPECT_TRUE(Shows(settings->soundFxBtn, "ui_sound_off"));
  Tap(Root(settings), "BtnClose");
  Seconds(0.7);

  // The bar is opened after the settings have closed, so its pictures must come from the stored
  // values. Its own changes are then checked the other way round, in the reopened settings.
  TapHud("BtnPause");
  EXPECT_TRUE(Shows(bar->soundImage, "ui_sound_off")) << "the bar reads what the settings stored";
  EXPECT_TRUE(Shows(bar->musicImage, "ui_music_on"));
  Tap(pc->panelPause.Get(), "ui_music_on");
  EXPECT_EQ(Settings::GetMusic(), 0);
  // The object keeps the name "ui_sound_on" even while it shows the off picture, so the name says
  // nothing about the state. Sound was stored as 0, and this press puts it back to 1.
  Tap(pc->panelPause.Get(), "ui_sound_on");
  EXPECT_EQ(Settings::GetSound(), 1);
  TapHud("BtnPause");
  ASSERT_EQ(GameState::state, State::Ingame);

  TapHud("BtnSetting");
  Seconds(0.8);
  EXPECT_TRUE(Shows(settings->soundFxBtn, "ui_sound_on"));
  EXPECT_TRUE(Shows(settings->musicBtn, "ui_music_off"));
}

TEST_F(PausePopupsTest, RateStarsActOnceMarkTheGameRatedAndHandOverToTheWin) {
  // The level has to count as won before the prompt is shown, because closing the prompt passes on
  // to the win popup.
  GameState::state = State::GameWin;
  pc->DoShowPopup(static_cast<int>(Id::RATE));
  Seconds(0.8);
  EXPECT_EQ(pc->showPopup, static_cast<int>(Id::RATE));
  Tap(Root(rate), "ButtonRate5Star");
  // Pressed while the first choice is still being handled. It must be ignored, so one "show_rate"
  // event is posted, not two.
  Tap(Root(rate), "ButtonRateLowStar");
  int rated = 0;
  for (const auto& e : EventTracking::Posted()) rated += e.channel == "show_rate";
  EXPECT_EQ(rated, 1) << "the second press does nothing";
  EXPECT_EQ(Settings::GetValueRate(), 1);
  Seconds(0.7);
  // The flag that marks a choice as made is back to false once the popup has closed.
  EXPECT_FALSE(rate->click);
  EXPECT_EQ(pc->showPopup, static_cast<int>(Id::WIN));
}

TEST_F(PausePopupsTest, ClosingTheRatePromptLeavesTheGameUnratedAndShowsTheWin) {
  GameState::state = State::GameWin;
  pc->DoShowPopup(static_cast<int>(Id::RATE));
  Seconds(0.8);
  // The key is pressed before the close button to show that it does not count as a rating either:
  // the stored value stays 0 and the win popup still follows.
  BackKey();
  Tap(Root(rate), "BtnClose");
  Seconds(0.7);
  EXPECT_EQ(Settings::GetValueRate(), 0);
  EXPECT_EQ(pc->showPopup, static_cast<int>(Id::WIN));
}

}  // namespace
}  // namespace game
