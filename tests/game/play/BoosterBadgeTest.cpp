// The owned boosters' counts as a player sees them: on the real gameplay scene drawn by a headless device, each
// count's pixels lie on its badge's drawn pixels, from one digit to the most a player can hold, and every count
// up to five digits is written at least about two thirds as tall as a one-digit count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/Booster.h"
#include "game/screens/Settings.h"
#include "tests/game/foundation/HeadlessGraphics.h"
#include "tests/game/play/LauncherFixture.h"

namespace {

using game::Booster;

struct Shape {
  const char* name;
  int width, height;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// A box of screen pixels (bottom-left origin).
struct Box {
  int x0, y0, x1, y1;  // inclusive
};

struct Bounds {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  void Add(int x, int y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
  bool Empty() const { return x1 < 0; }
  int Height() const { return Empty() ? 0 : y1 - y0 + 1; }
};

// What one count looks like on screen: the pixels its badge changes, those its text changes on the badge, and
// how tall the text's own (white) strokes stand.
struct Drawn {
  int badgePixels = 0;
  int textPixels = 0;
  int textOutside = 0;  // text pixels where no badge pixel is
  Bounds badge, text, fill;
};

// Changed by what was put away: more than the blend of a faint edge or a soft shadow.
bool Differs(const eng::Pixel& a, const eng::Pixel& b) {
  const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  return d > 40;
}

// The count's white strokes, to at least half their cover over the dark outline beneath them.
bool TextFill(const eng::Pixel& p) { return std::min({p.r, p.g, p.b}) >= 128; }

// The gameplay scene of level 20 with every owned booster open, drawn on a headless device of the shape: 9:16 at
// the smallest and a larger size, a 9:19.5 phone and a 3:4 tablet.
class BoosterBadgeTest : public LauncherTest, public ::testing::WithParamInterface<Shape> {
 protected:
  std::int32_t Level() const override { return 20; }
  void SetUp() override {
    eng::Prefs::DeleteAll();
    ASSERT_TRUE(StartHeadlessGraphics(device, GetParam().width, GetParam().height));
    StartHeadlessUI(device);
    eng::Prefs::SetInt(std::string(Booster::BEST_LEVEL_KEY), 30);
    LauncherTest::SetUp();
    bar = Booster::booster;
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->infor.size(), 4u);
    for (const Booster::Boosterinfor& entry : bar->infor) ASSERT_TRUE(entry.opened) << entry.name;
  }
  void TearDown() override {
    LauncherTest::TearDown();
    StopHeadlessUI(device);
    eng::Prefs::DeleteAll();
  }

  // Draws the scene again with the clock held, so that nothing but what the test changed moves.
  std::vector<eng::Pixel> Draw() {
    Frames(1, 0.0);
    return device.ReadFrame();
  }

  // Shows `count` on `entry` and reads its badge and text by drawing with and without each.
  Drawn Look(Booster::Boosterinfor& entry, std::int32_t count) {
    game::Settings::SetCount(std::string(Booster::KeyOf(entry.type)), count);
    bar->UpdateValue();
    eng::Text* text = entry.number.Get();
    eng::Image* image = entry.bgNumber.Get();
    eng::Button* button = entry.obj.Get();
    eng::GameObject* open = entry.objOpend.Get();
    eng::Image* face = button ? button->gameObject().GetComponent<eng::Image>() : nullptr;
    eng::Image* icon = open ? open->GetComponent<eng::Image>() : nullptr;
    EXPECT_TRUE(text && image && face && icon && text->gameObject().ActiveInHierarchy());
    Drawn d;
    if (!text || !image || !face || !icon) return d;
    // The count against its badge as the player sees them, then the badge alone on the scene behind the entry
    // (its icon, which may be as red as the badge, and its face put away), and that scene without the badge.
    const std::vector<eng::Pixel> whole = Draw();
    text->gameObject().SetActive(false);
    const std::vector<eng::Pixel> noText = Draw();
    face->SetEnabled(false);
    icon->SetEnabled(false);
    const std::vector<eng::Pixel> badgeOnly = Draw();
    image->SetEnabled(false);
    const std::vector<eng::Pixel> neither = Draw();
    for (eng::Image* shown : {image, face, icon}) shown->SetEnabled(true);
    text->gameObject().SetActive(true);

    const int w = GetParam().width, h = GetParam().height;
    // Around the badge, by a badge's height each way: wide enough for anything it draws, clear of the rest.
    const auto corners = image->gameObject().GetComponent<eng::RectTransform>()->WorldCorners();
    const float margin = corners[1].y - corners[0].y;
    const Box box{std::max(0, static_cast<int>(corners[0].x - margin)), std::max(0, static_cast<int>(corners[0].y - margin)),
                  std::min(w - 1, static_cast<int>(corners[2].x + margin)),
                  std::min(h - 1, static_cast<int>(corners[2].y + margin))};
    for (int y = box.y0; y <= box.y1; ++y)
      for (int x = box.x0; x <= box.x1; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        const bool onBadge = Differs(badgeOnly[i], neither[i]);
        if (onBadge) ++d.badgePixels, d.badge.Add(x, y);
        if (!Differs(whole[i], noText[i])) continue;
        ++d.textPixels;
        d.text.Add(x, y);
        if (!onBadge) ++d.textOutside;
        if (TextFill(whole[i])) d.fill.Add(x, y);
      }
    return d;
  }

  eng::RenderDevice device;
  Booster* bar = nullptr;
};

TEST_P(BoosterBadgeTest, EveryCountIsDrawnInsideItsBadgeAndTheCommonOnesReadAsLargeAsOneDigit) {
  // The badge's art is drawn one pixel per canvas unit: its 9-slice caps keep their shape as it widens.
  const eng::Sprite* art = eng::Graphics::GetSprite("ui_count_bg");
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->source.width, Booster::NUMBER_BADGE_ROUND);
  EXPECT_EQ(art->source.height, Booster::NUMBER_BADGE);

  const struct {
    std::int32_t count;
    bool readable;  // up to five digits: at least about two thirds of a one-digit count's height
  } cases[] = {{1, true},      {9, true},         {10, true},      {12, true},
               {99, true},     {150, true},       {999, true},     {12345, true},
               {99999, true},  {1000000, false},  {1000000000, false}};
  int oneDigit = 0;
  std::size_t next = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count));
    // Each count on the next entry, so that every entry's badge is looked at over its own icon.
    Booster::Boosterinfor& entry = bar->infor[next++ % bar->infor.size()];
    const Drawn d = Look(entry, c.count);
    ASSERT_GT(d.badgePixels, 0) << "no badge drawn";
    ASSERT_GT(d.textPixels, 0) << "no count drawn";
    ASSERT_FALSE(d.fill.Empty()) << "no white strokes of the count";
    EXPECT_EQ(d.textOutside, 0) << d.textOutside << " of the count's " << d.textPixels
                                << " pixels stand outside its badge; the count spans x " << d.text.x0 << ".."
                                << d.text.x1 << ", the badge x " << d.badge.x0 << ".." << d.badge.x1;
    if (c.count < 10) {
      oneDigit = std::max(oneDigit, d.fill.Height());
      continue;
    }
    ASSERT_GT(oneDigit, 0);
    if (c.readable) {
      EXPECT_GE(3 * d.fill.Height(), 2 * oneDigit)
          << "written " << d.fill.Height() << " pixels tall; one digit stands " << oneDigit;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoosterBadgeTest,
                         ::testing::Values(Shape{"Phone540x960", 540, 960}, Shape{"Phone720x1280", 720, 1280},
                                           Shape{"Phone1080x1920", 1080, 1920}, Shape{"Phone540x1170", 540, 1170},
                                           Shape{"Tablet1536x2048", 1536, 2048}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
