/*
 * Assembles two kinds of sky object from plain settings and returns the component that drives
 * each. The builders only create objects and fill fields; the motion comes later from the returned
 * component's own Start and Update.
 */
#include "game/foundation/SkyLayers.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/RepeatingTextureRenderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/ScrollSky.h"
#include "game/foundation/ScrollSkyTranform.h"

namespace game {
namespace {

constexpr const char* SKY_LAYER = "Background";
constexpr const char* BAND_SPRITE = "Background/sky_band";
constexpr int CLOUD_SPRITES = 3;

}  // namespace

ScrollSky* SkyLayers::BuildCloudBand(const CloudBandSettings& settings) {
  auto* obj = eng::GameObject::Create("CloudBand");
  obj->transform().SetPosition(settings.position);
  auto* band = obj->AddComponent<eng::RepeatingTextureRenderer>();
  band->sprite = eng::Graphics::GetSprite(BAND_SPRITE);
  band->size = settings.size;
  band->color.a = settings.alpha;
  auto* sky = obj->AddComponent<ScrollSky>();
  sky->meshRender = band;
  sky->speed = settings.speed;
  // Layer and order are set on the scroller because its Start passes them on to the renderer.
  sky->layerName = SKY_LAYER;
  sky->sortingOrder = settings.sortingOrder;
  return sky;
}

ScrollSkyTranform* SkyLayers::BuildCloudLayer(const CloudLayerSettings& settings) {
  auto* obj = eng::GameObject::Create("CloudLayer");
  obj->transform().SetPosition(settings.position);
  // With a spacing of 6 the clouds sit at x 0, 6 and 12, at heights -0.4, 0.4 and -0.4. A count of
  // 0 leaves a layer that logs an error when it starts.
  for (int i = 0; i < settings.count; ++i) {
    auto* cloud = eng::GameObject::Create("Cloud" + std::to_string(i), obj);
    // A little height to each so the row does not read as a line.
    cloud->transform().SetLocalPosition({settings.spacing * static_cast<float>(i), (i % 2) * 0.8f - 0.4f, 0});
    cloud->transform().SetLocalScale({settings.scale, settings.scale, 1});
    // The pictures repeat in turn: cloud 3 uses cloud_0 again.
    auto* r = cloud->AddComponent<eng::SpriteRenderer>("Background/cloud_" + std::to_string(i % CLOUD_SPRITES),
                                                       SKY_LAYER, settings.sortingOrder);
    r->color.a = settings.alpha;
  }
  auto* layer = obj->AddComponent<ScrollSkyTranform>();
  // The speed stays positive and the direction carries the sign. The looping flag must be set
  // before the layer's Start, which collects the pieces only when it is on.
  layer->speed = {settings.speed, 0};
  layer->direction = {-1, 0};
  layer->isLooping = true;
  return layer;
}

}  // namespace game
