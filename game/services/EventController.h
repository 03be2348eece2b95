#pragma once
// Keeps the analytics event object alive across scene loads.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class EventController : public eng::Component {
 protected:
  void Start() override { eng::GameObject::DontDestroyOnLoad(&gameObject()); }
};

}  // namespace game
