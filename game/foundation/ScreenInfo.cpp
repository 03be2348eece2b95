/*
 * Answers each screen question from the render device when there is one, and otherwise from the UI
 * system or a default, asking afresh on every call and keeping nothing.
 */
#include "game/foundation/ScreenInfo.h"

#include "engine/render/RenderDevice.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/UISystem.h"

namespace game {
namespace {

eng::Vec2 Size() {
  if (eng::RenderDevice* device = eng::Graphics::Device()) return device->ScreenSize();
  return eng::UISystem::ScreenSize();
}

}  // namespace

int ScreenInfo::Width() { return static_cast<int>(Size().x); }
int ScreenInfo::Height() { return static_cast<int>(Size().y); }

eng::Rect ScreenInfo::SafeArea() {
  eng::Rect area = eng::Graphics::Device() ? eng::Graphics::Device()->SafeArea() : eng::UISystem::SafeArea();
  // An empty area is replaced by the whole screen, starting at the origin.
  if (area.IsEmpty()) area = {0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
  return area;
}

float ScreenInfo::Dpi() {
  if (eng::RenderDevice* device = eng::Graphics::Device()) return device->Dpi();
  return eng::RenderDevice::DEFAULT_DPI;
}

float ScreenInfo::Ratio() {
  const int w = Width();
  // A 1080 by 1920 screen gives about 1.78; a width of 0 skips the division.
  return w > 0 ? static_cast<float>(Height()) / static_cast<float>(w) : 0.0f;
}

}  // namespace game
