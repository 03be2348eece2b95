#include "game/devtools/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturePixels.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SkeletonGraphic.h"
#include "engine/scene/SkeletonRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UISystem.h"
#include "game/foundation/ScreenInfo.h"
#include "game/screens/WidestText.h"

namespace game {
namespace {

using Drawn = eng::UISystem::DrawnGraphic;

// Pixels of slack for rounding: a rectangle this far over an edge still counts as inside.
constexpr float SLACK = 1.0f;
// A graphic drawn fainter than this hides nothing.
constexpr float FAINT = 0.1f;
// The test banner's strip: drawn above every game canvas, checked only as the band it covers.
constexpr const char* BANNER_NAME = "TestBanner";

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

std::string Describe(const eng::Rect& r) {
  return "(" + Number(r.x) + "," + Number(r.y) + " " + Number(r.width) + "x" + Number(r.height) + ")";
}

bool Inside(const eng::Rect& inner, const eng::Rect& outer) {
  return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK && inner.XMax() <= outer.XMax() + SLACK &&
         inner.YMax() <= outer.YMax() + SLACK;
}

bool Covers(const eng::Rect& outer, const eng::Rect& inner) { return Inside(inner, outer); }

bool IsUnder(const eng::GameObject& object, const eng::GameObject& ancestor) {
  for (const eng::GameObject* o = &object; o; o = o->transform().Parent())
    if (o == &ancestor) return true;
  return false;
}

bool UnderNamed(const eng::GameObject& object, const char* name) {
  for (const eng::GameObject* o = &object; o; o = o->transform().Parent())
    if (o->Name() == name) return true;
  return false;
}

// Whether the object moves with the content of a scroll view above it: such content passes under the banner and
// the insets by design, on every shape alike, and the view's clip decides what of it shows.
bool Scrolls(const eng::GameObject& object) {
  for (const eng::GameObject* o = object.transform().Parent(); o; o = o->transform().Parent()) {
    const auto* view = o->GetComponent<eng::ScrollRect>();
    const eng::RectTransform* content = view ? view->content.Get() : nullptr;
    if (content && IsUnder(object, content->gameObject())) return true;
  }
  return false;
}

std::string Width(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// How a text's lines stand in its rectangle as the game lays them out on this screen (the label's own placement,
// font pixel size and line breaking; see eng::Text::OnScreen), given back in canvas units: the lines it lays out
// into, how many of them were broken inside a word, the lines the rectangle was given (as many as its height
// holds at the font's line skip, at least one), its laid-out size and its widest word.
struct TextLines {
  int laidOut = 0;
  int wordBreaks = 0;
  int given = 1;
  eng::Vec2 size;
  std::string widestWord;
  float widestWordWidth = 0;
};

// The width `shown` takes on one line where `on` places it, canvas units.
float AcrossOn(const eng::Text::ScreenPlacement& on, const std::string& shown) {
  return on.style.font && on.scale > 0 ? eng::TextLayout::Measure(shown, on.style).x / on.scale : 0.0f;
}

// `growsTo`: the width (canvas units) the box takes for a text that needs more room, 0 when it keeps its own.
// `slack`: canvas units the box's height may be short of a line by.
TextLines LinesOf(const eng::Text& text, const std::string& shown, int size, float growsTo, float slack) {
  TextLines lines;
  eng::Text::ScreenPlacement on = text.OnScreen(size);
  if (!on.style.font || on.scale <= 0) return lines;
  on.box.width = std::max(on.box.width, growsTo * on.scale);
  eng::TextLayout layout;
  layout.Build(shown, on.style, on.box.width, on.box.height);
  lines.laidOut = layout.LineCount();
  lines.wordBreaks = layout.WordBreaks();
  lines.size = layout.Size() * (1.0f / on.scale);
  const float one = eng::TextLayout::Measure("Ag", on.style).y;
  const float skip = eng::TextLayout::Measure("Ag\nAg", on.style).y - one;
  if (skip > 0)
    lines.given = std::max(1, 1 + static_cast<int>(std::floor((on.box.height + slack * on.scale - one) / skip)));
  std::size_t start = 0;
  while (start <= shown.size()) {
    std::size_t end = shown.find_first_of(" \n", start);
    if (end == std::string::npos) end = shown.size();
    if (end > start) {
      const std::string word = shown.substr(start, end - start);
      const float w = AcrossOn(on, word);
      if (w > lines.widestWordWidth) {
        lines.widestWordWidth = w;
        lines.widestWord = word;
      }
    }
    start = end + 1;
  }
  return lines;
}

float Luminance(eng::Color c) {
  const auto channel = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

// The colour a graphic shows at `at` (screen pixels): its drawn colour times its picture's pixels there,
// averaged over a small patch; nullopt where it is (nearly) transparent.
std::optional<eng::Color> ColourAt(const Drawn& d, eng::Vec2 at) {
  const eng::Color tint = d.graphic->DrawColor(d.alpha);
  const auto* image = dynamic_cast<const eng::Image*>(d.graphic);
  if (!image) return std::nullopt;
  if (!image->sprite || !image->sprite->texture) return tint.a >= 0.5f ? std::optional(tint) : std::nullopt;
  eng::RenderDevice* device = eng::Graphics::Device();
  if (!device || d.bounds.IsEmpty()) return std::nullopt;
  const eng::Sprite& sprite = *image->sprite;
  const float fx = std::clamp((at.x - d.bounds.x) / d.bounds.width, 0.0f, 1.0f);
  const float fy = std::clamp((at.y - d.bounds.y) / d.bounds.height, 0.0f, 1.0f);
  constexpr int PATCH = 5;
  const int sx = std::clamp(static_cast<int>(sprite.source.x + fx * sprite.source.width) - PATCH / 2,
                            static_cast<int>(sprite.source.x),
                            std::max(static_cast<int>(sprite.source.x), static_cast<int>(sprite.source.XMax()) - PATCH));
  const int sy = std::clamp(static_cast<int>(sprite.source.y + (1.0f - fy) * sprite.source.height) - PATCH / 2,
                            static_cast<int>(sprite.source.y),
                            std::max(static_cast<int>(sprite.source.y), static_cast<int>(sprite.source.YMax()) - PATCH));
  const int w = std::min(PATCH, static_cast<int>(sprite.source.width));
  const int h = std::min(PATCH, static_cast<int>(sprite.source.height));
  if (w <= 0 || h <= 0) return std::nullopt;
  const std::optional<std::vector<std::uint8_t>> px = eng::ReadTexturePixels(*device, *sprite.texture, sx, sy, w, h);
  if (!px || px->empty()) return std::nullopt;
  float r = 0, g = 0, b = 0, a = 0;
  for (std::size_t i = 0; i + 3 < px->size(); i += 4) {
    const float pa = (*px)[i + 3] / 255.0f;
    r += (*px)[i] / 255.0f * pa;
    g += (*px)[i + 1] / 255.0f * pa;
    b += (*px)[i + 2] / 255.0f * pa;
    a += pa;
  }
  const float n = static_cast<float>(px->size() / 4);
  if (a <= 0 || a / n * tint.a < 0.5f) return std::nullopt;
  return eng::Color(r / a * tint.r, g / a * tint.g, b / a * tint.b, a / n * tint.a);
}

// The glyphs' box of a text inside its rectangle, screen pixels: its laid-out size placed by its alignment.
struct TextBox {
  eng::Rect glyphs;
  eng::Vec2 size;  // laid-out size, canvas units
  float scale;     // screen pixels per canvas unit
};

std::optional<TextBox> LaidOut(const eng::Text& text, const eng::Rect& bounds) {
  const auto* rt = text.gameObject().GetComponent<eng::RectTransform>();
  if (!rt) return std::nullopt;
  const eng::Rect rect = rt->Rect();
  if (rect.width <= 0 || bounds.width <= 0 || text.text.empty()) return std::nullopt;
  const eng::Vec2 size = LinesOf(text, text.text, text.fontSize, 0, 0).size;
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  const float s = bounds.width / rect.width;
  const float w = size.x * s, h = size.y * s;
  float x = bounds.x, y = bounds.YMax() - h;
  if (text.hAlign == eng::HAlign::Center) x = bounds.Center().x - w / 2;
  if (text.hAlign == eng::HAlign::Right) x = bounds.XMax() - w;
  if (text.vAlign == eng::VAlign::Middle) y = bounds.Center().y - h / 2;
  if (text.vAlign == eng::VAlign::Bottom) y = bounds.y;
  return TextBox{{x, y, w, h}, size, s};
}

bool FullScreen(const eng::Rect& r) { return Covers(r, LayoutCheck::Screen()); }

// A piece of a picture drawn this opaque or more is part of its shape; fainter, it is a glow or a shadow that
// may run under its neighbours.
constexpr float SOLID = 0.5f;

// The box of a plain picture's pixels that are drawn SOLID, screen pixels: a soft glow's square rectangle is
// mostly clear, and only its solid ink can run into anything.
eng::Rect InkBox(const Drawn& d, const eng::Image& image) {
  eng::RenderDevice* device = eng::Graphics::Device();
  if (!device || !image.sprite || !image.sprite->texture || image.type != eng::ImageType::Simple ||
      image.fillMethod != eng::FillMethod::None || d.bounds.IsEmpty())
    return d.bounds;
  const eng::Rect src = image.sprite->source;
  const int sx = static_cast<int>(src.x), sy = static_cast<int>(src.y);
  const int w = static_cast<int>(src.width), h = static_cast<int>(src.height);
  if (w <= 0 || h <= 0) return d.bounds;
  const std::optional<std::vector<std::uint8_t>> px = eng::ReadTexturePixels(*device, *image.sprite->texture, sx, sy, w, h);
  if (!px || px->size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return d.bounds;
  const float tint = d.graphic->DrawColor(d.alpha).a;
  int x0 = w, y0 = h, x1 = -1, y1 = -1;  // texture pixels, rows from the top
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((*px)[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + 3] / 255.0f * tint >= SOLID) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  const float across = d.bounds.width / static_cast<float>(w), up = d.bounds.height / static_cast<float>(h);
  return {d.bounds.x + static_cast<float>(x0) * across, d.bounds.YMax() - static_cast<float>(y1 + 1) * up,
          static_cast<float>(x1 + 1 - x0) * across, static_cast<float>(y1 + 1 - y0) * up};
}

// Where a graphic draws SOLID, screen pixels: a picture's ink (InkBox), a skeleton's attachments as posed now
// (a skeleton draws around its origin and may reach well out of its rectangle: a chest's lid), else its
// rectangle.
eng::Rect DrawnBox(const Drawn& d) {
  if (const auto* image = dynamic_cast<const eng::Image*>(d.graphic)) return InkBox(d, *image);
  const auto* skeleton = dynamic_cast<const eng::SkeletonGraphic*>(d.graphic);
  const auto* pose = skeleton ? skeleton->gameObject().GetComponent<eng::SkeletonAnimation>() : nullptr;
  if (!pose) return d.bounds;
  std::vector<eng::SkeletonDrawItem> items;
  pose->CollectDrawItems(items, skeleton->SkeletonToScreen());
  const float tint = d.graphic->DrawColor(d.alpha).a;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const eng::SkeletonDrawItem& it : items) {
    if (it.color.a * tint < SOLID || !eng::SkeletonAttachmentSprite(*it.attachment)) continue;
    const eng::Sprite& sprite = *eng::SkeletonAttachmentSprite(*it.attachment);
    // As the skeleton paints it: a quad of the attachment's size along the placement's axes, turned with its x
    // axis about the sprite's pivot, which lands on the attachment's origin.
    const eng::Vec2 xAxis{it.world.a, it.world.b}, yAxis{it.world.c, it.world.d};
    const float w = xAxis.Length() * it.attachment->size.x, h = yAxis.Length() * it.attachment->size.y;
    if (w <= 0 || h <= 0) continue;
    const eng::Vec2 across = xAxis * (1.0f / xAxis.Length()), up{-across.y, across.x};
    for (const float u : {0.0f, 1.0f})
      for (const float v : {0.0f, 1.0f}) {
        const eng::Vec2 p = eng::Vec2{it.world.tx, it.world.ty} + across * ((u - sprite.pivot.x) * w) + up * ((v - sprite.pivot.y) * h);
        x0 = any ? std::min(x0, p.x) : p.x;
        y0 = any ? std::min(y0, p.y) : p.y;
        x1 = any ? std::max(x1, p.x) : p.x;
        y1 = any ? std::max(y1, p.y) : p.y;
        any = true;
      }
  }
  return any ? eng::Rect{x0, y0, x1 - x0, y1 - y0} : eng::Rect{};
}

class Inspector {
 public:
  Inspector() : drawn_(eng::UISystem::DrawnGraphics()), screen_(LayoutCheck::Screen()), safe_(LayoutCheck::SafeArea()) {
    banner_ = LayoutCheck::BannerRect();
  }

  std::vector<LayoutFault> Run() {
    // Whatever lies under a full-screen picture drawn opaque (a test ad, the loader's overlay) is out of sight.
    std::size_t first = 0;
    for (std::size_t i = 0; i < drawn_.size(); ++i)
      if (drawn_[i].graphic->IsVisible() && FullScreen(drawn_[i].bounds) && Shown(drawn_[i]) >= 0.95f &&
          dynamic_cast<const eng::HoleMask*>(drawn_[i].graphic) == nullptr)
        first = i;
    drawn_.erase(drawn_.begin(), drawn_.begin() + static_cast<std::ptrdiff_t>(first));
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
      const Drawn& d = drawn_[i];
      if (!d.graphic->IsVisible() || OnAdScreen(*d.graphic)) continue;
      if (const auto* text = dynamic_cast<const eng::Text*>(d.graphic)) CheckText(i, *text);
      CheckBackdrop(i);
    }
    CheckInteractive();
    CheckTouching();
    CheckCrowded();
    CheckStrips();
    return std::move(faults_);
  }

 private:
  void Fault(const eng::GameObject& o, std::string problem) { faults_.push_back({LayoutCheck::PathOf(o), std::move(problem)}); }

  static bool OnAdScreen(const eng::Graphic& g) { return UnderNamed(g.gameObject(), BANNER_NAME); }

  float Shown(const Drawn& d) const { return d.graphic->DrawColor(d.alpha).a; }

  // Whether a full-screen picture (a popup's dim backdrop) is drawn over the graphic at `index`, other than one
  // of its own object's parents.
  bool UnderBackdrop(std::size_t index, const eng::GameObject& object) const {
    for (std::size_t j = index + 1; j < drawn_.size(); ++j) {
      const Drawn& above = drawn_[j];
      if (!above.graphic->IsVisible() || !FullScreen(above.bounds) || Shown(above) < FAINT || OnAdScreen(*above.graphic) ||
          dynamic_cast<const eng::HoleMask*>(above.graphic) != nullptr || IsUnder(object, above.graphic->gameObject()))
        continue;
      return true;
    }
    return false;
  }

  // The screen strips a player cannot use: the banner and the insets of the safe area.
  std::optional<std::string> Unusable(const eng::Rect& r) const {
    if (banner_ && r.Overlaps(*banner_)) return "lies under the banner " + Describe(*banner_);
    if (!Inside(r, safe_) && Inside(r, screen_)) return "lies inside a safe-area inset (safe area " + Describe(safe_) + ")";
    return std::nullopt;
  }

  void CheckText(std::size_t index, const eng::Text& text) {
    const Drawn& d = drawn_[index];
    if (text.text.empty() || Shown(d) < FAINT) return;
    const std::optional<TextBox> box = LaidOut(text, d.bounds);
    if (!box) return;
    // A text under a popup's backdrop is out of play: it cannot run into what the popup shows.
    if ((!d.clip || Inside(box->glyphs, *d.clip)) && !UnderBackdrop(index, text.gameObject()))
      placed_.push_back({&text, box->glyphs, static_cast<float>(text.fontSize) * box->scale});
    CheckLines(text, text.text, text.fontSize, "");
    CheckWidest(text);
    const bool scrolls = Scrolls(text.gameObject());
    if (!d.clip || Inside(box->glyphs, *d.clip)) {
      const std::optional<std::string> why = scrolls ? std::nullopt : Unusable(box->glyphs);
      if (why) Fault(text.gameObject(), "text \"" + text.text + "\" " + *why);
      else if (!Inside(box->glyphs, screen_)) Fault(text.gameObject(), "text \"" + text.text + "\" runs off the screen");
      else if (!Inside(box->glyphs, Room(screen_, static_cast<float>(text.fontSize) * box->scale)))
        Fault(text.gameObject(), "text \"" + text.text + "\" " + Describe(box->glyphs) + " touches the screen's edge");
    } else if (!scrolls) {
      // A fixed text cut by a mask: what shows of it stays clear of the banner and the insets.
      const eng::Rect shown = eng::Rect::Intersect(box->glyphs, *d.clip);
      if (!shown.IsEmpty())
        if (const std::optional<std::string> why = Unusable(shown)) Fault(text.gameObject(), "text \"" + text.text + "\" " + *why);
    }

    // The panel it is drawn on: the topmost opaque picture below it at the middle of its glyphs.
    const eng::Vec2 middle = box->glyphs.Center();
    for (std::size_t j = index; j-- > 0;) {
      const Drawn& under = drawn_[j];
      if (!under.bounds.Contains(middle) || !under.graphic->IsVisible()) continue;
      if (IsUnder(text.gameObject(), under.graphic->gameObject()) == false && FullScreen(under.bounds) &&
          Shown(under) < 0.9f)
        continue;  // a dim over the screen: the text's own panel lies above it or there is none
      const std::optional<eng::Color> behind = ColourAt(under, middle);
      if (!behind) continue;
      CheckReadable(text, d, *behind, under);
      if (!FullScreen(under.bounds)) CheckMargin(text, *box, under);
      break;
    }
  }

  // A text keeps to its rectangle and to the lines it was given, as the game lays it out: a word wider than the
  // box is broken inside it ("11/11" read as "11/1" over "1"), or runs out of the box on one line, and a text
  // that wraps onto more lines than the box's height holds runs out of it at the top and the bottom, however
  // little the overflow.
  // `shown` is the label's own text, or a wider one it may show (`as` says which), laid out at `fontSize`.
  // `growsTo`: the width the box takes for a text that needs more room, when it widens with its text (0: it
  // keeps its own).
  void CheckLines(const eng::Text& text, const std::string& shown, int fontSize, const std::string& as, float growsTo = 0) {
    eng::Rect rect = text.gameObject().GetComponent<eng::RectTransform>()->Rect();
    rect.width = std::max(rect.width, growsTo);
    const float fit = SLACK + (text.outline ? text.outlineWidth : 0.0f);
    const std::string what = "text \"" + shown + "\" " + as;
    const TextLines lines = LinesOf(text, shown, fontSize, growsTo, fit);
    if (lines.wordBreaks > 0 || (!text.wrap && lines.widestWordWidth > rect.width + fit)) {
      Fault(text.gameObject(), what + "runs out of its box: \"" + lines.widestWord + "\" takes " +
                                   Width(lines.widestWordWidth) + " across, its rectangle " + Width(rect.width) +
                                   (text.wrap ? ", so it is broken inside the word" : ""));
    } else if (lines.laidOut > lines.given) {
      Fault(text.gameObject(), what + "wraps onto " + std::to_string(lines.laidOut) + " lines; its rectangle " +
                                   Number(rect.width) + "x" + Number(rect.height) + " was given " +
                                   std::to_string(lines.given));
    } else if (lines.size.x > rect.width + fit || lines.size.y > rect.height + fit) {
      Fault(text.gameObject(), what + "takes " + Number(lines.size.x) + "x" + Number(lines.size.y) +
                                   " but its rectangle is " + Number(rect.width) + "x" + Number(rect.height));
    }
  }

  // A label that shows a changing number (a counter, coins, a countdown) keeps to its lines with the widest
  // texts declared where it is made, not only with the number it shows now: the tour shows each counter at one
  // value, and a box that holds "0/11" may still break "11/11" inside the word.
  void CheckWidest(const eng::Text& text) {
    const auto* widest = text.gameObject().GetComponent<WidestText>();
    if (!widest) return;
    for (const std::string& shown : widest->texts) {
      if (shown.empty() || shown == text.text) continue;
      CheckLines(text, shown, widest->FontSizeFor(text, shown), "(the widest it shows) ", widest->growsTo);
    }
  }

  void CheckReadable(const eng::Text& text, const Drawn& d, eng::Color behind, const Drawn& under) {
    const eng::Color ink = text.DrawColor(d.alpha);
    const float plain = LayoutCheck::Contrast(ink, behind);
    if (plain >= LayoutCheck::MIN_CONTRAST) return;
    if (text.outline && text.outline->a >= LayoutCheck::MIN_OUTLINE_ALPHA &&
        text.outlineWidth >= LayoutCheck::MIN_OUTLINE_WIDTH &&
        LayoutCheck::Contrast(*text.outline, behind) >= LayoutCheck::MIN_CONTRAST &&
        LayoutCheck::Contrast(*text.outline, ink) >= LayoutCheck::MIN_CONTRAST)
      return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", plain);
    Fault(text.gameObject(), "text \"" + text.text + "\" reads poorly on " + LayoutCheck::PathOf(under.graphic->gameObject()) +
                                 ": contrast " + buf + " (at least " + Number(LayoutCheck::MIN_CONTRAST) +
                                 ", or a strong outline)");
  }

  // `area` less the room a text of `em` pixels keeps to its edges.
  static eng::Rect Room(const eng::Rect& area, float em) {
    const float across = LayoutCheck::MARGIN_ACROSS * em, up = LayoutCheck::MARGIN_UP * em;
    return {area.x + across, area.y + up, area.width - 2 * across, area.height - 2 * up};
  }

  void CheckMargin(const eng::Text& text, const TextBox& box, const Drawn& under) {
    const eng::Rect room = Room(under.bounds, static_cast<float>(text.fontSize) * box.scale);
    if (Inside(box.glyphs, room)) return;
    Fault(text.gameObject(), "text \"" + text.text + "\" " + Describe(box.glyphs) + " touches the edge of " +
                                 LayoutCheck::PathOf(under.graphic->gameObject()) + " " + Describe(under.bounds));
  }

  // A backdrop as large as the safe area must reach the screen's edges, or the inset strips show through. A
  // backdrop laid in pieces under one parent (the map's scenery, stacked pictures a page high each) is read as
  // one: a strip of the screen one piece leaves is its neighbour's when a neighbour drawn covers it.
  void CheckBackdrop(std::size_t index) {
    const Drawn& d = drawn_[index];
    if (dynamic_cast<const eng::Image*>(d.graphic) == nullptr || Shown(d) < FAINT) return;
    if (!Covers(d.bounds, safe_) || FullScreen(d.bounds)) return;
    if (d.clip && !Covers(*d.clip, screen_)) return;
    const eng::Rect& b = d.bounds;
    const eng::Rect left{screen_.x, screen_.y, b.x - screen_.x, screen_.height};
    const eng::Rect right{b.XMax(), screen_.y, screen_.XMax() - b.XMax(), screen_.height};
    const eng::Rect below{screen_.x, screen_.y, screen_.width, b.y - screen_.y};
    const eng::Rect above{screen_.x, b.YMax(), screen_.width, screen_.YMax() - b.YMax()};
    for (const eng::Rect& strip : {left, right, below, above})
      if (strip.width > SLACK && strip.height > SLACK && !PieceCovers(d, strip)) {
        Fault(d.graphic->gameObject(), "covers the safe area " + Describe(safe_) + " but not the screen: " + Describe(b));
        return;
      }
  }

  // Whether another picture under the parent of `piece`, drawn, covers `strip`.
  bool PieceCovers(const Drawn& piece, const eng::Rect& strip) const {
    const eng::GameObject* parent = piece.graphic->gameObject().transform().Parent();
    if (parent == nullptr) return false;
    for (const Drawn& other : drawn_)
      if (other.graphic != piece.graphic && other.graphic->gameObject().transform().Parent() == parent &&
          dynamic_cast<const eng::Image*>(other.graphic) != nullptr && other.graphic->IsVisible() &&
          Shown(other) >= FAINT && Covers(other.bounds, strip))
        return true;
    return false;
  }

  // Strips across the screen (the banner, a bar, a backdrop behind the banner) as the frame shows them and as they
  // stand against the screen's edges and insets:
  // - a plain opaque strip shows its colour on its first and last pixel rows (a row the renderer lost shows what
  //   lies under it: the scene below the banner on the screen's last row);
  // - a strip near the top reaches the top of the safe area the device reports, or the screen's edge, or another
  //   strip covers the band above it (else the scene shows there);
  // - nothing but the scene lies in the inset under the banner, as on every screen (a strip there is a band the
  //   scene does not cover).
  void CheckStrips() {
    const eng::Rect reported = ScreenInfo::SafeArea();
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
      const Drawn& d = drawn_[i];
      if (!IsStrip(d)) continue;
      const eng::Rect r = d.bounds;
      const eng::GameObject& o = d.graphic->gameObject();
      if (!dynamic_cast<const eng::Image*>(d.graphic)->sprite && Shown(d) >= 0.99f) CheckStripRows(i);
      if (OnAdScreen(*d.graphic)) continue;
      // A bar standing on the top of the panel it lies on (a safe-area panel) goes where that panel's top goes.
      const eng::GameObject* parent = o.transform().Parent();
      const float top = std::min(r.YMax(), screen_.height);
      if (parent && top >= 0.8f * screen_.height && top < reported.YMax() - SLACK) {
        const eng::UINode node = eng::uigeom::Resolve(*parent);
        const eng::Rect panel = eng::uigeom::ScreenBounds(node, node.rect);
        if (std::abs(panel.YMax() - r.YMax()) <= SLACK && !StripAbove(i, {r.x, top, r.width, reported.YMax() - top}))
          Fault(o, "stands on the top of " + LayoutCheck::PathOf(*parent) + ", " + Number(reported.YMax() - top) +
                       " px below the top of the safe area " + Describe(reported) + ": the scene shows above it");
      }
      if (banner_ && reported.y > SLACK && r.y < reported.y - SLACK && r.YMax() <= banner_->YMax() + SLACK)
        Fault(o, "lies in the inset under the banner " + Describe(r) + ": the scene does not show there");
    }
  }

  // Whether another strip covers `band` (a bar's own face reaching up over the strip kept clear above it).
  bool StripAbove(std::size_t index, const eng::Rect& band) const {
    for (std::size_t j = 0; j < drawn_.size(); ++j)
      if (j != index && IsStrip(drawn_[j]) && Covers(drawn_[j].bounds, band)) return true;
    return false;
  }

  // A picture across the screen (a bar, a banner, a backdrop behind it), drawn whole.
  bool IsStrip(const Drawn& d) const {
    if (!dynamic_cast<const eng::Image*>(d.graphic) || !d.graphic->IsVisible() || Shown(d) < 0.5f || FullScreen(d.bounds))
      return false;
    if (d.bounds.width < 0.9f * screen_.width || d.bounds.height > 0.5f * screen_.height) return false;
    return !d.clip || Covers(*d.clip, d.bounds);
  }

  // The strip's colour on its lowest and highest pixel rows, at both ends (clear of a centred label), where no
  // other strip or full-screen dim is drawn over it.
  void CheckStripRows(std::size_t index) {
    const Drawn& d = drawn_[index];
    eng::RenderDevice* device = eng::Graphics::Device();
    if (!device) return;
    // Another strip drawn over the pixel, or a popup's dim over the whole screen, shows instead of the strip.
    const auto covered = [&](int x, int y) {
      for (std::size_t j = index + 1; j < drawn_.size(); ++j) {
        const Drawn& above = drawn_[j];
        const bool dim = above.graphic->IsVisible() && FullScreen(above.bounds) && Shown(above) >= FAINT;
        if ((IsStrip(above) || dim) && above.bounds.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}))
          return true;
      }
      return false;
    };
    const eng::Color want = d.graphic->DrawColor(d.alpha);
    const eng::Rect r = eng::Rect::Intersect(d.bounds, screen_);
    const int rows[2] = {static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.YMax())) - 1};
    const int columns[2] = {static_cast<int>(std::lround(r.x)) + 2, static_cast<int>(std::lround(r.XMax())) - 3};
    for (const int y : rows)
      for (const int x : columns) {
        if (x < 0 || y < 0 || x >= static_cast<int>(screen_.width) || y >= static_cast<int>(screen_.height) || covered(x, y))
          continue;
        const eng::Pixel p = device->ReadPixel(x, y);
        const auto off = [](std::uint8_t got, float wanted) { return std::abs(got - wanted * 255.0f) > 8.0f; };
        if (!off(p.r, want.r) && !off(p.g, want.g) && !off(p.b, want.b)) continue;
        Fault(d.graphic->gameObject(), "pixel row " + std::to_string(y) + " of its " + Describe(d.bounds) +
                                           " shows what lies under it at x " + std::to_string(x) + " (" +
                                           std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")");
        return;
      }
  }

  // The graphic that stands for an interactive element: its target graphic, else a graphic on its object.
  const Drawn* Face(const eng::Selectable& s) const {
    const eng::Graphic* target = s.targetGraphic.Get();
    for (const Drawn& d : drawn_) {
      if (target ? d.graphic == target : &d.graphic->gameObject() == &s.gameObject()) return &d;
    }
    return nullptr;
  }

  void CheckInteractive() {
    std::vector<const eng::Selectable*> seen;
    for (const Drawn& d : drawn_) {
      for (eng::GameObject* o = &d.graphic->gameObject(); o;
           o = o->transform().Parent()) {
        auto* s = o->GetComponent<eng::Selectable>();
        if (!s || !s->Enabled() || std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
        seen.push_back(s);
      }
    }
    for (const eng::Selectable* s : seen) {
      if (!s->IsInteractable() || UnderNamed(s->gameObject(), BANNER_NAME)) continue;
      const Drawn* face = Face(*s);
      if (!face || !face->graphic->IsVisible() || Shown(*face) < FAINT) continue;
      const eng::Rect r = face->bounds;
      const bool scrolls = Scrolls(s->gameObject());
      if (face->clip && !Inside(r, *face->clip)) {
        if (scrolls) continue;  // scrolled partly out of its view: the view clips it
        // A fixed element cut by a mask: what shows of it stays clear of the banner and the insets.
        const eng::Rect shown = eng::Rect::Intersect(r, *face->clip);
        if (shown.IsEmpty()) continue;
        if (const std::optional<std::string> why = Unusable(shown)) Fault(s->gameObject(), *why + ": " + Describe(shown));
        continue;
      }
      if (CheckCovered(*s, *face)) interactive_.push_back({s, r, face});
      const std::optional<std::string> why = scrolls ? std::nullopt : Unusable(r);
      if (!Inside(r, screen_)) Fault(s->gameObject(), "lies partly off the screen: " + Describe(r));
      else if (why) Fault(s->gameObject(), *why + ": " + Describe(r));
    }
  }

  // Whether the element is in play (no popup's backdrop or spotlight over it); a fault when something covers it.
  bool CheckCovered(const eng::Selectable& s, const Drawn& face) {
    const eng::Vec2 centre = face.bounds.Center();
    const std::size_t own = static_cast<std::size_t>(&face - drawn_.data());
    const Drawn* cover = nullptr;
    for (std::size_t j = drawn_.size(); j-- > own + 1;) {
      const Drawn& above = drawn_[j];
      if (!above.graphic->IsVisible() || !above.bounds.Contains(centre) || OnAdScreen(*above.graphic)) continue;
      if (IsUnder(above.graphic->gameObject(), s.gameObject())) continue;
      if (const auto* hole = dynamic_cast<const eng::HoleMask*>(above.graphic)) {
        const eng::UINode node = eng::uigeom::Resolve(hole->gameObject());
        if (hole->InHole(eng::uigeom::ScreenToLocal(node, centre))) continue;
        return false;  // under the spotlight's dark part: out of play
      }
      if (Shown(above) < FAINT) continue;
      if (FullScreen(above.bounds)) return false;  // under a popup's backdrop: out of play
      if (!cover) cover = &above;
    }
    if (cover) Fault(s.gameObject(), "its centre is covered by " + LayoutCheck::PathOf(cover->graphic->gameObject()));
    return true;
  }

  // Texts keep a gap between them, and a button keeps off a text that is not its own label: a title run into by
  // the body below it or by a close button reads as one muddle.
  void CheckTouching() {
    for (std::size_t i = 0; i < placed_.size(); ++i) {
      const Placed& a = placed_[i];
      for (std::size_t j = i + 1; j < placed_.size(); ++j) {
        const Placed& b = placed_[j];
        const float gap = LayoutCheck::MIN_TEXT_GAP * std::min(a.em, b.em);
        if (Grown(a.glyphs, gap).Overlaps(b.glyphs))
          Fault(b.text->gameObject(), "text \"" + b.text->text + "\" " + Describe(b.glyphs) + " touches text \"" +
                                          a.text->text + "\" " + Describe(a.glyphs));
      }
    }
    for (const Interactive& button : interactive_) {
      for (const Placed& t : placed_) {
        if (IsUnder(t.text->gameObject(), button.selectable->gameObject())) continue;
        if (Grown(t.glyphs, LayoutCheck::MIN_GAP * t.em).Overlaps(button.bounds))
          Fault(button.selectable->gameObject(), "touches text \"" + t.text->text + "\" " + Describe(t.glyphs) + ": " +
                                                     Describe(button.bounds));
      }
    }
  }

  // A button on a popup keeps clear of the pictures beside it on its card (what the other children of its parent
  // draw) and of their press areas: a chest run into the corner of Play reads as one shape with it, and a press
  // there may reach the other one. A picture that holds the whole button is the card it stands on; texts keep
  // their own gap to buttons (CheckTouching). A screen's own pieces (a map's path dots at its level buttons, a
  // row of boosters) may stand close by design.
  void CheckCrowded() {
    for (std::size_t a = 0; a < interactive_.size(); ++a) {
      const Interactive& button = interactive_[a];
      if (!OverDim(*button.face)) continue;
      const eng::GameObject& own = button.selectable->gameObject();
      const eng::GameObject* panel = own.transform().Parent();
      if (!panel) continue;
      const float room = LayoutCheck::BUTTON_ROOM * std::min(button.bounds.width, button.bounds.height);
      const eng::Rect kept = Grown(button.bounds, room);
      for (const Drawn& d : drawn_) {
        const eng::GameObject& o = d.graphic->gameObject();
        if (&o == panel || !IsUnder(o, *panel) || IsUnder(o, own) || !d.graphic->IsVisible() || OnAdScreen(*d.graphic) ||
            dynamic_cast<const eng::Text*>(d.graphic) != nullptr)
          continue;
        const std::optional<std::size_t> other = InteractiveFace(d);
        if (other && *other < a) continue;  // the pair was read from the other button
        if (Shown(d) < FAINT && !PressArea(d)) continue;
        // A picture's ink lies inside its rectangle: only a rectangle near the button is worth reading back.
        if (dynamic_cast<const eng::Image*>(d.graphic) && !kept.Overlaps(d.bounds)) continue;
        eng::Rect box = DrawnBox(d);
        if (d.clip) box = eng::Rect::Intersect(box, *d.clip);
        if (box.IsEmpty() || Covers(box, button.bounds) || !kept.Overlaps(box)) continue;
        Fault(own, Describe(button.bounds) + " touches " + LayoutCheck::PathOf(o) + " " + Describe(box) + ": keep " +
                       Number(room) + " px clear of it");
      }
    }
  }

  // Whether a popup's dim (a full-screen picture that lets the screen under it show through) is drawn under `d`.
  bool OverDim(const Drawn& d) const {
    for (const Drawn* under = drawn_.data(); under != &d; ++under)
      if (under->graphic->IsVisible() && FullScreen(under->bounds) && Shown(*under) >= FAINT && Shown(*under) < 0.9f &&
          !OnAdScreen(*under->graphic) && dynamic_cast<const eng::HoleMask*>(under->graphic) == nullptr)
        return true;
    return false;
  }

  // The button in play whose face `d` is, by its place in interactive_.
  std::optional<std::size_t> InteractiveFace(const Drawn& d) const {
    for (std::size_t i = 0; i < interactive_.size(); ++i)
      if (interactive_[i].face == &d) return i;
    return std::nullopt;
  }

  // Whether `d` takes the presses of an interactive element on its object, drawn or not (a clear press area over
  // a picture).
  bool PressArea(const Drawn& d) const {
    const auto* s = d.graphic->gameObject().GetComponent<eng::Selectable>();
    return d.graphic->raycastTarget && s && s->Enabled() && s->IsInteractable() && Face(*s) == &d;
  }

  static eng::Rect Grown(const eng::Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
  }

  struct Placed {
    const eng::Text* text;
    eng::Rect glyphs;
    float em;  // font size, screen pixels
  };
  struct Interactive {
    const eng::Selectable* selectable;
    eng::Rect bounds;
    const Drawn* face;  // in drawn_, which keeps its elements from here on
  };
  std::vector<Placed> placed_;
  std::vector<Interactive> interactive_;
  std::vector<Drawn> drawn_;
  eng::Rect screen_, safe_;
  std::optional<eng::Rect> banner_;
  std::vector<LayoutFault> faults_;
};

}  // namespace

std::vector<LayoutFault> LayoutCheck::Inspect() { return Inspector().Run(); }

eng::Rect LayoutCheck::Screen() {
  return {0, 0, static_cast<float>(ScreenInfo::Width()), static_cast<float>(ScreenInfo::Height())};
}

eng::Rect LayoutCheck::SafeArea() { return ScreenInfo::SafeArea(); }

std::optional<eng::Rect> LayoutCheck::BannerRect() { return DrawnBounds(BANNER_NAME); }

std::optional<eng::Rect> LayoutCheck::DrawnBounds(const std::string& name) {
  for (const Drawn& d : eng::UISystem::DrawnGraphics())
    if (d.graphic->gameObject().Name() == name && d.graphic->DrawColor(d.alpha).a > 0) return d.bounds;
  return std::nullopt;
}

float LayoutCheck::Across(const eng::Text& label, const std::string& shown) {
  const auto* widest = label.gameObject().GetComponent<WidestText>();
  return AcrossOn(label.OnScreen(widest ? widest->FontSizeFor(label, shown) : label.fontSize), shown);
}

std::string LayoutCheck::PathOf(const eng::GameObject& object) {
  std::string path = object.Name();
  for (const eng::GameObject* p = object.transform().Parent(); p; p = p->transform().Parent()) path = p->Name() + "/" + path;
  return path;
}

float LayoutCheck::Contrast(eng::Color a, eng::Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace game
