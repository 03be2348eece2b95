// The per-mode objective counters: their texts, one win when the total is first reached, the clock's loss,
// and the rescue flight.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/grid/GameState.h"
#include "game/screens/UI.h"
#include "game/screens/UIMode.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

using State = GameState::State;

// The counters report to one UI object, whose winCalls the tests read, and to the static
// GameState::state, which is set before each test and put back to Home afterwards.
class UIModeTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Prefs::DeleteAll();
    GameState::state = State::Ingame;
    ui = eng::GameObject::Create("UI")->AddComponent<UI>();
  }
  void TearDown() override {
    GameState::state = State::Home;
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // A counter on an inactive object with its icon at `icon` and a text, started.
  template <class T>
  T* Counter(eng::Vec2 icon, std::function<void(T&, eng::GameObject*, eng::Text*)> wire) {
    auto* obj = eng::GameObject::Create("Mode");
    // The object stays inactive until wire has filled its fields. Start-up, which takes the icon's
    // position and writes the first text, would otherwise run with them unset.
    obj->SetActive(false);
    auto* iconObj = eng::GameObject::Create("Icon");
    iconObj->transform().SetPosition({icon.x, icon.y, 0});
    auto* label = eng::RectTransform::Create("Text", nullptr);
    eng::Text* text = label->gameObject().AddComponent<eng::Text>();
    T* mode = obj->AddComponent<T>();
    wire(*mode, iconObj, text);
    obj->SetActive(true);
    Frames(1);
    // The list is not emptied between the cases of a test, so the label of the newest counter is
    // the last one.
    texts.push_back(text);
    return mode;
  }
  // Needs a counter made beforehand, as back() on an empty list is undefined.
  std::string Text() const { return texts.back()->text; }

  UI* ui = nullptr;
  std::vector<eng::Text*> texts;
};

struct Count {
  const char* name;
  int total;
  int steps;
  std::vector<std::string> shown;  // the text after each step
};

// Each counter is stepped past its total; the win comes once, on the step that reaches it.
TEST_F(UIModeTest, CountersWinOnceWhenTheirTotalIsFirstReached) {
  // The counters differ once past their total. Swings and rescued creatures stop at it, the centre
  // creature runs on to 3/1, and pigs show a bare count that keeps rising.
  const std::vector<Count> counts = {
      {"swings", 6, 8, {"1/6", "2/6", "3/6", "4/6", "5/6", "6/6", "6/6", "6/6"}},
      {"pigs", 3, 5, {"1", "2", "3", "4", "5"}},
      {"centre creature", 1, 3, {"1/1", "2/1", "3/1"}},
      {"rescued creatures", 2, 4, {"1/2", "2/2", "2/2", "2/2"}},
  };
  for (const Count& c : counts) {
    SCOPED_TRACE(c.name);
    // A new UI brings winCalls back to 0, so the wins of one counter do not leak into the next.
    SetUp();
    std::function<void()> step;
    const std::string name = c.name;
    if (name == "swings") {
      auto* m = Counter<UIMode0>({1, 2}, [&](UIMode0& m, eng::GameObject* icon, eng::Text* t) {
        m.swingImage = icon;
        m.swingsText = t;
        m.totalSwings = c.total;
      });
      EXPECT_EQ(Text(), "0/6");
      EXPECT_EQ(m->swingPos, (eng::Vec2{1, 2}));
      // The pointer is captured by value because the local m is gone by the time the loop below
      // calls step.
      step = [m] { m->AddOneSwing(); };
    } else if (name == "pigs") {
      auto* m = Counter<UIMode2>({0, 0}, [&](UIMode2& m, eng::GameObject* icon, eng::Text* t) {
        m.pigImage = icon;
        m.pigText = t;
        m.totalPig = c.total;
      });
      step = [m] { m->AddOnePig(); };
    } else if (name == "centre creature") {
      auto* m = Counter<UIMode5>({0, 0}, [&](UIMode5& m, eng::GameObject* icon, eng::Text* t) {
        m.pigImage = icon;
        m.pigText = t;
        m.totalPig = c.total;
      });
      EXPECT_EQ(Text(), "0/1");
      step = [m] { m->AddOnePig(); };
    } else {
      auto* m = Counter<UIMode4>({0, 0}, [&](UIMode4& m, eng::GameObject* icon, eng::Text* t) {
        m.animalImage = icon;
        m.animalText = t;
        m.totalAnimal = c.total;
      });
      step = [m] {
        m->AddSwing();
        m->AddOneAnimal();
      };
    }
    for (int i = 0; i < c.steps; ++i) {
      step();
      EXPECT_EQ(Text(), c.shown[static_cast<std::size_t>(i)]) << "step " << i + 1;
      // For pigs, with a total of 3, the expected calls after the five steps are 0, 0, 1, 1, 1, so
      // a repeated win on a later step fails here.
      EXPECT_EQ(ui->winCalls, i + 1 >= c.total ? 1 : 0) << "step " << i + 1;
    }
    TearDown();
  }
}

TEST_F(UIModeTest, TheClockLosesWhenItRunsOutUnlessTheLevelWasWon) {
  struct Case {
    double winAt;  // seconds after the start; negative: never
    State after;
    int elapsed;
  };
  // The clock counts down 3 seconds after a lead-in of 5, so it runs out 8 seconds after the
  // start. A win at 6.5 falls between the first and the second tick, which leaves Elapsed at 1.
  for (const Case c : {Case{-1, State::GameOver, 3}, Case{6.5, State::GameWin, 1}}) {
    SetUp();
    eng::Image* fill = nullptr;
    auto* clock = Counter<UIMode1>({0, 0}, [&](UIMode1& m, eng::GameObject* icon, eng::Text* t) {
      fill = icon->AddComponent<eng::Image>();
      m.clock = fill;
      m.txtTime = t;
      m.duration = 3;
    });
    EXPECT_EQ(Text(), "3");
    clock->StartTimeCounter();
    // Covers the lead-in and one tick, with 0.05 s to spare so the check does not sit on the tick
    // itself.
    Seconds(5.0 + 1.05);
    EXPECT_EQ(Text(), "2");
    EXPECT_NEAR(fill->fillAmount, 2.0f / 3.0f, 1e-4);
    if (c.winAt > 0) {
      // 6.05 seconds have already run, so this moves on by 0.45 to the moment of the win.
      Seconds(c.winAt - 6.05);
      GameState::state = State::GameWin;
    }
    // Both cases end beyond 10 seconds, well past the point where the clock would have run out, so
    // a won level has had its chance to be turned into a loss.
    Seconds(4.0);
    EXPECT_EQ(GameState::state, c.after);
    EXPECT_EQ(clock->Elapsed(), c.elapsed);
    TearDown();
  }
}

TEST_F(UIModeTest, RescueFlightsLastAtLeastTheShortestTimeAndArriveOnTheIcon) {
  struct Case {
    eng::Vec2 from;
    float seconds;
  };
  // Speed 10: a 2-unit hop would take 0.2 s and is held to the 0.5 s minimum; a 10-unit flight takes 1 s.
  for (const Case c : {Case{{0, 4}, 0.5f}, Case{{-6, -2}, 1.0f}}) {
    SetUp();
    auto* m = Counter<UIMode4>({0, 6}, [&](UIMode4& m, eng::GameObject* icon, eng::Text* t) {
      m.animalImage = icon;
      m.animalText = t;
      m.totalAnimal = 1;
    });
    // From (-6, -2) to the icon at (0, 6) is 6 across and 8 up, so 10 units in a straight line and
    // 1 s at speed 10.
    const UIMode4::Flight f = m->PlanFlight(c.from, m->animalPos);
    EXPECT_FLOAT_EQ(f.T, c.seconds);
    EXPECT_NEAR(c.from.y + m->GetS(f.u, f.T), m->animalPos.y, 1e-4) << "the arc ends on the icon";
    auto* animal = eng::GameObject::Create("Animal");
    animal->transform().SetPosition({c.from.x, c.from.y, 0});
    m->FlyAnimal(animal);
    EXPECT_EQ(m->collectAnimal, 1) << "counted as sent at once";
    // The arrival is checked 0.1 s before and 0.1 s after the planned time, so neither the count
    // nor the win may come at launch.
    Seconds(c.seconds - 0.1);
    EXPECT_EQ(m->currentCollectAnimal, 0);
    EXPECT_EQ(ui->winCalls, 0);
    Seconds(0.2);
    EXPECT_EQ(m->currentCollectAnimal, 1);
    EXPECT_EQ(ui->winCalls, 1);
    EXPECT_EQ(Text(), "1/1");
    const eng::Vec3 p = animal->transform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3);
    EXPECT_NEAR(p.y, 6.0f, 0.5f);
    TearDown();
  }
}

TEST_F(UIModeTest, APigMovedToTheIconCountsOnArrivalAndIsRemoved) {
  auto* m = Counter<UIMode2>({3, 5}, [&](UIMode2& m, eng::GameObject* icon, eng::Text* t) {
    m.pigImage = icon;
    m.pigText = t;
    m.totalPig = 2;
  });
  // The Ref reads as null once the pig is destroyed, where a plain pointer would be left dangling
  // and could not be tested.
  eng::Ref<eng::GameObject> pig(eng::GameObject::Create("Pig"));
  m->MoveCollect(pig.Get());
  // 0.9 s and then 1.1 s bracket a move of one second.
  Seconds(0.9);
  EXPECT_EQ(m->currentCollectPig, 0);
  Seconds(0.2);
  EXPECT_EQ(m->currentCollectPig, 1);
  EXPECT_EQ(Text(), "1");
  EXPECT_FALSE(pig.Get());
}

}  // namespace
}  // namespace game
