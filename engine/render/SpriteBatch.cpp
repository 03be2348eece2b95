#include "engine/render/SpriteBatch.h"

#include <SDL.h>

#include <algorithm>
#include <numeric>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/BatchPainter.h"
#include "engine/render/BatchPlan.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameCompare.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RendererLink.h"

namespace eng {

SpriteBatch::SpriteBatch()
    : plan_(std::make_unique<detail::BatchPlan>()), last_(std::make_unique<detail::BatchPlan>()),
      under_(std::make_unique<detail::UnderVeil>()) {}
SpriteBatch::~SpriteBatch() = default;

FrameStats SpriteBatch::Draw(RenderDevice& device, const DrawList& list, std::optional<Color> clear) {
  stats_ = {};
  changed_.clear();
  SDL_Renderer* renderer = device.NativeRenderer();
  if (renderer == nullptr) {
    Log::Error("render", "SpriteBatch::Draw without a render device");
    return stats_;
  }
  // Copies let go of since the last frame's draws (and the check that may redraw it) are no longer drawn.
  if (const auto& link = device.Link()) {
    for (SDL_Texture* copy : link->retired) SDL_DestroyTexture(copy);
    link->retired.clear();
  }
  const std::vector<DrawItem>& items = list.Items();
  const Vec2 screen = device.ScreenSize();
  stats_.items = static_cast<int>(items.size());

  order_.resize(items.size());
  std::iota(order_.begin(), order_.end(), 0u);
  auto byKey = [&](uint32_t a, uint32_t b) { return items[a].key < items[b].key; };
  // Keys are unique (the submission number is part of them), so a plain sort is stable in effect.
  if (!std::is_sorted(order_.begin(), order_.end(), byKey)) std::sort(order_.begin(), order_.end(), byKey);

  detail::BatchPlan& plan = *plan_;
  plan.steps.clear();
  plan.pieces.clear();
  plan.finalModes.clear();
  plan.vertices = &list.Vertices();
  plan.indices = &list.Indices();
  plan.clips = &list.Clips();
  plan.device = &device;
  plan.width = static_cast<int>(screen.x);
  plan.height = static_cast<int>(screen.y);
  plan.based = plan.cleared = false;
  plan.stretchedCopies = 0;
  const bool software = !device.IsAccelerated();
  plan.hidden = false;
  detail::PlanFrame(plan, list, order_, screen, software, clear);
  // Without comparing, every step is drawn as planned: the plain way that the spared ways are checked against.
  if (compare_) detail::DropHidden(plan);
  stats_.cleared = plan.cleared;
  stats_.stretchedCopies = plan.stretchedCopies;

  const detail::BatchPlan& last = *last_;
  const bool comparable = compare_ && plan.based && last.based && last.device == &device &&
                          last.epoch == device.TargetEpoch() && last.width == plan.width &&
                          last.height == plan.height;
  // The target keeps the last frame's picture: a frame the same as it draws (and presents) nothing, one that
  // changed in a few places draws only those. On a GL renderer a region is cut by the scissor test, which
  // leaves every pixel inside it as drawing the whole view would.
  frame::TileGrid grid(plan.tiles, plan.width, plan.height);
  const frame::Redraw redraw =
      comparable ? frame::MarkFrameChanges(last.pieces, plan.pieces, grid) : frame::Redraw::Whole;
  if (redraw == frame::Redraw::Nothing) {
    stats_.changed = false;
    stats_.whole = false;
    plan.epoch = device.TargetEpoch();
    std::swap(plan_, last_);
    return stats_;
  }
  const bool whole = redraw == frame::Redraw::Whole;

  // A translucent veil over the whole view changes every pixel each frame it fades; what lies under it need not
  // be drawn again.
  const size_t veil = whole && compare_ && software ? detail::VeilStep(plan) : 0;
  if (veil == 0) under_->valid = false;
  if (whole) {
    if (veil == 0 || !detail::DrawVeiled(renderer, plan, veil, *under_, device.Link(), stats_))
      detail::BatchPainter(renderer, plan, stats_).Paint(nullptr);
    stats_.redrawnPixels = static_cast<int64_t>(plan.width) * plan.height;
  } else {
    detail::PaintMarked(renderer, plan, grid, stats_);
    stats_.whole = false;
    for (const frame::Box& r : plan.regions) {
      stats_.redrawnPixels += static_cast<int64_t>(r.x1 - r.x0) * (r.y1 - r.y0);
      changed_.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    }
  }
  plan.epoch = device.TargetEpoch();
  std::swap(plan_, last_);
  return stats_;
}

void SpriteBatch::RedrawLast(RenderDevice& device, std::optional<Color> fill) {
  SDL_Renderer* renderer = device.NativeRenderer();
  if (renderer == nullptr || last_->vertices == nullptr) return;
  SDL_RenderSetClipRect(renderer, nullptr);
  if (fill) {
    auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, channel(fill->r), channel(fill->g), channel(fill->b), channel(fill->a));
    SDL_RenderClear(renderer);
  }
  FrameStats ignored;
  detail::BatchPainter(renderer, *last_, ignored).Paint(nullptr);
}

void SpriteBatch::SkipFrame(RenderDevice& device) {
  if (const auto& link = device.Link()) {
    for (SDL_Texture* copy : link->retired) SDL_DestroyTexture(copy);
    link->retired.clear();
  }
  stats_ = {};
  stats_.changed = stats_.whole = false;
  changed_.clear();
  last_->based = false;
  last_->vertices = nullptr;
  last_->indices = nullptr;
  last_->clips = nullptr;
  under_->valid = false;
}

}  // namespace eng
