/*
 * Assembles the objects of five obstacle kinds from a JSON row. BuildObstacleGraphic picks a
 * builder by name, and the builder adds renderers, child objects and, except for lava, a
 * controller to the given root. The controllers receive pointers to the parts made here, and the
 * two flowers are started only once those pointers are set. No state is kept between calls, so
 * everything a graphic needs comes from the row and the skeleton.
 */
#include "game/foundation/ObstacleTemplates.h"

#include <array>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/MathUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/items/CreateBubbleCtr.h"
#include "game/items/GroupBubbleCtr.h"
#include "game/items/PowerFlowerCtr.h"
#include "game/items/SplashFlowerCtr.h"
#include "game/play/SkeletonRenderer.h"

namespace game {
namespace {

struct Look {
  std::string sprite;
  std::string layer;
  int order = 0;
};

// A row without a sorting layer gets "Default", and one without an order gets 0.
Look ReadLook(const eng::JsonValue& entry) {
  return {entry["sprite"].AsString(), entry["sortingLayer"].AsString("Default"), entry["order"].AsInt(0)};
}

// Puts the animation and its renderer on the same object and returns the animation for the
// controller to keep. orderOffset is added to the row's order, so one row can place several parts
// over each other.
eng::SkeletonAnimation* AddSkeleton(eng::GameObject& obj, const std::shared_ptr<const eng::SkeletonData>& skeleton,
                                    const Look& look, int orderOffset) {
  auto* anim = obj.AddComponent<eng::SkeletonAnimation>(skeleton);
  auto* renderer = obj.AddComponent<SkeletonRenderer>();
  renderer->SetSortingLayer(look.layer);
  renderer->SetSortingOrder(look.order + orderOffset);
  return anim;
}

// The pot with three blossoms over it; each bomb leaves from its blossom.
void BuildPowerFlower(const eng::JsonValue& entry, const std::shared_ptr<const eng::SkeletonData>& skeleton,
                      eng::GameObject& root) {
  const Look look = ReadLook(entry);
  root.AddComponent<eng::SpriteRenderer>(look.sprite, look.layer, look.order);
  auto* ctr = root.AddComponent<PowerFlowerCtr>();
  // Offsets from the root, left to right with the middle blossom highest. The array size is tied
  // to PETALS, which keeps the loop index within the controller's slots.
  static constexpr std::array<eng::Vec2, PowerFlowerCtr::PETALS> AT{{{-0.26f, 0.22f}, {0.0f, 0.36f}, {0.26f, 0.22f}}};
  for (std::size_t i = 0; i < AT.size(); ++i) {
    auto* petal = eng::GameObject::Create("Petal_" + std::to_string(i), &root);
    petal->transform().SetLocalPosition({AT[i].x, AT[i].y, -0.01f});
    // Offset 1 sorts the blossom above the pot, which uses the row's order unchanged.
    ctr->skeAni_Obj[i] = AddSkeleton(*petal, skeleton, look, 1);
    auto* fire = eng::GameObject::Create("Fire_" + std::to_string(i), &root);
    // Shares the blossom's x and y but stays at depth 0, without the small z offset the petal has.
    fire->transform().SetLocalPosition({AT[i].x, AT[i].y, 0});
    ctr->posFire[i] = fire;
  }
  // Comes after the loop, so the controller starts with all of its petal and fire slots filled.
  ctr->StartAtFirstStage();
}

void BuildSplashFlower(const eng::JsonValue& entry, const std::shared_ptr<const eng::SkeletonData>& skeleton,
                       eng::GameObject& root) {
  auto* ctr = root.AddComponent<SplashFlowerCtr>();
  // The skeleton sits on the root itself, with no sprite beneath it, so no order offset is needed.
  ctr->anim = AddSkeleton(root, skeleton, ReadLook(entry), 0);
  ctr->StartAtFirstStage();
}

// The base layer carries the colour at rest; the top layer is clear until a colour change fades it in.
void BuildGroupBubble(const eng::JsonValue& entry, eng::GameObject& root) {
  const Look look = ReadLook(entry);
  auto* ctr = root.AddComponent<GroupBubbleCtr>();
  auto* base = eng::GameObject::Create("Base", &root);
  auto* top = eng::GameObject::Create("Top", &root);
  top->transform().SetLocalPosition({0, 0, -0.01f});
  auto* baseRender = base->AddComponent<eng::SpriteRenderer>(look.sprite, look.layer, look.order);
  // Same sprite as the base, one order higher, so it covers the base exactly once it becomes
  // visible.
  auto* topRender = top->AddComponent<eng::SpriteRenderer>(look.sprite, look.layer, look.order + 1);
  topRender->color = ctr->colA0;
  // Base and top go to the same index of their lists, which keeps the two layers of a bubble
  // paired.
  ctr->bubbleRenders.emplace_back(baseRender);
  ctr->bubbleRendersTop.emplace_back(topRender);
}

void BuildCreateBubble(const eng::JsonValue& entry, const std::shared_ptr<const eng::SkeletonData>& skeleton,
                       eng::GameObject& root) {
  auto* ctr = root.AddComponent<CreateBubbleCtr>();
  ctr->skeletonAnimation = AddSkeleton(root, skeleton, ReadLook(entry), 0);
  // The row may name its own animations; otherwise the controller gets "idle" and "spawn".
  ctr->idleAnimNames = entry["idleAnim"].AsString("idle");
  ctr->spawnAnim = entry["spawnAnim"].AsString("spawn");
}

// One segment per lava direction, in the order of the record's flags: top left, top right, middle left,
// middle right, down left, down right; the cell shows the flagged ones.
void BuildLava(const eng::JsonValue& entry, eng::GameObject& root) {
  const Look look = ReadLook(entry);
  static constexpr std::array<float, 6> DEGREES{120.0f, 60.0f, 180.0f, 0.0f, 240.0f, 300.0f};
  // The segment sprite starts at its pivot, the cell's centre, and points along the segment's x axis.
  const float reach = entry["segmentReach"].AsFloat(0.0f);
  for (std::size_t i = 0; i < DEGREES.size(); ++i) {
    auto* segment = eng::GameObject::Create("Segment_" + std::to_string(i), &root);
    // With a reach of 0.5, the segment at 0 degrees sits at (0.5, 0) and the one at 180 degrees at
    // about (-0.5, 0). The default reach of 0 leaves all six at the centre, differing only in
    // rotation.
    const eng::Vec2 at = eng::Rotate({reach, 0}, DEGREES[i]);
    segment->transform().SetLocalPosition({at.x, at.y, -0.01f});
    segment->transform().SetLocalRotation(DEGREES[i]);
    segment->AddComponent<eng::SpriteRenderer>(look.sprite, look.layer, look.order);
  }
}

}  // namespace

// The name must match exactly, including case. Only the flowers and the bubble creator use the
// skeleton; groupBubble and lava are built from plain sprites and ignore it.
bool BuildObstacleGraphic(std::string_view kind, const eng::JsonValue& entry,
                          const std::shared_ptr<const eng::SkeletonData>& skeleton, eng::GameObject& root) {
  if (kind == "powerFlower") {
    BuildPowerFlower(entry, skeleton, root);
  } else if (kind == "splashFlower") {
    BuildSplashFlower(entry, skeleton, root);
  } else if (kind == "groupBubble") {
    BuildGroupBubble(entry, root);
  } else if (kind == "createBubble") {
    BuildCreateBubble(entry, skeleton, root);
  } else if (kind == "lava") {
    BuildLava(entry, root);
  } else {
    // Nothing has been added to root by now, so the caller gets it back unchanged.
    return false;
  }
  return true;
}

}  // namespace game
