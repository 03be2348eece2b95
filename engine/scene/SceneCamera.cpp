/*
 * Holds the enabled cameras in one shared list, fed by the enable and disable hooks; the main
 * camera is searched for afresh on each call.
 */
#include "engine/scene/SceneCamera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/Graphics.h"

namespace eng {
namespace {
std::vector<SceneCamera*>& Cameras() {
  static std::vector<SceneCamera*> c;
  return c;
}
}  // namespace

SceneCamera* SceneCamera::Main() {
  for (SceneCamera* c : Cameras())
    if (c->gameObject().CompareTag("MainCamera")) return c;
  // Without a tagged camera the longest-enabled one is used, and null comes back when none is
  // enabled.
  return Cameras().empty() ? nullptr : Cameras().front();
}

Camera SceneCamera::View() const {
  Camera c;
  c.size = orthographicSize;
  c.position = transform().Position();
  c.SetScreenSize(Graphics::ScreenSize());
  return c;
}

void SceneCamera::OnEnable() { Cameras().push_back(this); }

void SceneCamera::OnDisable() {
  auto& c = Cameras();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

}  // namespace eng
