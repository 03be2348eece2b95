#pragma once
// Builders of the drifting sky layers that scenes put behind their view: a band of clouds whose texture
// scrolls (ScrollSky over a RepeatingTextureRenderer), and a layer of single clouds that travels and
// recycles its pieces (ScrollSkyTranform). Both draw in the "Background" sorting layer, above the scene's
// picture and below everything else. Main thread only.
#include "engine/core/Vec.h"

namespace eng {
class GameObject;
}

namespace game {

class ScrollSky;
class ScrollSkyTranform;

struct CloudBandSettings {
  eng::Vec3 position{0, 0, 0};  // world centre
  eng::Vec2 size{12, 3};        // world units
  float speed = 0.02f;          // texture widths per second
  float alpha = 1;
  int sortingOrder = 1;
};

struct CloudLayerSettings {
  eng::Vec3 position{0, 0, 0};  // world position of the first cloud
  float spacing = 6;            // world units between clouds, along x
  int count = 3;
  float speed = 0.4f;           // world units per second, leftward
  float scale = 1;
  float alpha = 1;
  int sortingOrder = 2;
};

class SkyLayers {
 public:
  SkyLayers() = delete;

  // "CloudBand": the sky_band picture scrolling sideways.
  static ScrollSky* BuildCloudBand(const CloudBandSettings& settings);
  // "CloudLayer" with one child per cloud (cloud_0, cloud_1, ... in turn), looping leftward.
  static ScrollSkyTranform* BuildCloudLayer(const CloudLayerSettings& settings);
};

}  // namespace game
