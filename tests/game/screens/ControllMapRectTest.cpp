// The paged map scroll: its pages numbered, laid out one view apart, the stored level's page in view with its
// neighbours on, and the content kept within its limit.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/screens/ControllMapRect.h"
#include "game/screens/Settings.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

// Each test builds its own scroll view and picks the axes. The view and content pointers belong to
// the latest Build, and Page reads through content, so after a second Build the earlier pages are
// out of its reach.
class ControllMapRectTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Runtime::InstallHooks();
    // Emptied before and after each test, so a level stored by one test cannot choose the starting
    // page of another.
    eng::Prefs::DeleteAll();
  }
  void TearDown() override {
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  // Five pages of 25 children under a 1080 x 1920 view; the scroll component is added last, as a scene would.
  ControllMapRect* Build(bool horizontal, bool vertical) {
    auto* root = eng::RectTransform::Create("Canvas", nullptr);
    root->gameObject().AddComponent<eng::Canvas>()->referenceResolution = {1080, 1920};
    view = eng::RectTransform::Create("View", &root->gameObject());
    view->Stretch();
    // The view stays inactive while it is put together, so ControllMapRect finds its scroll
    // component, content and pages in place once the view is switched on. Tests read the results
    // straight after Build without running a frame, so the level must be stored before Build is
    // called.
    view->gameObject().SetActive(false);
    auto* scroll = view->gameObject().AddComponent<eng::ScrollRect>();
    scroll->horizontal = horizontal;
    scroll->vertical = vertical;
    content = eng::RectTransform::Create("Content", &view->gameObject());
    scroll->content = content;
    for (int j = 0; j < 5; ++j) {
      auto* page = eng::RectTransform::Create("Page", &content->gameObject());
      for (int i = 0; i < 25; ++i) eng::GameObject::Create("Child", &page->gameObject());
      // Pages start switched off, so a page found active later was turned on by the component.
      page->gameObject().SetActive(false);
    }
    auto* pages = view->gameObject().AddComponent<ControllMapRect>();
    view->gameObject().SetActive(true);
    return pages;
  }
  eng::GameObject* Page(int j) { return content->transform().Children().at(static_cast<std::size_t>(j)); }

  eng::RectTransform* view = nullptr;
  eng::RectTransform* content = nullptr;
};

TEST_F(ControllMapRectTest, PagesAreNumberedLaidOutAndTheStoredLevelsPageShows) {
  Settings::SetLevel(45);
  ControllMapRect* pages = Build(false, true);
  EXPECT_EQ(pages->_pageCount, 5);
  EXPECT_FALSE(pages->_horizontal);
  EXPECT_EQ(Page(1)->transform().Children()[0]->Name(), "21");
  EXPECT_EQ(Page(1)->transform().Children()[19]->Name(), "40");
  EXPECT_EQ(Page(1)->transform().Children()[20]->Name(), "Child") << "only the first 20 are numbered";
  // 45 / 20 gives page 2 in whole numbers, and pages 1 and 3 are its neighbours.
  EXPECT_EQ(pages->startingPage, 2);
  EXPECT_EQ(pages->_fastSwipeThresholdMaxLimit, 1920);
  EXPECT_EQ(content->sizeDelta, (eng::Vec2{0, 5 * 1920}));
  // Page j sits at 960 - 4800 + 1920 * j: half a page less half the content, then one view per
  // page. Page 0 is at -3840, page 2 at 0 and page 4 at 3840. The content moves by the negated
  // value to bring a page into view, hence -3840 for page 4.
  EXPECT_EQ(Page(0)->GetComponent<eng::RectTransform>()->anchoredPosition, (eng::Vec2{0, 960 - 4800}));
  EXPECT_EQ(pages->_pagePositions[4], (eng::Vec2{0, -(960 - 4800 + 4 * 1920)}));
  EXPECT_EQ(pages->_currentPage, 2);
  EXPECT_EQ(content->anchoredPosition, pages->_pagePositions[2]);
  EXPECT_FALSE(Page(0)->ActiveSelf());
  EXPECT_TRUE(Page(1)->ActiveSelf() && Page(2)->ActiveSelf() && Page(3)->ActiveSelf());
  EXPECT_FALSE(Page(4)->ActiveSelf());

  // Both values lie beyond the limit, one on each side, and a single frame pulls the content back.
  content->anchoredPosition = {0, 5000};
  Frames(1);
  EXPECT_EQ(content->anchoredPosition, (eng::Vec2{0, ControllMapRect::CONTENT_LIMIT}));
  content->anchoredPosition = {0, -4000};
  Frames(1);
  EXPECT_EQ(content->anchoredPosition, (eng::Vec2{0, -ControllMapRect::CONTENT_LIMIT}));
}

TEST_F(ControllMapRectTest, AStoredLevelPastThePagesStopsAtTheLastAndBothAxesFallBackToVertical) {
  Settings::SetLevel(300);
  eng::LogCapture log;
  ControllMapRect* pages = Build(true, true);
  EXPECT_TRUE(log.Contains("Confusing setting of horizontal/vertical direction. Default set to vertical."));
  EXPECT_FALSE(pages->_horizontal);
  // 300 / 20 is kept as 15 here, while the current page is held to 4, the last index. Which pages
  // are switched on follows the starting page, not the held one.
  EXPECT_EQ(pages->startingPage, 15);
  EXPECT_EQ(pages->_currentPage, 4);
  EXPECT_FALSE(Page(4)->ActiveSelf()) << "no page lies next to page 15";

  ControllMapRect* sideways = Build(true, false);
  EXPECT_TRUE(sideways->_horizontal);
  EXPECT_EQ(content->sizeDelta, (eng::Vec2{5 * 1080, 0}));
  // Sideways the step is the view's width: 540 - 2700 + 1080 puts page 1 at -1080.
  EXPECT_EQ(Page(1)->GetComponent<eng::RectTransform>()->anchoredPosition, (eng::Vec2{540 - 2700 + 1080, 0}));
}

}  // namespace
}  // namespace game
