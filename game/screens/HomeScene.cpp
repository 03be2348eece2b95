#include "game/screens/HomeScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaPanel.h"
#include "engine/ui/Text.h"
#include "game/grid/GameManager.h"
#include "game/screens/Loading.h"
#include "game/services/EventTracking.h"

namespace game {
namespace {

eng::Text* AddLabel(eng::GameObject* parent, const char* text, int size) {
  auto* rt = eng::RectTransform::Create("Label", parent);
  rt->Stretch();
  auto* t = rt->gameObject().AddComponent<eng::Text>();
  t->text = text;
  t->fontSize = size;
  t->hAlign = eng::HAlign::Center;
  t->vAlign = eng::VAlign::Middle;
  t->raycastTarget = false;
  t->outline = eng::Color(0, 0, 0, 0.45f);
  return t;
}

}  // namespace

void BuildHomeScene() {
  EventTracking::SetScreenView("HomeScene");
  if (Loading::load) Loading::load->ActiveScene();
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<eng::SceneCamera>()->orthographicSize = 9.6f;

  auto* bg = eng::GameObject::Create("Background");
  bg->AddComponent<eng::SpriteRenderer>("Home/title_bg", "Background", 0);

  auto* root = eng::RectTransform::Create("HomeCanvas", nullptr);
  auto* canvas = root->gameObject().AddComponent<eng::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;
  auto* safe = eng::RectTransform::Create("SafeArea", &root->gameObject());
  safe->gameObject().AddComponent<eng::SafeAreaPanel>();

  auto* logo = eng::RectTransform::Create("Logo", &safe->gameObject());
  logo->anchorMin = logo->anchorMax = {0.5f, 1};
  logo->pivot = {0.5f, 1};
  logo->anchoredPosition = {0, -260};
  logo->sizeDelta = {900, 450};
  auto* logoImage = logo->gameObject().AddComponent<eng::Image>();
  if (const eng::Sprite* s = eng::Graphics::GetSprite("Home/logo")) logoImage->sprite = *s;
  logoImage->raycastTarget = false;
  AddLabel(&logo->gameObject(), "Bubble Pop", 100);

  auto* play = eng::RectTransform::Create("Play", &safe->gameObject());
  play->anchorMin = play->anchorMax = {0.5f, 0};
  play->pivot = {0.5f, 0};
  play->anchoredPosition = {0, 420};
  play->sizeDelta = {560, 210};
  auto* playImage = play->gameObject().AddComponent<eng::Image>();
  if (const eng::Sprite* s = eng::Graphics::GetSprite("ui_button_green")) playImage->sprite = *s;
  auto* button = play->gameObject().AddComponent<eng::Button>();
  button->transition = eng::SelectableTransition::Scale;
  button->onClick.AddListener([] {
    const std::string scene(GameManager::SCENE_MAINSCENE);
    if (Loading::load) {
      Loading::load->LoadScene(scene, false);
    } else {
      eng::Log::Warning("home", "Play without a scene loader; loading the gameplay scene directly");
      eng::SceneManager::LoadSceneAsync(scene);
    }
  });
  AddLabel(&play->gameObject(), "Play", 96);
}

}  // namespace game
