/*
 * Loads two skeletons once and registers one template for each, so every object built later shares
 * the parsed data. A template callback lets Build make the common part, a switched-off object with
 * animation and renderer, then adds its own children and controller, fills in the controller's
 * references and switches the object on last. Both skeletons must load before the first
 * registration, so a failed load registers neither template.
 */
#include "game/play/CharacterTemplates.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "game/play/MainCharCtr.h"
#include "game/play/SkeletonRenderer.h"
#include "game/play/SubCharCtr.h"
#include "game/foundation/DelayAnim.h"

namespace game {
namespace {

constexpr const char* MODULE = "Characters";
constexpr int CHARACTER_ORDER = 5;

// A missing text is logged here and gives null. A text that is found is passed on with its path,
// and Register treats a null from either case alike.
std::shared_ptr<const eng::SkeletonData> LoadSkeleton(const std::string& path) {
  std::optional<std::string> text = eng::Resources::LoadText(path);
  if (!text) {
    eng::Log::Error(MODULE, "skeleton missing: " + path);
    return nullptr;
  }
  return eng::SkeletonData::FromJsonText(*text, path);
}

// The object, off while its parts are wired, so that the controllers find them when they wake.
eng::GameObject* Build(const eng::TemplateArgs& args, const char* name,
                       const std::shared_ptr<const eng::SkeletonData>& data, eng::SkeletonAnimation*& anim) {
  auto* obj = eng::GameObject::Create(name, args.parent);
  obj->SetActive(false);
  obj->transform().SetPosition(args.position);
  obj->transform().SetLocalScale({CharacterTemplates::CHARACTER_SCALE, CharacterTemplates::CHARACTER_SCALE, 1});
  // anim goes back through the reference parameter because the caller needs it to wire the
  // controller, which it adds only after this returns.
  anim = obj->AddComponent<eng::SkeletonAnimation>(data);
  auto* renderer = obj->AddComponent<SkeletonRenderer>();
  renderer->SetSortingLayer("Default");
  renderer->SetSortingOrder(CHARACTER_ORDER);
  return obj;
}

}  // namespace

bool CharacterTemplates::Register() {
  std::shared_ptr<const eng::SkeletonData> mainData = LoadSkeleton("Characters/char0");
  std::shared_ptr<const eng::SkeletonData> sideData = LoadSkeleton("Characters/char1");
  if (!mainData || !sideData) return false;
  // The lambda holds its own shared pointer, so the skeleton outlives this function's locals for
  // as long as the template is registered.
  eng::Templates::Register("Characters/0", [mainData](const eng::TemplateArgs& args) {
    eng::SkeletonAnimation* anim = nullptr;
    eng::GameObject* obj = Build(args, "MainCharacter", mainData, anim);
    auto* hand = eng::GameObject::Create("BallBone", obj);
    auto* body = eng::GameObject::Create("OverrideBody", obj);
    // Switched off on its own, so that it stays hidden when the root is switched on below.
    body->SetActive(false);
    auto* ctr = obj->AddComponent<MainCharCtr>();
    ctr->skeletonAnimation = anim;
    ctr->ballBoneTrans = hand;
    ctr->overrideBody = body;
    obj->SetActive(true);
    return obj;
  });
  eng::Templates::Register("Characters/1", [sideData](const eng::TemplateArgs& args) {
    eng::SkeletonAnimation* anim = nullptr;
    eng::GameObject* obj = Build(args, "SubCharacter", sideData, anim);
    auto* view = eng::GameObject::Create("BoosterView", obj);
    auto* ctr = obj->AddComponent<SubCharCtr>();
    ctr->skeletonAnimation = anim;
    ctr->boosterViewPos = view;
    // Its idle starts at a random moment rather than in step with the scene's start.
    obj->AddComponent<DelayAnim>();
    obj->SetActive(true);
    return obj;
  });
  return true;
}

}  // namespace game
