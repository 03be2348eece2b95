#include "game/foundation/PoolTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "game/items/Collider.h"
#include "game/items/Item.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "PoolTemplates";

// The designer values of one template, copied out of the table so the factory owns them.
struct TemplateDesc {
  std::string name;
  std::string kind;  // "sprite" (default), "label" or "cell"
  std::string sprite;
  std::string sortingLayer;
  int order = 0;
  float scale = 1;
  int fontSize = 36;
};

TemplateDesc ReadDesc(const std::string& name, const eng::JsonValue& entry) {
  TemplateDesc desc;
  desc.name = name;
  desc.kind = entry["kind"].AsString("sprite");
  desc.sprite = entry["sprite"].AsString();
  desc.sortingLayer = entry["sortingLayer"].AsString("Default");
  desc.order = entry["order"].AsInt(0);
  desc.scale = entry["scale"].AsFloat(1);
  desc.fontSize = entry["fontSize"].AsInt(36);
  return desc;
}

eng::GameObject* Build(const TemplateDesc& desc) {
  // The object is named after the last segment of the template path ("Pool/dot" -> "dot").
  const std::size_t slash = desc.name.rfind('/');
  auto* root = eng::GameObject::Create(slash == std::string::npos ? desc.name : desc.name.substr(slash + 1));
  root->transform().SetLocalScale({desc.scale, desc.scale, 1});
  if (desc.kind == "label") {
    auto* label = root->AddComponent<eng::TextLabel>();
    label->fontSize = desc.fontSize;
    label->SetSortingLayer(desc.sortingLayer);
    label->SetSortingOrder(desc.order);
  } else if (desc.kind == "cell") {
    auto* item = root->AddComponent<Item>();
    auto* icon = eng::GameObject::Create("Icon", root);
    auto* render = icon->AddComponent<eng::SpriteRenderer>(desc.sprite, desc.sortingLayer, desc.order);
    item->icon = icon;
    item->render = render;
    auto* body = root->AddComponent<Collider>();
    body->SetEnabled(false);
    item->collider = body;
  } else {
    root->AddComponent<eng::SpriteRenderer>(desc.sprite, desc.sortingLayer, desc.order);
  }
  return root;
}

}  // namespace

int PoolTemplates::Register(std::string_view resource) {
  std::optional<std::string> text = eng::Resources::LoadText(resource);
  if (!text) {
    eng::Log::Error(MODULE, "pool templates missing: " + std::string(resource));
    return 0;
  }
  eng::JsonParseResult parsed = eng::Json::Parse(*text);
  if (!parsed.ok) {
    eng::Log::Error(MODULE, "pool templates " + std::string(resource) + " are not JSON: line " +
                                std::to_string(parsed.error.line) + ": " + parsed.error.message);
    return 0;
  }
  int count = 0;
  for (const auto& [name, entry] : parsed.value["templates"].Members()) {
    TemplateDesc desc = ReadDesc(name, entry);
    eng::Templates::Register(name, [desc](const eng::TemplateArgs&) { return Build(desc); });
    ++count;
  }
  return count;
}

}  // namespace game
