#include "game/foundation/EffectTemplates.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystemDef.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/TextLabel.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/ScorePopupFly.h"
#include "game/screens/SortText.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "EffectTemplates";

struct LayerSpec {
  std::string sprite;
  std::string sortingLayer;
  int order = 0;
  eng::ParticleSystemDef def;
};

struct ParticleSpec {
  std::string name;
  float scale = 1;
  std::vector<LayerSpec> layers;
};

struct ScoreSpec {
  std::string name;
  int fontSize = 44;
  eng::Color color;
  eng::Color outlineColor{0, 0, 0, 0.6f};
  std::string sortingLayer;
  int order = 0;
  float rise = 0.9f;
  float flight = 0.45f;
  float fadeFrom = 0.25f;
};

// The names EffectCtr and PoolManager are given, from the last table registered.
struct Names {
  std::string effectScore;
  std::vector<std::string> effectSpecialBubble;
  nlohmann::json poolManager = nlohmann::json::object();
};

Names& LastNames() {
  static Names names;
  return names;
}

std::string LastSegment(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

eng::Color ReadColor(const nlohmann::json& value, eng::Color fallback) {
  if (!value.is_array() || value.size() < 3) return fallback;
  for (const auto& channel : value)
    if (!channel.is_number()) return fallback;
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
          value.size() > 3 ? value[3].get<float>() : 1.0f};
}

std::string Text(const nlohmann::json& object, const char* key, std::string fallback = {}) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

template <class T>
T Number(const nlohmann::json& object, const char* key, T fallback) {
  auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<T>() : fallback;
}

LayerSpec ReadLayer(const nlohmann::json& layer, const nlohmann::json& presets) {
  LayerSpec spec;
  spec.sprite = Text(layer, "sprite", "particle_soft");
  spec.sortingLayer = Text(layer, "sortingLayer", "Effect");
  spec.order = Number<int>(layer, "order", 20);
  nlohmann::json system = nlohmann::json::object();
  const std::string preset = Text(layer, "preset");
  if (!preset.empty()) {
    auto found = presets.find(preset);
    if (found != presets.end() && found->is_object()) {
      system = *found;
    } else {
      eng::Log::Warning(MODULE, "unknown particle preset " + preset);
    }
  }
  if (auto own = layer.find("system"); own != layer.end() && own->is_object()) system.merge_patch(*own);
  spec.def = eng::ParticleSystemDef::FromJson(system);
  return spec;
}

eng::GameObject* BuildParticles(const ParticleSpec& spec) {
  auto* root = eng::GameObject::Create(LastSegment(spec.name));
  root->transform().SetLocalScale({spec.scale, spec.scale, 1});
  for (std::size_t i = 0; i < spec.layers.size(); ++i) {
    const LayerSpec& layer = spec.layers[i];
    auto* child = eng::GameObject::Create("Layer" + std::to_string(i), root);
    auto* system = child->AddComponent<eng::ParticleSystem>(layer.def, layer.sprite);
    system->SetSortingLayer(layer.sortingLayer);
    system->SetSortingOrder(layer.order);
  }
  return root;
}

eng::GameObject* BuildScore(const ScoreSpec& spec) {
  auto* root = eng::GameObject::Create(LastSegment(spec.name));
  auto* number = eng::GameObject::Create("Number", root);
  auto* label = number->AddComponent<eng::TextLabel>();
  label->fontSize = spec.fontSize;
  label->color = spec.color;
  label->outlineColor = spec.outlineColor;
  label->SetSortingLayer(spec.sortingLayer);
  label->SetSortingOrder(spec.order);
  number->AddComponent<SortText>();
  auto* fly = root->AddComponent<ScorePopupFly>();
  fly->rise = spec.rise;
  fly->flight = spec.flight;
  fly->fadeFrom = spec.fadeFrom;
  return root;
}

eng::GameObject* BuildPoolManager(const nlohmann::json& names) {
  auto* root = eng::GameObject::Create("PoolManager");
  // Filled before the component wakes, so a copy that removes itself never sees half a set-up.
  root->SetActive(false);
  auto* pools = root->AddComponent<PoolManager>();
  pools->effectHatching = Text(names, "effectHatching");
  pools->effectMiddle_1 = Text(names, "effectMiddle_1");
  pools->effectMiddle_2 = Text(names, "effectMiddle_2");
  pools->effectCollect = Text(names, "effectCollect");
  pools->effectBlueWall = Text(names, "effectBlueWall");
  pools->effectGreenWall = Text(names, "effectGreenWall");
  pools->effectPurpleWall = Text(names, "effectPurpleWall");
  pools->effectRedWall = Text(names, "effectRedWall");
  pools->effectYellowWall = Text(names, "effectYellowWall");
  pools->effectSpecialWall = Text(names, "effectSpecialWall");
  root->SetActive(true);
  return root;
}

}  // namespace

int EffectTemplates::Register(std::string_view resource) {
  std::optional<std::string> text = eng::Resources::LoadText(resource);
  if (!text) {
    eng::Log::Error(MODULE, "effects table missing: " + std::string(resource));
    return 0;
  }
  nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
  if (table.is_discarded() || !table.is_object()) {
    eng::Log::Error(MODULE, "effects table " + std::string(resource) + " is not a JSON object");
    return 0;
  }
  const nlohmann::json presets = table.value("presets", nlohmann::json::object());
  int count = 0;
  if (auto particles = table.find("particles"); particles != table.end() && particles->is_object()) {
    for (const auto& [name, entry] : particles->items()) {
      ParticleSpec spec;
      spec.name = name;
      spec.scale = Number<float>(entry, "scale", 1.0f);
      if (auto layers = entry.find("layers"); layers != entry.end() && layers->is_array()) {
        for (const auto& layer : *layers) spec.layers.push_back(ReadLayer(layer, presets));
      }
      eng::Templates::Register(name, [spec](const eng::TemplateArgs&) { return BuildParticles(spec); });
      ++count;
    }
  }

  Names names;
  if (auto score = table.find("scorePopup"); score != table.end() && score->is_object()) {
    ScoreSpec spec;
    spec.name = Text(*score, "template", "Effects/EffectScore");
    spec.fontSize = Number<int>(*score, "fontSize", spec.fontSize);
    spec.color = ReadColor(score->value("color", nlohmann::json()), spec.color);
    spec.outlineColor = ReadColor(score->value("outlineColor", nlohmann::json()), spec.outlineColor);
    spec.sortingLayer = Text(*score, "sortingLayer", "Effect");
    spec.order = Number<int>(*score, "order", 40);
    spec.rise = Number<float>(*score, "rise", spec.rise);
    spec.flight = Number<float>(*score, "flight", spec.flight);
    spec.fadeFrom = Number<float>(*score, "fadeFrom", spec.fadeFrom);
    eng::Templates::Register(spec.name, [spec](const eng::TemplateArgs&) { return BuildScore(spec); });
    names.effectScore = spec.name;
  }
  if (auto special = table.find("effectSpecialBubble"); special != table.end() && special->is_array()) {
    for (const auto& entry : *special) names.effectSpecialBubble.push_back(entry.is_string() ? entry.get<std::string>() : "");
  }
  names.poolManager = table.value("poolManager", nlohmann::json::object());
  const nlohmann::json poolNames = names.poolManager;
  eng::Templates::Register(std::string(PoolManager::TEMPLATE),
                           [poolNames](const eng::TemplateArgs&) { return BuildPoolManager(poolNames); });
  LastNames() = std::move(names);
  return count;
}

void EffectTemplates::Configure(EffectCtr& player) {
  player.effectScore = LastNames().effectScore;
  player.effectSpecialBubble = LastNames().effectSpecialBubble;
}

}  // namespace game
