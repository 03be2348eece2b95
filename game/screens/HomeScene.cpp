#include "game/screens/HomeScene.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"

namespace game {

void BuildHomeScene() {
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<eng::SceneCamera>()->orthographicSize = 9.6f;

  auto* bg = eng::GameObject::Create("Background");
  bg->AddComponent<eng::SpriteRenderer>("Home/title_bg", "Background", 0);

  auto* logo = eng::GameObject::Create("Logo");
  logo->transform().SetPosition({0, 3.2f, 0});
  logo->transform().SetLocalScale({1.6f, 1.6f, 1});
  logo->AddComponent<eng::SpriteRenderer>("Home/logo", "Default", 0);

  auto* title = eng::GameObject::Create("Title");
  title->transform().SetPosition({0, 3.2f, 0});
  auto* label = title->AddComponent<eng::TextLabel>();
  label->text = "Bubble Pop";
  label->fontSize = 96;
  label->boxSize = {10, 2};
  label->SetSortingOrder(5);
}

}  // namespace game
