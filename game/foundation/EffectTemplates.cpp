/*
 * Turns the effects table into factories that eng::Templates can call later by name. Register
 * reads each section into a plain description struct, and each factory lambda captures its own
 * copy, so the parsed JSON can go away once Register returns. The Build functions then create the
 * objects from those copies. Template names needed by EffectCtr are kept in a static Names, so
 * Register has to run before Configure for the player to receive them.
 */
#include "game/foundation/EffectTemplates.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystemDef.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/ScorePopupFly.h"
#include "game/screens/SortText.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "EffectTemplates";

// One particle layer with its values already resolved, so that building an instance needs no JSON
// lookups.
struct LayerDesc {
  std::string sprite;
  std::string sortingLayer;
  int order = 0;
  eng::ParticleSystemDef def;
};

struct ParticleDesc {
  std::string name;
  float scale = 1;
  std::vector<LayerDesc> layers;
};

// The initial values here double as fallbacks: Register passes the current field as the default
// when a key is absent. The order is the exception, where Register falls back to 40 rather than 0.
struct ScoreDesc {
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

// A sprite shown over a cell; the sprite sits on a child so that the marker's own scale stays 1 wherever it
// is parented.
struct MarkerDesc {
  std::string name;
  std::string sprite;
  std::string sortingLayer;
  int order = 0;
  float scale = 1;
  eng::Color color;
};

// The names EffectCtr and PoolManager are given, from the last table registered.
struct Names {
  std::string effectScore;
  std::vector<std::string> effectSpecialBubble;
  // Kept as raw JSON because BuildPoolManager looks up the individual keys itself.
  nlohmann::json poolManager = nlohmann::json::object();
};

// A function-local static is built on first use, so Configure gets empty names rather than an
// error when no table was registered.
Names& LastNames() {
  static Names names;
  return names;
}

// Object names use just the part after the last slash, so "Effects/NoMatch" gives an object called
// "NoMatch". A path without a slash is used whole.
std::string LastSegment(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The by-value parameter serves as the output: ParseColor receives it to write into, and whatever
// it then holds is returned.
eng::Color ReadColor(const nlohmann::json& value, eng::Color fallback) {
  eng::ParticleSystemDef::ParseColor(value, fallback);
  return fallback;
}

// A key that is absent or holds something other than a string gives the fallback, so a mistyped
// value is ignored silently. Calling find on JSON that is not an object finds nothing, which makes
// this usable on such values too.
std::string Text(const nlohmann::json& object, const char* key, std::string fallback = {}) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// T decides the conversion: a fractional number read as int loses its fraction, so 20.7 becomes
// 20. Text such as "20" is not a number and gives the fallback.
template <class T>
T Number(const nlohmann::json& object, const char* key, T fallback) {
  auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<T>() : fallback;
}

// Builds the particle settings in two steps, the named preset first and the layer's own "system"
// on top, and parses the merged result once.
LayerDesc ReadLayer(const nlohmann::json& layer, const nlohmann::json& presets) {
  LayerDesc desc;
  desc.sprite = Text(layer, "sprite", "particle_soft");
  desc.sortingLayer = Text(layer, "sortingLayer", "Effect");
  desc.order = Number<int>(layer, "order", 20);
  nlohmann::json system = nlohmann::json::object();
  const std::string preset = Text(layer, "preset");
  if (!preset.empty()) {
    auto found = presets.find(preset);
    if (found != presets.end() && found->is_object()) {
      // Copies the preset, because the merge below changes it and other layers may use the same
      // one.
      system = *found;
    } else {
      eng::Log::Warning(MODULE, "unknown particle preset " + preset);
    }
  }
  // A merge patch replaces just the keys it names, goes into nested objects and removes a key
  // whose patch value is null. A preset {"a":1,"b":2} with a system {"b":3} gives {"a":1,"b":3}.
  // Arrays are replaced whole.
  if (auto own = layer.find("system"); own != layer.end() && own->is_object()) system.merge_patch(*own);
  desc.def = eng::ParticleSystemDef::FromJson(system);
  return desc;
}

// The scale goes on the root, so it applies to every layer at once. EffectCtr reads this root
// scale from a pool's first instance and restores it on reuse.
eng::GameObject* BuildParticles(const ParticleDesc& desc) {
  auto* root = eng::GameObject::Create(LastSegment(desc.name));
  root->transform().SetLocalScale({desc.scale, desc.scale, 1});
  for (std::size_t i = 0; i < desc.layers.size(); ++i) {
    const LayerDesc& layer = desc.layers[i];
    auto* child = eng::GameObject::Create("Layer" + std::to_string(i), root);
    auto* system = child->AddComponent<eng::ParticleSystem>(layer.def, layer.sprite);
    system->SetSortingLayer(layer.sortingLayer);
    system->SetSortingOrder(layer.order);
  }
  return root;
}

eng::GameObject* BuildMarker(const MarkerDesc& desc) {
  auto* root = eng::GameObject::Create(LastSegment(desc.name));
  auto* graphic = eng::GameObject::Create("Graphic", root);
  graphic->transform().SetLocalScale({desc.scale, desc.scale, 1});
  auto* render = graphic->AddComponent<eng::SpriteRenderer>(desc.sprite, desc.sortingLayer, desc.order);
  render->color = desc.color;
  return root;
}

// The label must stay on the root's first child, since EffectCtr looks for it there and logs an
// error otherwise. SortText shares the label's object because EffectCtr fetches it from there,
// while the flight component moves to the root.
eng::GameObject* BuildScore(const ScoreDesc& desc) {
  auto* root = eng::GameObject::Create(LastSegment(desc.name));
  auto* number = eng::GameObject::Create("Number", root);
  auto* label = number->AddComponent<eng::TextLabel>();
  label->fontSize = desc.fontSize;
  label->color = desc.color;
  label->outlineColor = desc.outlineColor;
  label->SetSortingLayer(desc.sortingLayer);
  label->SetSortingOrder(desc.order);
  number->AddComponent<SortText>();
  auto* fly = root->AddComponent<ScorePopupFly>();
  fly->rise = desc.rise;
  fly->flight = desc.flight;
  fly->fadeFrom = desc.fadeFrom;
  return root;
}

// A key that is absent leaves an empty template name in its field.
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
  // Activation has to stay after the last assignment, because it is what lets the component wake
  // with its names in place.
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
  // With exceptions turned off, a syntax error yields a discarded value, which is tested next.
  nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
  if (table.is_discarded() || !table.is_object()) {
    eng::Log::Error(MODULE, "effects table " + std::string(resource) + " is not a JSON object");
    return 0;
  }
  const nlohmann::json presets = table.value("presets", nlohmann::json::object());
  int count = 0;
  if (auto particles = table.find("particles"); particles != table.end() && particles->is_object()) {
    for (const auto& [name, entry] : particles->items()) {
      ParticleDesc desc;
      desc.name = name;
      // An entry that is not an object still registers: the scale falls back to 1 and no layers
      // are found, giving an effect with a bare root.
      desc.scale = Number<float>(entry, "scale", 1.0f);
      if (auto layers = entry.find("layers"); layers != entry.end() && layers->is_array()) {
        for (const auto& layer : *layers) desc.layers.push_back(ReadLayer(layer, presets));
      }
      // Capturing by value gives each factory its own description, as desc ends with this loop
      // pass.
      eng::Templates::Register(name, [desc](const eng::TemplateArgs&) { return BuildParticles(desc); });
      ++count;
    }
  }

  Names names;
  if (auto score = table.find("scorePopup"); score != table.end() && score->is_object()) {
    ScoreDesc desc;
    desc.name = Text(*score, "template", "Effects/EffectScore");
    desc.fontSize = Number<int>(*score, "fontSize", desc.fontSize);
    // An absent colour is passed on as JSON null, with the struct's own colour as the fallback.
    desc.color = ReadColor(score->value("color", nlohmann::json()), desc.color);
    desc.outlineColor = ReadColor(score->value("outlineColor", nlohmann::json()), desc.outlineColor);
    desc.sortingLayer = Text(*score, "sortingLayer", "Effect");
    desc.order = Number<int>(*score, "order", 40);
    desc.rise = Number<float>(*score, "rise", desc.rise);
    desc.flight = Number<float>(*score, "flight", desc.flight);
    desc.fadeFrom = Number<float>(*score, "fadeFrom", desc.fadeFrom);
    eng::Templates::Register(desc.name, [desc](const eng::TemplateArgs&) { return BuildScore(desc); });
    names.effectScore = desc.name;
  }
  if (auto special = table.find("effectSpecialBubble"); special != table.end() && special->is_array()) {
    // Entries that are not strings become empty names instead of being skipped, because the
    // position is the effect number: in ["", "A", 5, "B"] the name "B" must stay number 3.
    // CreateSpecialBuble refuses the empty ones.
    for (const auto& entry : *special) names.effectSpecialBubble.push_back(entry.is_string() ? entry.get<std::string>() : "");
  }
  if (auto marker = table.find("noMatch"); marker != table.end() && marker->is_object()) {
    MarkerDesc desc;
    desc.name = Text(*marker, "template", "Effects/NoMatch");
    desc.sprite = Text(*marker, "sprite", "ui_close");
    desc.sortingLayer = Text(*marker, "sortingLayer", "Effect");
    desc.order = Number<int>(*marker, "order", 30);
    desc.scale = Number<float>(*marker, "scale", 1.0f);
    desc.color = ReadColor(marker->value("color", nlohmann::json()), desc.color);
    eng::Templates::Register(desc.name, [desc](const eng::TemplateArgs&) { return BuildMarker(desc); });
  }
  names.poolManager = table.value("poolManager", nlohmann::json::object());
  const nlohmann::json poolNames = names.poolManager;
  // Registered even when the table has no "poolManager" section; the manager then gets empty names
  // throughout.
  eng::Templates::Register(std::string(PoolManager::TEMPLATE),
                           [poolNames](const eng::TemplateArgs&) { return BuildPoolManager(poolNames); });
  // Replaces the whole set, so a name from an earlier table does not survive when the new one
  // omits it. The early returns above leave the earlier names untouched.
  LastNames() = std::move(names);
  return count;
}

// Copies the names, so a later Register does not reach this player until Configure is called
// again.
void EffectTemplates::Configure(EffectCtr& player) {
  player.effectScore = LastNames().effectScore;
  player.effectSpecialBubble = LastNames().effectSpecialBubble;
}

}  // namespace game
