#include "game/foundation/PoolTemplates.h"

#include "engine/anim/Animator.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "game/foundation/ObstacleTemplates.h"
#include "game/items/AnimalItem.h"
#include "game/items/BogBubbleSpiral.h"
#include "game/items/Collider.h"
#include "game/items/DragonCenterCtr.h"
#include "game/items/DragonColorCtr.h"
#include "game/items/Item.h"
#include "game/items/SmallDragonCtr.h"
#include "game/play/ChildPig.h"
#include "game/play/MoveBonusCtr.h"
#include "game/play/PigCtr.h"
#include "game/play/PopFruitCtr.h"
#include "game/play/SkeletonRenderer.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "PoolTemplates";

// The designer values of one template, copied out of the table so the factory owns them.
struct TemplateDesc {
  std::string name;
  std::string kind;  // "sprite" (default), "label", "cell", "moveBonus", "creature" or "bogSpiral"
  std::string sprite;
  std::string sortingLayer;
  int order = 0;
  float scale = 1;
  int fontSize = 36;
  // "moveBonus": the bubbles of the extra-moves panel, laid out in rows of `columns` at `spacing` world
  // units, each `bubbleScale`, with sprites taken in turn from `bubbleSprites`, over a glow sprite; and the
  // effect's timings in seconds.
  int bubbles = 0;
  int columns = 1;
  float spacing = 1;
  float bubbleScale = 1;
  std::vector<std::string> bubbleSprites;
  std::string glowSprite;
  float glowScale = 1;
  float delayAnimTime = 0.085f;
  float scaleTime = 0.25f;
  float moveTime = 0.5f;
  // "creature": a skeleton (resource path) shown in `skin`, animated by the controller named `controller`
  // ("small", "color" or "center") with its idle, fidget and collect animations; "color" also lists the
  // skins of the seven colours.
  std::shared_ptr<const eng::SkeletonData> skeleton;
  std::string skin;
  std::string controller;
  std::vector<std::string> idleAnims;
  std::string collectAnim;
  std::vector<std::string> skinNames;
  // Components without behaviour of their own that mark what the object is, by class name (MARKERS).
  std::vector<std::string> components;
  // The whole row, for the obstacle graphics (ObstacleTemplates.h).
  eng::JsonValue entry;
};

// The marker components a template may list under "components".
struct Marker {
  const char* name;
  void (*add)(eng::GameObject&);
};
constexpr Marker MARKERS[] = {
    {"AnimalItem", [](eng::GameObject& o) { o.AddComponent<AnimalItem>(); }},
    {"ChildPig", [](eng::GameObject& o) { o.AddComponent<ChildPig>(); }},
    {"PopFruitCtr", [](eng::GameObject& o) { o.AddComponent<PopFruitCtr>(); }},
};

const Marker* FindMarker(const std::string& name) {
  for (const Marker& m : MARKERS)
    if (name == m.name) return &m;
  return nullptr;
}

// Skeletons by resource path, read once per registration and shared by every template that shows them.
std::shared_ptr<const eng::SkeletonData> LoadSkeleton(
    const std::string& path, std::vector<std::pair<std::string, std::shared_ptr<const eng::SkeletonData>>>& cache) {
  for (const auto& [name, data] : cache)
    if (name == path) return data;
  std::shared_ptr<const eng::SkeletonData> data;
  if (std::optional<std::string> text = eng::Resources::LoadText(path)) {
    data = eng::SkeletonData::FromJsonText(*text, path);
  } else {
    eng::Log::Error(MODULE, "creature skeleton missing: " + path);
  }
  cache.emplace_back(path, data);
  return data;
}

TemplateDesc ReadDesc(const std::string& name, const eng::JsonValue& entry) {
  TemplateDesc desc;
  desc.name = name;
  desc.entry = entry;
  desc.kind = entry["kind"].AsString("sprite");
  desc.sprite = entry["sprite"].AsString();
  desc.sortingLayer = entry["sortingLayer"].AsString("Default");
  desc.order = entry["order"].AsInt(0);
  desc.scale = entry["scale"].AsFloat(1);
  desc.fontSize = entry["fontSize"].AsInt(36);
  for (std::string& component : entry["components"].StringArray()) {
    if (FindMarker(component)) {
      desc.components.push_back(std::move(component));
    } else {
      eng::Log::Error(MODULE, "template " + name + " lists an unknown component: " + component);
    }
  }
  if (desc.kind == "moveBonus") {
    desc.bubbles = entry["bubbles"].AsInt(0);
    desc.columns = std::max(1, entry["columns"].AsInt(1));
    desc.spacing = entry["spacing"].AsFloat(1);
    desc.bubbleScale = entry["bubbleScale"].AsFloat(1);
    for (const eng::JsonValue& s : entry["bubbleSprites"].Items()) desc.bubbleSprites.push_back(s.AsString());
    desc.glowSprite = entry["glowSprite"].AsString();
    desc.glowScale = entry["glowScale"].AsFloat(1);
    desc.delayAnimTime = entry["delayAnimTime"].AsFloat(0.085f);
    desc.scaleTime = entry["scaleTime"].AsFloat(0.25f);
    desc.moveTime = entry["moveTime"].AsFloat(0.5f);
  }
  if (desc.kind == "creature") {
    desc.skin = entry["skin"].AsString();
    desc.controller = entry["controller"].AsString("small");
    desc.idleAnims = entry["idleAnims"].StringArray();
    desc.collectAnim = entry["collectAnim"].AsString();
    desc.skinNames = entry["skinNames"].StringArray();
  }
  return desc;
}

// The extra-moves panel: a glow behind a centred grid of bubbles, driven by MoveBonusCtr.
void BuildMoveBonus(const TemplateDesc& desc, eng::GameObject& root) {
  auto* fx = root.AddComponent<MoveBonusCtr>();
  fx->delayAnimTime = desc.delayAnimTime;
  fx->scaleTime = desc.scaleTime;
  fx->moveTime = desc.moveTime;
  auto* glow = eng::GameObject::Create("Glow", &root);
  glow->AddComponent<eng::SpriteRenderer>(desc.glowSprite, desc.sortingLayer, desc.order);
  glow->transform().SetLocalScale({desc.glowScale, desc.glowScale, 1});
  fx->glow = glow;
  const int rows = (desc.bubbles + desc.columns - 1) / desc.columns;
  for (int i = 0; i < desc.bubbles; ++i) {
    const int r = i / desc.columns;
    const int c = i % desc.columns;
    const int inRow = std::min(desc.columns, desc.bubbles - r * desc.columns);
    auto* bubble = eng::GameObject::Create("Bubble_" + std::to_string(i), &root);
    bubble->transform().SetLocalPosition({(static_cast<float>(c) - 0.5f * static_cast<float>(inRow - 1)) * desc.spacing,
                                          (0.5f * static_cast<float>(rows - 1) - static_cast<float>(r)) * desc.spacing, 0});
    // The bubble object scales 0..1 in the effect; its sprite child keeps the template's size.
    auto* image = eng::GameObject::Create("Image", bubble);
    image->transform().SetLocalScale({desc.bubbleScale, desc.bubbleScale, 1});
    const std::string sprite =
        desc.bubbleSprites.empty() ? desc.sprite : desc.bubbleSprites[static_cast<std::size_t>(i) % desc.bubbleSprites.size()];
    auto* render = image->AddComponent<eng::SpriteRenderer>(sprite, desc.sortingLayer, desc.order + 1);
    fx->bubbles.emplace_back(bubble);
    fx->bubbleImgs.emplace_back(render);
  }
}

// A creature graphic: the skeleton, its renderer and the controller that plays its idle and collect loops.
void BuildCreature(const TemplateDesc& desc, eng::GameObject& root) {
  auto* anim = root.AddComponent<eng::SkeletonAnimation>(desc.skeleton);
  if (!desc.skin.empty() && desc.skeleton) anim->SetSkin(desc.skin);
  auto* renderer = root.AddComponent<SkeletonRenderer>();
  renderer->SetSortingLayer(desc.sortingLayer);
  renderer->SetSortingOrder(desc.order);
  CreatureAnimCtr* ctr = nullptr;
  if (desc.controller == "color") {
    auto* color = root.AddComponent<DragonColorCtr>();
    color->skinNames = desc.skinNames;
    ctr = color;
  } else if (desc.controller == "center") {
    ctr = root.AddComponent<DragonCenterCtr>();
  } else {
    ctr = root.AddComponent<SmallDragonCtr>();
  }
  ctr->skeletonAnimation = anim;
  ctr->idleAnimNames = desc.idleAnims;
  ctr->collectAnim = desc.collectAnim;
  // The idle reactions: the creature that can fall with its cell, and the one that stays at the centre.
  if (desc.controller == "small" || desc.controller == "center") {
    eng::Animator* reactions = CreatureAnimator::Attach(*anim);
    if (desc.controller == "center") {
      root.AddComponent<PigCenterCtr>()->anim = reactions;
    } else {
      root.AddComponent<PigCtr>()->anim = reactions;
    }
  }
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
  } else if (desc.kind == "moveBonus") {
    BuildMoveBonus(desc, *root);
  } else if (desc.kind == "bogSpiral") {
    // The swirl turns; its child shows the swallowed bubble.
    auto* spiral = root->AddComponent<BogBubbleSpiral>();
    auto* picture = eng::GameObject::Create("Renderer", root);
    spiral->renderer = picture->AddComponent<eng::SpriteRenderer>(desc.sprite, desc.sortingLayer, desc.order);
  } else if (desc.kind == "creature") {
    BuildCreature(desc, *root);
  } else if (BuildObstacleGraphic(desc.kind, desc.entry, desc.skeleton, *root)) {
  } else {
    root->AddComponent<eng::SpriteRenderer>(desc.sprite, desc.sortingLayer, desc.order);
  }
  for (const std::string& component : desc.components) FindMarker(component)->add(*root);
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
  std::vector<std::pair<std::string, std::shared_ptr<const eng::SkeletonData>>> skeletons;
  for (const auto& [name, entry] : parsed.value["templates"].Members()) {
    TemplateDesc desc = ReadDesc(name, entry);
    if (!entry["skeleton"].AsString().empty()) desc.skeleton = LoadSkeleton(entry["skeleton"].AsString(), skeletons);
    eng::Templates::Register(name, [desc](const eng::TemplateArgs&) { return Build(desc); });
    ++count;
  }
  return count;
}

}  // namespace game
