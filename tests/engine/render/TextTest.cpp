/*
 * Checks text from layout to pixels. Some tests build or measure a TextLayout and compare line
 * counts and sizes; others send a label through the DrawList and SpriteBatch, read the frame back
 * and look at where lit pixels lie. The pixel checks use tolerances or one-sided limits, because
 * glyph shapes do not fill their line boxes exactly. The fixture provides the device, the fonts
 * and a white 32 px style, which tests copy when they need variants.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/TextLayout.h"

namespace {

using eng::Color;
using eng::DrawList;
using eng::HAlign;
using eng::Rect;
using eng::ScreenTextPlacement;
using eng::TextLayout;
using eng::TextStyle;
using eng::VAlign;
using rendertest::FindLit;
using rendertest::LitBounds;
using rendertest::NotBackground;
using rendertest::WIDTH;

class TextTest : public rendertest::FontRenderTest {
 protected:
  // Draws the label alone in a new frame on the black background, so the bounds found belong to
  // this label only. Text coloured black would not be found. The frame stays readable afterwards,
  // and the colour tests read it again with their own predicates.
  LitBounds DrawScreenText(const char* text, const TextStyle& s, Rect box, std::optional<Rect> clip = {}) {
    Frame([&](DrawList& l) {
      ScreenTextPlacement p;
      p.box = box;
      p.clip = clip;
      l.AddScreenText(text, s, p);
    });
    return FindLit(device.ReadFrame(), WIDTH, NotBackground);
  }
};

TEST_P(TextTest, ScreenLabelRendersVisibleTextInsideItsBox) {
  const Rect box{100, 400, 300, 80};
  LitBounds lit = DrawScreenText("Score 120", style, box);
  EXPECT_GT(lit.count, 200);
  EXPECT_GE(lit.minX, 100);
  EXPECT_LE(lit.maxX, 400);
  EXPECT_GE(lit.minY, 400);
  EXPECT_LE(lit.maxY, 480);
  EXPECT_GE(lit.maxY, 460);  // top-aligned: the glyphs hang from the box's top edge
}

TEST_P(TextTest, WorldLabelRendersAroundItsPosition) {
  Frame([&](DrawList& l) {
    eng::WorldTextPlacement p;
    // The camera is centred on the origin at 96 pixels per unit, so x = 270 + 1 * 96 = 366 and y =
    // 480 + 2 * 96 = 672.
    p.position = {1, 2, 0};  // pixel (366, 672)
    // The box is relative to the position and symmetric about it, so centred text has its middle
    // on the position itself.
    p.box = {-1, -0.5f, 2, 1};
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Middle;
    l.AddWorldText("42", style, p);
  });
  LitBounds lit = FindLit(device.ReadFrame(), WIDTH, NotBackground);
  ASSERT_GT(lit.count, 50);
  EXPECT_NEAR((lit.minX + lit.maxX) / 2.0, 366, 6);
  EXPECT_NEAR((lit.minY + lit.maxY) / 2.0, 672, 8);
  // 32 font pixels at 100 per unit and 96 screen pixels per unit: about 31 pixels of line height.
  EXPECT_LT(lit.maxY - lit.minY, 32);
}

TEST_P(TextTest, AlignmentPlacesTextAtTheBoxEdges) {
  const Rect box{40, 300, 460, 300};
  struct {
    HAlign h;
    VAlign v;
    // -1 means the edge is not checked. The centred case has no edges to check and is tested by
    // its midpoint instead.
    int left, right, bottom, top;  // expected lit edge, within a tolerance
  } cases[] = {
      {HAlign::Left, VAlign::Top, 40, -1, -1, 600},
      {HAlign::Right, VAlign::Bottom, -1, 500, 300, -1},
      {HAlign::Center, VAlign::Middle, -1, -1, -1, -1},
  };
  for (const auto& c : cases) {
    TextStyle s = style;
    s.hAlign = c.h;
    s.vAlign = c.v;
    LitBounds lit = DrawScreenText("Align", s, box);
    ASSERT_GT(lit.count, 0);
    if (c.left >= 0) {
      EXPECT_NEAR(lit.minX, c.left, 6);
    }
    if (c.right >= 0) {
      EXPECT_NEAR(lit.maxX, c.right, 6);
    }
    if (c.bottom >= 0) {
      EXPECT_NEAR(lit.minY, c.bottom, 12);  // the line's descent is empty for "Align"
    }
    if (c.top >= 0) {
      EXPECT_NEAR(lit.maxY, c.top, 10);
    }
    if (c.h == HAlign::Center) {
      // The box's centre: 40 + 460 / 2 = 270 and 300 + 300 / 2 = 450.
      EXPECT_NEAR((lit.minX + lit.maxX) / 2.0, 270, 4);
      EXPECT_NEAR((lit.minY + lit.maxY) / 2.0, 450, 8);
    }
  }
}

TEST_P(TextTest, LineBreaksAndWrapping) {
  TextLayout layout;
  TextStyle s = style;
  // The empty line between the two adjacent breaks counts too, which makes four.
  layout.Build("one\ntwo\n\nfour", s, 500, 500);
  EXPECT_EQ(layout.LineCount(), 4);

  s.wrap = true;
  layout.Build("the quick brown fox jumps over the lazy dog", s, 200, 500);
  EXPECT_GT(layout.LineCount(), 2);
  EXPECT_LE(layout.Size().x, 200);
  // Two pixels of slack over the 200 limit, as a glyph's bitmap may reach a little past the
  // advance that the line width is made of.
  for (const eng::PlacedGlyph& g : layout.Glyphs()) EXPECT_LE(g.x + g.width, 202);

  // A word wider than the box breaks inside the word rather than overflowing.
  layout.Build("WWWWWWWWWWWWWWWW", s, 100, 500);
  EXPECT_GT(layout.LineCount(), 1);
  EXPECT_LE(layout.Size().x, 100);

  s.wrap = false;
  // Without wrapping the box width is no limit: the text stays on one line and runs past 200.
  layout.Build("the quick brown fox jumps over the lazy dog", s, 200, 500);
  EXPECT_EQ(layout.LineCount(), 1);
  EXPECT_GT(layout.Size().x, 200);
}

TEST_P(TextTest, MeasureAddsAdvancesAndLines) {
  eng::Vec2 one = TextLayout::Measure("8", style);
  eng::Vec2 three = TextLayout::Measure("888", style);
  EXPECT_GT(one.x, 0);
  // Widths are plain sums of advances: nothing is added or taken away between equal digits.
  EXPECT_FLOAT_EQ(three.x, 3 * one.x);
  EXPECT_FLOAT_EQ(three.y, one.y);
  eng::FontMetrics m = font->Metrics(style.size);
  // The first line counts with its full skip and the last with its height alone, so two lines are
  // not simply twice one line.
  EXPECT_FLOAT_EQ(TextLayout::Measure("8\n8", style).y, m.lineSkip + m.height);
  EXPECT_EQ(TextLayout::Measure("", style).x, 0);
  EXPECT_FLOAT_EQ(TextLayout::Measure("8   ", style).x, one.x);  // trailing spaces take no room
  // Tags take no room; bold is wider; unknown tags are shown as text.
  EXPECT_FLOAT_EQ(TextLayout::Measure("<color=#FF0000>888</color>", style).x, three.x);
  EXPECT_GT(TextLayout::Measure("<b>888</b>", style).x, three.x);
  EXPECT_GT(TextLayout::Measure("<i>888</i>", style).x, three.x);
  TextStyle plain = style;
  // With rich text off even the known tags are laid out as characters and take up width.
  plain.rich = false;
  EXPECT_GT(TextLayout::Measure("<b>888</b>", plain).x, three.x);
}

TEST_P(TextTest, ColourTagTintsItsGlyphs) {
  DrawScreenText("<color=#FF0000>RED</color> <color=#00FF00>GRN</color>", style, {20, 400, 500, 60});
  std::vector<eng::Pixel> frame = device.ReadFrame();
  LitBounds red = FindLit(frame, WIDTH, rendertest::IsRed);
  LitBounds green = FindLit(frame, WIDTH, rendertest::IsGreen);
  EXPECT_GT(red.count, 50);
  EXPECT_GT(green.count, 50);
  // Each tint must end with its own tag: the last red pixel lies left of the first green one.
  EXPECT_LT(red.maxX, green.minX);
}

TEST_P(TextTest, OutlineDrawsAroundTheGlyphs) {
  TextStyle s = style;
  s.color = Color(1, 0, 0);
  s.outline = Color(0, 1, 0);
  s.outlineWidth = 2;
  DrawScreenText("88", s, {100, 400, 300, 60});
  std::vector<eng::Pixel> frame = device.ReadFrame();
  LitBounds red = FindLit(frame, WIDTH, rendertest::IsRed);
  LitBounds green = FindLit(frame, WIDTH, rendertest::IsGreen);
  // Red pixels in quantity show that the fill is laid over the outline and not hidden by it.
  EXPECT_GT(red.count, 50);
  EXPECT_GT(green.count, 50);
  EXPECT_LT(green.minX, red.minX);  // the outline reaches further out than the text
  EXPECT_GT(green.maxX, red.maxX);
}

TEST_P(TextTest, ClipCutsScreenText) {
  LitBounds whole = DrawScreenText("Clipped text", style, {50, 400, 400, 60});
  LitBounds cut = DrawScreenText("Clipped text", style, {50, 400, 400, 60}, Rect(0, 0, 150, 960));
  // Guards the test itself: if the unclipped text ended before 150, the cut check would pass
  // without any clipping.
  ASSERT_GT(whole.maxX, 150);
  EXPECT_GT(cut.count, 0);
  // The clip's right edge is exclusive, so column 149 is the last that may be lit.
  EXPECT_LT(cut.maxX, 150);
}

TEST_P(TextTest, GlyphsAreRenderedOnceAndLabelsBatch) {
  eng::FrameStats first = Frame([&](DrawList& l) {
    for (int i = 0; i < 50; ++i) {
      ScreenTextPlacement p;
      // 50 rows of 18 pixels take 900 of the screen's 960, so no label falls outside the screen.
      p.box = {0, static_cast<float>(i * 18), 540, 18};
      TextStyle s = style;
      s.size = 14;
      s.outline = Color::Black();
      l.AddScreenText("Level " + std::to_string(i), s, p);
    }
  });
  EXPECT_EQ(first.drawCalls, 1);  // one atlas page, all labels at the same layer and order
  int pages = font->PageCount();
  // Kept as an address to show that the stored glyph is neither rendered anew nor moved. The next
  // label uses the fixture's size 32, so it adds glyphs of another size, which must fit on the
  // existing pages.
  const eng::Glyph* before = &font->GetGlyph('L', 14);
  Frame([&](DrawList& l) {
    ScreenTextPlacement p;
    p.box = {0, 0, 540, 18};
    l.AddScreenText("Level 7", style, p);
  });
  EXPECT_EQ(font->PageCount(), pages);
  EXPECT_EQ(&font->GetGlyph('L', 14), before);
}

TEST_P(TextTest, BadFontsAndMissingFontFailCleanly) {
  eng::LogCapture log;
  EXPECT_EQ(eng::Font::Load(device, "/nonexistent/font.ttf"), nullptr);
  // Three bytes cannot be a font. The name passed with them is what identifies the failure in the
  // log.
  EXPECT_EQ(eng::Font::FromBytes(device, {1, 2, 3}, "junk"), nullptr);
  EXPECT_TRUE(log.Contains("font not found", eng::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("junk", eng::LogLevel::Warning));
  TextLayout layout;
  // A default style has no font: Build then leaves the layout without glyphs and warns.
  layout.Build("no font", TextStyle{}, 100, 100);
  EXPECT_TRUE(layout.Glyphs().empty());
  EXPECT_TRUE(log.Contains("without a font", eng::LogLevel::Warning));
}

TEST_P(TextTest, MalformedUtf8DoesNotBreakLayout) {
  TextLayout layout;
  layout.Build("ok\xC3", style, 300, 100);         // truncated sequence at the end
  EXPECT_EQ(layout.LineCount(), 1);
  // The literal is split because a hex escape takes in every hex digit after it, and b is one. FF
  // and FE never occur in UTF-8, and E2 82 begins a three-byte sequence that is cut short; the
  // letters a and b must still come through.
  layout.Build("a\xFF\xFE" "b\xE2\x82", style, 300, 100);
  EXPECT_GE(layout.Glyphs().size(), 2u);
  EXPECT_GT(TextLayout::Measure("\xC3\xA9t\xC3\xA9", style).x, 0);  // "été"
}

}  // namespace

// The layout-only tests run per renderer as well, since their fonts are loaded on the fixture's
// device.
INSTANTIATE_TEST_SUITE_P(Renderers, TextTest, rendertest::Renderers(), rendertest::RendererName);
