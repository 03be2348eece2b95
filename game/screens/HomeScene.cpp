#include "game/screens/HomeScene.h"

#include <algorithm>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/scene/SkeletonGraphic.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaPanel.h"
#include "engine/ui/Text.h"
#include "game/foundation/LeanBlink.h"
#include "game/foundation/LeanMove.h"
#include "game/foundation/LeanRotator.h"
#include "game/foundation/LeanShake.h"
#include "game/foundation/LeanShrink.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MyImageLoader.h"
#include "game/foundation/RotateObj.h"
#include "game/foundation/SkyLayers.h"
#include "game/foundation/UILightRepeat.h"
#include "game/foundation/UIMove.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameManager.h"
#include "game/foundation/BackgroundCover.h"
#include "game/screens/CanvasParts.h"
#include "game/screens/HomeController.h"
#include "game/screens/LiveHandler.h"

namespace game {
namespace {

eng::Text* AddLabel(eng::GameObject* parent, const char* text, int size) {
  auto* rt = parent->GetComponent<eng::RectTransform>();
  return rt ? canvas::AddText(rt, text, size) : nullptr;
}

eng::Image* AddPicture(eng::GameObject* parent, const char* name, const char* sprite, eng::Vec2 anchor, eng::Vec2 at,
                       eng::Vec2 size) {
  auto* rt = eng::RectTransform::Create(name, parent);
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  auto* image = rt->gameObject().AddComponent<eng::Image>();
  if (const eng::Sprite* s = eng::Graphics::GetSprite(sprite)) image->sprite = *s;
  image->raycastTarget = false;
  return image;
}

// The cloud band's size on a phone, world units; a wider view (a tablet's) gets a band as wide as the view
// and a little more, in the same proportions, so its ends never show.
constexpr eng::Vec2 CLOUD_BAND{12.8f, 3.2f};
constexpr float CLOUD_BAND_OVERHANG = 0.4f;

// The sky above the title: a scrolling band high up and a row of single clouds drifting across the middle.
void BuildSky(const eng::SceneCamera& view) {
  const float across = std::max(CLOUD_BAND.x, 2 * view.orthographicSize * view.Aspect() + 2 * CLOUD_BAND_OVERHANG);
  SkyLayers::BuildCloudBand({.position = {0, 6.2f, 0}, .size = CLOUD_BAND * (across / CLOUD_BAND.x), .speed = 0.015f,
                             .alpha = 0.9f});
  SkyLayers::BuildCloudLayer(
      {.position = {-4, 1.2f, 0}, .spacing = 6, .count = 3, .speed = 0.35f, .scale = 0.8f, .alpha = 0.85f});
}

// The title's idle life: the logo floats and rocks, one sparkle spins, one turns and blinks. The behaviours
// act when they are enabled, so each object is off while they are set up.
void AnimateLogo(eng::RectTransform* logo) {
  logo->gameObject().SetActive(false);
  auto* bob = logo->gameObject().AddComponent<UIMove>();
  bob->speed = 24;
  bob->F = 4;
  auto* rock = logo->gameObject().AddComponent<LeanShake>();
  rock->angles = 1.5f;
  rock->stepTime = 1.6f;
  eng::Image* spin = AddPicture(&logo->gameObject(), "SparkleSpin", "Home/sparkle", {0.5f, 0.5f}, {-330, 120}, {90, 90});
  spin->gameObject().AddComponent<RotateObj>()->speed = -60;
  eng::Image* blink = AddPicture(&logo->gameObject(), "SparkleBlink", "Home/sparkle", {0.5f, 0.5f}, {350, -20}, {70, 70});
  auto* turn = blink->gameObject().AddComponent<LeanRotator>();
  turn->rotateObject = &blink->gameObject();
  turn->amount = 360;
  turn->time = 5;
  turn->repeatTimes = -1;
  auto* flash = blink->gameObject().AddComponent<LeanBlink>();
  flash->blinkObject = &blink->gameObject();
  flash->lowAlpha = 0.1f;
  flash->time = 0.8f;
  flash->pingpong = true;
  flash->delayTime = 0.5f;
  logo->gameObject().SetActive(true);
}

// The Play button pulses over a breathing light; a bubble drifts up and down beside it.
void AnimatePlay(eng::RectTransform* play, eng::GameObject* safe) {
  play->gameObject().SetActive(false);
  auto* pulse = play->gameObject().AddComponent<LeanShrink>();
  pulse->shrinkObject = &play->gameObject();
  pulse->startscale = {1, 1, 1};
  pulse->endscale = {1.06f, 1.06f, 1};
  pulse->time = 0.7f;
  pulse->pingpong = true;
  pulse->easeType = eng::Ease::InOutSine;
  play->gameObject().SetActive(true);
  eng::Image* light = AddPicture(safe, "PlayLight", "Home/light", {0.5f, 0}, {0, 525}, {760, 380});
  // Behind the button.
  light->transform().SetSiblingIndex(play->transform().SiblingIndex());
  light->color.a = 0;
  light->gameObject().SetActive(false);
  auto* breathe = light->gameObject().AddComponent<UILightRepeat>();
  breathe->image = light;
  breathe->duration = 1.0f;
  breathe->waitDelay = 0.6f;
  breathe->fromAlpha = 0.15f;
  breathe->toAlpha = 0.8f;
  light->gameObject().SetActive(true);
  eng::Image* bubble = AddPicture(safe, "FloatBubble", "bubble_blue", {0.5f, 0}, {-380, 760}, {110, 110});
  auto* drift = bubble->gameObject().AddComponent<LeanMove>();
  drift->moveObject = &bubble->gameObject();
  drift->end = {-380, 820, 0};
  drift->time = 2.2f;
  drift->pingpong = true;
  drift->easeType = eng::Ease::InOutSine;
}

}  // namespace

void BuildHomeScene() {
  MainAudio::CreateIfMissing();
  eng::GameObject::Create("LiveHandler")->AddComponent<LiveHandler>();
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<eng::SceneCamera>()->orthographicSize = 9.6f;

  auto* bg = eng::GameObject::Create("Background");
  auto* picture = bg->AddComponent<eng::SpriteRenderer>("Home/title_bg", "Background", 0);
  // Tablets and tall phones crop the picture rather than show bare bands beside it.
  auto* cover = bg->AddComponent<BackgroundCover>();
  cover->view = cam->GetComponent<eng::SceneCamera>();
  cover->picture = picture;
  BuildSky(*cover->view.Get());

  auto* root = eng::RectTransform::Create("HomeCanvas", nullptr);
  auto* canvas = root->gameObject().AddComponent<eng::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;
  auto* safe = eng::RectTransform::Create("SafeArea", &root->gameObject());
  safe->gameObject().AddComponent<eng::SafeAreaPanel>();
  // Built inactive so that the controller's Awake finds its references set.
  root->gameObject().SetActive(false);
  auto* home = root->gameObject().AddComponent<HomeController>();
  eng::Ref<HomeController> homeRef(home);

  auto* logo = eng::RectTransform::Create("Logo", &safe->gameObject());
  logo->anchorMin = logo->anchorMax = {0.5f, 1};
  logo->pivot = {0.5f, 1};
  logo->anchoredPosition = {0, -260};
  logo->sizeDelta = {900, 450};
  auto* logoImage = logo->gameObject().AddComponent<eng::Image>();
  logoImage->raycastTarget = false;
  // The logo is read from its image bytes through the shared picture cache.
  auto* logoLoader = logo->gameObject().AddComponent<MyImageLoader>();
  logoLoader->m_Type = LoaderType::IMAGE;
  logoLoader->m_Path = "Home/logo";
  logoLoader->Refresh();
  AddLabel(&logo->gameObject(), "Bubble Pop", 100);
  AnimateLogo(logo);

  auto* play = eng::RectTransform::Create("Play", &safe->gameObject());
  play->anchorMin = play->anchorMax = {0.5f, 0};
  play->pivot = {0.5f, 0};
  play->anchoredPosition = {0, 420};
  play->sizeDelta = {560, 210};
  auto* playImage = play->gameObject().AddComponent<eng::Image>();
  if (const eng::Sprite* s = eng::Graphics::GetSprite("ui_button_green")) playImage->sprite = *s;
  auto* button = play->gameObject().AddComponent<eng::Button>();
  button->transition = eng::SelectableTransition::Scale;
  button->onClick.AddListener([homeRef] { homeRef.Call([](HomeController& h) { h.ButtonPlay(); }); });
  AddLabel(&play->gameObject(), "Play", 96);
  AnimatePlay(play, &safe->gameObject());

  // The sound and music switches, top right.
  const auto addSwitch = [&](const char* name, float x, void (HomeController::*toggle)(bool)) {
    eng::Image* image = AddPicture(&safe->gameObject(), name, "ui_sound_on", {1, 1}, {x, -90}, {120, 120});
    image->raycastTarget = true;
    auto* press = image->gameObject().AddComponent<eng::Button>();
    press->transition = eng::SelectableTransition::Scale;
    press->onClick.AddListener([homeRef, toggle] { homeRef.Call([toggle](HomeController& h) { (h.*toggle)(true); }); });
    return image;
  };
  home->soundImage = addSwitch("SoundSwitch", -230, &HomeController::ToggleSound);
  home->musicImage = addSwitch("MusicSwitch", -90, &HomeController::ToggleMusic);
  home->homeAnim = logo;
  // The title's badge: a skeleton drawn in the canvas, its skin by the player's language.
  auto* badge = eng::RectTransform::Create("TitleBadge", &logo->gameObject());
  badge->anchorMin = badge->anchorMax = {1, 1};
  badge->anchoredPosition = {-70, -70};
  badge->sizeDelta = {150, 150};
  if (const std::optional<std::string> text = eng::Resources::LoadText("Home/title"))
    home->homeSkeleton = badge->gameObject().AddComponent<eng::SkeletonAnimation>(eng::SkeletonData::FromJsonText(*text, "Home/title"));
  badge->gameObject().AddComponent<eng::SkeletonGraphic>()->canvasUnitsPerUnit = 80;
  logo->gameObject().SetActive(false);
  root->gameObject().SetActive(true);
}

}  // namespace game
