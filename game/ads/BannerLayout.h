#pragma once
// The scenes' banner-height elements, built in one place so every scene lays out the banner area alike. The
// adaptive banner sits at the bottom edge of the screen, over everything.
namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

namespace game {

class BannerHeightLoad;
class SyncToBanner;

// A dark strip along the bottom of `canvasRoot` (a canvas's root, not its safe area: the strip spans the whole
// width), standing on the safe area's bottom as the banner does and as tall as the loaded banner:
// "BannerSpace" with a BannerHeightLoad.
BannerHeightLoad* BuildBannerSpace(eng::GameObject* canvasRoot);

// A backdrop behind the banner that shows only while a banner is visible: "BannerFrame" (SyncToBanner) holding
// the strip "BannerBackground" that the view sizes to the banner.
SyncToBanner* BuildBannerBackdrop(eng::GameObject* canvasRoot);

}  // namespace game
