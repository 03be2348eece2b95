// What a frame paints after the game changed the UI part way through it: the input hook lays the canvases out
// before Update, so whatever Update and LateUpdate change must still be laid out, found and drawn (or no longer
// drawn) before the same frame's painting.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SafeAreaPanel.h"
#include "engine/ui/UITestSupport.h"

namespace {

using eng::GameObject;
using eng::Rect;

// One paint call, copied by value, so an entry stays valid after its graphic has moved or been
// destroyed.
struct Painted {
  std::string name;
  Rect rect;
  float alpha = 1;
  // Tells only whether a clip came with the paint, not which area it covered.
  bool clipped = false;
};

// Writes down each paint it receives instead of drawing.
class RecordingGraphic : public eng::Graphic {
 public:
  // Not owned; it points at the fixture's list. While it is null the graphic paints without
  // leaving a record, so a graphic added by hand must have it set before it is expected in a log.
  std::vector<Painted>* log = nullptr;

 protected:
  void Paint(const eng::UIPaint& paint) const override {
    // The rect is the one layout computed for this paint, which is how a stale layout shows up in
    // a test. Paint is const, so the record goes out through the pointer.
    if (log != nullptr) log->push_back({gameObject().Name(), paint.node.rect, paint.alpha, paint.clip.has_value()});
  }
};

// Runs a change once, in Update or in LateUpdate.
class FrameScript : public eng::Component {
 public:
  std::function<void()> update, lateUpdate;

 protected:
  void Update() override { RunOnce(update); }
  void LateUpdate() override { RunOnce(lateUpdate); }

 private:
  // The slot is emptied before the change runs, so the change happens in one frame only and could
  // itself fill the slot again. A moved-from std::function has no promised state, which is why it
  // is set to null explicitly.
  static void RunOnce(std::function<void()>& f) {
    if (!f) return;
    auto run = std::move(f);
    f = nullptr;
    run();
  }
};

enum class When { Update, LateUpdate };

// Frames are painted into a draw list owned by the fixture, and the changes are made by a script
// on an object of its own, outside any canvas, so that switching off or destroying UI objects does
// not stop it.
class UIFrameTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    eng::UISystem::SetDrawList(&list);
    script = GameObject::Create("script")->AddComponent<FrameScript>();
  }
  // The list is a member and dies with the fixture, so UISystem must let go of it first.
  void TearDown() override {
    eng::UISystem::SetDrawList(nullptr);
    UITest::TearDown();
  }

  // Makes a graphic that already writes to `painted`; its name is the key that Find and Names work
  // with.
  RecordingGraphic* Element(GameObject* parent, Rect rect, const std::string& name) {
    auto* g = uitest::MakeRect(parent, rect, name)->gameObject().AddComponent<RecordingGraphic>();
    g->log = &painted;
    return g;
  }
  // Runs one frame with `change` made at `when`, and returns what that frame painted.
  std::vector<Painted> FrameWith(When when, std::function<void()> change) {
    (when == When::Update ? script->update : script->lateUpdate) = std::move(change);
    // Cleared just before the frame, so the result holds that frame's paints alone. It is returned
    // as a copy and is not affected by later frames.
    painted.clear();
    Frames(1);
    return painted;
  }
  // Gives the first paint under that name, or nullopt if it was not painted. The copy lets callers
  // use the result after a temporary log is gone.
  static std::optional<Painted> Find(const std::vector<Painted>& log, const std::string& name) {
    for (const Painted& p : log)
      if (p.name == name) return p;
    return std::nullopt;
  }
  // Keeps paint order and repeats, so comparing the result checks which graphics were painted, in
  // what order and how often.
  static std::vector<std::string> Names(const std::vector<Painted>& log) {
    std::vector<std::string> names;
    for (const Painted& p : log) names.push_back(p.name);
    return names;
  }

  eng::DrawList list;
  FrameScript* script = nullptr;
  std::vector<Painted> painted;
};

// The cases share one scene and run in order, each on top of the changes before it: the spacing of
// 10 set by the second case is still part of the heights expected in the third and fourth.
TEST_F(UIFrameTest, AChangeMadeDuringTheFrameIsPaintedThatFrame) {
  eng::Canvas* canvas = uitest::MakeCanvas();
  GameObject* root = &canvas->gameObject();
  RecordingGraphic* box = Element(root, {10, 10, 50, 50}, "box");
  // A column 300 high whose top is at 400: children stack down from there, 50 each.
  auto* column = uitest::MakeRect(root, {100, 100, 100, 300}, "column");
  auto* layout = column->gameObject().AddComponent<eng::VerticalLayout>();
  Element(&column->gameObject(), {0, 0, 100, 50}, "first");
  Element(&column->gameObject(), {0, 0, 100, 50}, "second");
  RecordingGraphic* third = Element(&column->gameObject(), {0, 0, 100, 50}, "third");
  third->gameObject().SetActive(false);
  auto* panelRect = uitest::MakeRect(root, {0, 0, 10, 10}, "panel");
  panelRect->gameObject().AddComponent<eng::SafeAreaPanel>();
  auto* panelGraphic = panelRect->gameObject().AddComponent<RecordingGraphic>();
  panelGraphic->log = &painted;
  RecordingGraphic* dormant = Element(root, {300, 10, 20, 20}, "dormant");
  dormant->SetEnabled(false);
  auto* bare = uitest::MakeRect(root, {400, 10, 20, 20}, "bare");

  struct Case {
    const char* what;
    When when;
    std::function<void()> change;
    std::function<void(const std::vector<Painted>&)> check;
  };
  const Case cases[] = {
      {"an element moved", When::Update,
       [&] { box->gameObject().GetComponent<eng::RectTransform>()->anchoredPosition = {20, 30}; },
       [](const auto& log) {
         // A failed ASSERT returns only from this lambda, so it guards the dereferences below
         // while the later cases still run.
         ASSERT_TRUE(Find(log, "box"));
         EXPECT_EQ(Find(log, "box")->rect.x, 20);
         EXPECT_EQ(Find(log, "box")->rect.y, 30);
       }},
      {"a layout's spacing changed", When::LateUpdate, [&] { layout->spacing = 10; },
       [](const auto& log) {
         ASSERT_TRUE(Find(log, "second"));
         // The first child keeps its place at 400 - 50 = 350 whatever the spacing. The second is
         // at 350 - 10 - 50 = 290; without spacing it would be at 300.
         EXPECT_EQ(Find(log, "first")->rect.y, 350);
         EXPECT_EQ(Find(log, "second")->rect.y, 290) << "laid out with the new spacing";
       }},
      {"a child activated in a layout", When::Update, [&] { third->gameObject().SetActive(true); },
       [](const auto& log) {
         ASSERT_TRUE(Find(log, "third"));
         // Three children and two gaps: 400 - 150 - 20 = 230.
         EXPECT_EQ(Find(log, "third")->rect.y, 400 - 3 * 50 - 2 * 10);
       }},
      {"a child added to a layout", When::LateUpdate,
       [&] { Element(&column->gameObject(), {0, 0, 100, 50}, "fourth"); },
       [](const auto& log) {
         ASSERT_TRUE(Find(log, "fourth"));
         // Four children and three gaps put it at 400 - 200 - 30 = 170, while it was made at y 0.
         EXPECT_EQ(Find(log, "fourth")->rect.y, 400 - 4 * 50 - 3 * 10) << "placed below the others, not where made";
       }},
      {"the safe area changed", When::Update,
       [] { eng::UISystem::SetScreen({uitest::WIDTH, uitest::HEIGHT}, {0, 100, uitest::WIDTH, 760}); },
       [](const auto& log) {
         ASSERT_TRUE(Find(log, "panel"));
         EXPECT_NEAR(Find(log, "panel")->rect.y, 100, 1e-3f);
         EXPECT_NEAR(Find(log, "panel")->rect.height, 760, 1e-3f);
       }},
      {"a graphic added", When::Update,
       [&] { bare->gameObject().AddComponent<RecordingGraphic>()->log = &painted; },
       [](const auto& log) { EXPECT_TRUE(Find(log, "bare")); }},
      {"a graphic enabled", When::LateUpdate, [&] { dormant->SetEnabled(true); },
       [](const auto& log) { EXPECT_TRUE(Find(log, "dormant")); }},
      {"a group faded out over an element", When::Update,
       [&] { box->gameObject().AddComponent<eng::CanvasGroup>()->alpha = 0; },
       [](const auto& log) {
         EXPECT_FALSE(Find(log, "box"));
         EXPECT_TRUE(Find(log, "first")) << "only the faded subtree goes";
       }},
      {"a mask added over a layout", When::LateUpdate, [&] { column->gameObject().AddComponent<eng::Mask>(); },
       [](const auto& log) {
         ASSERT_TRUE(Find(log, "first"));
         EXPECT_TRUE(Find(log, "first")->clipped);
         // The panel hangs from the root beside the column, so a mask on the column must not reach
         // it.
         EXPECT_FALSE(Find(log, "panel")->clipped);
       }},
  };
  // A plain frame first, so every change meets a scene that has already been laid out and painted
  // once.
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(FrameWith(c.when, c.change));
  }
}

TEST_F(UIFrameTest, CanvasOrderChangesArePaintedThatFrame) {
  eng::Canvas* lower = uitest::MakeCanvas(0, "lower");
  eng::Canvas* upper = uitest::MakeCanvas(1, "upper");
  eng::Canvas* later = uitest::MakeCanvas(2, "later");
  later->SetEnabled(false);
  Element(&lower->gameObject(), {0, 0, 10, 10}, "in lower");
  Element(&upper->gameObject(), {0, 0, 10, 10}, "in upper");
  Element(&later->gameObject(), {0, 0, 10, 10}, "in later");
  Frames(1);
  EXPECT_EQ(Names(painted), (std::vector<std::string>{"in lower", "in upper"}));

  struct Case {
    const char* what;
    When when;
    std::function<void()> change;
    std::vector<std::string> expected;
  };
  // These cases build on each other too. Order 5 lifts lower over upper; then a higher layer puts
  // upper back on top although its order is only 1. The canvas enabled next, with order 2, goes
  // below lower's 5 and stays under upper's layer.
  const Case cases[] = {
      {"a canvas raised above another", When::Update, [&] { lower->sortingOrder = 5; }, {"in upper", "in lower"}},
      {"a canvas moved to a higher layer", When::LateUpdate,
       [&] {
         upper->sortingLayer = lower->sortingLayer + 1;
       },
       {"in lower", "in upper"}},
      {"a canvas enabled", When::Update, [&] { later->SetEnabled(true); }, {"in later", "in lower", "in upper"}},
      {"a canvas deactivated", When::LateUpdate, [&] { lower->gameObject().SetActive(false); },
       {"in later", "in upper"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Names(FrameWith(c.when, c.change)), c.expected);
    // Each canvas holds exactly one element, so the number of names is also the number of canvases
    // that should be listed.
    EXPECT_EQ(eng::UISystem::Canvases().size(), c.expected.size());
  }
  // A canvas goes at the end of the frame it was destroyed in; the next frame's order must not hold it.
  FrameWith(When::Update, [&] { GameObject::Destroy(later); });
  // A null change leaves the script's slot empty, so this is an ordinary frame after the
  // destruction.
  EXPECT_EQ(Names(FrameWith(When::Update, nullptr)), (std::vector<std::string>{"in upper"}));
  EXPECT_EQ(eng::UISystem::Canvases(), (std::vector<eng::Canvas*>{upper}));
}

TEST_F(UIFrameTest, AGraphicDestroyedDuringTheFrameIsNotPaintedNorTouchedLater) {
  eng::Canvas* canvas = uitest::MakeCanvas();
  RecordingGraphic* kept = Element(&canvas->gameObject(), {0, 0, 10, 10}, "pair");
  // A second graphic on the same object paints under the same name, so "pair" appears twice until
  // one is destroyed. Removing the component must leave its neighbour and the object alone.
  auto* doomed = kept->gameObject().AddComponent<RecordingGraphic>();
  doomed->log = &painted;
  RecordingGraphic* alone = Element(&canvas->gameObject(), {20, 0, 10, 10}, "alone");
  Frames(1);
  ASSERT_EQ(Names(painted), (std::vector<std::string>{"pair", "pair", "alone"}));
  // Makes sure the graphic counts as visible before it is destroyed, the state in which a later
  // pass could still want to report it as hidden.
  ASSERT_TRUE(doomed->IsVisible());

  EXPECT_EQ(Names(FrameWith(When::Update, [&] { GameObject::Destroy(doomed); })),
            (std::vector<std::string>{"pair", "alone"}));
  EXPECT_EQ(Names(FrameWith(When::LateUpdate, [&] { GameObject::Destroy(alone); })),
            (std::vector<std::string>{"pair"}));
  // Both were on screen when they went; the passes after must not reach them (the sanitizer build checks).
  painted.clear();
  Frames(2);
  // The log was cleared once for two frames, so this is one paint by the surviving graphic in each
  // frame, not two in one.
  EXPECT_EQ(Names(painted), (std::vector<std::string>{"pair", "pair"}));
  EXPECT_TRUE(kept->IsVisible());
}

}  // namespace
