// The bullet's flight trails: one particle trail per colour family (blue, green, purple, red, yellow) and one
// for the special kinds, made by the bullet itself from "Data/trails" when the scene gives none.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystemDef.h"
#include "engine/scene/ParticleSystem.h"
#include "game/play/Bunllet.h"

namespace game {
namespace {

eng::Color ColourAt(const nlohmann::json& colours, std::size_t i) {
  eng::Color colour{};
  if (colours.is_array() && i < colours.size()) eng::ParticleSystemDef::ParseColor(colours[i], colour);
  return colour;
}

}  // namespace

bool Bunllet::BuildTrails() {
  const std::optional<std::string> text = eng::Resources::LoadText(TRAILS_RESOURCE);
  if (!text) {
    eng::Log::Error(MODULE, "no trail data; the bullet flies without trails");
    return false;
  }
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    eng::Log::Error(MODULE, "trail data is not a JSON object; the bullet flies without trails");
    return false;
  }
  const eng::ParticleSystemDef base =
      eng::ParticleSystemDef::FromJson(doc.value("system", nlohmann::json::object()));
  const std::string sprite = doc.value("sprite", std::string("particle_soft"));
  const std::string layer = doc.value("sortingLayer", std::string("Effect"));
  const int order = doc.value("order", 5);
  const nlohmann::json colours = doc.value("colours", nlohmann::json::array());
  effectFireBubble.clear();
  for (std::size_t i = 0; i < TRAIL_COUNT; ++i) {
    eng::ParticleSystemDef def = base;
    def.startColor = ColourAt(colours, i);
    // A seed per trail keeps every flight's particles the same from run to run.
    def.seed = static_cast<std::uint32_t>(i + 1);
    // Made inactive so that nothing plays before the first flight; a flight plays it (SetTrail).
    auto* trail = eng::GameObject::Create("Trail" + std::to_string(i), &gameObject());
    trail->SetActive(false);
    auto* system = trail->AddComponent<eng::ParticleSystem>(def, sprite);
    system->playOnEnable = false;
    system->SetSortingLayer(layer);
    system->SetSortingOrder(order);
    effectFireBubble.emplace_back(trail);
  }
  return true;
}

void Bunllet::SetTrail(bool on) {
  const int index = EffectIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= effectFireBubble.size()) return;
  eng::GameObject* trail = effectFireBubble[static_cast<std::size_t>(index)].Get();
  if (trail == nullptr) return;
  eng::ParticleSystem* system = trail->GetComponent<eng::ParticleSystem>();
  if (system == nullptr) {
    trail->SetActive(on);
    return;
  }
  if (on) {
    trail->SetActive(true);
    system->Play();
  } else {
    system->Stop();
  }
}

}  // namespace game
