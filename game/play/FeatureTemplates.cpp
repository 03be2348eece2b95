/*
 * Registers templates whose callbacks build an object tree in code and take its tunable values
 * from JSON, with a default for most of them. Each callback creates its root switched off, adds
 * children and components, stores them in the controller where there is one, and switches the root
 * on last, so nothing wakes half wired. The finger depends on its skeleton alone and the clock and
 * boss on the objectives file alone, so one bad file does not take the other's templates with it.
 */
#include "game/play/FeatureTemplates.h"

#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorDefinition.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/scene/SkeletonRenderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/grid/GameDefine.h"
#include "game/play/ClockClockMobCtr.h"
#include "game/play/ObjectiveBossCtr.h"

namespace game {
namespace {

constexpr const char* MODULE = "FeatureTemplates";
constexpr int CLOCK_ORDER = 8;
constexpr int BOSS_ORDER = -10;
constexpr float DASK_SIZE = 60.0f;

// The default replaces a value that is not an array as a whole; it does not fill in single
// components of an array.
eng::Vec3 V3(const eng::JsonValue& v, eng::Vec3 def = {}) {
  if (!v.IsArray()) return def;
  return {v[std::size_t{0}].AsFloat(), v[std::size_t{1}].AsFloat(), v[std::size_t{2}].AsFloat()};
}

// The definition is read from JSON text, so the parsed subtree is written out again first. The
// source string tells the reader where it came from.
std::shared_ptr<const eng::AnimatorDefinition> Machine(const eng::JsonValue& v, const char* source) {
  return eng::AnimatorDefinition::FromJsonText(v.Dump(), source);
}

// A small punch of the object's scale whenever its animator enters a state other than the resting one, so the
// state changes can be seen without clip art.
void PunchOnEnter(eng::Animator& anim, eng::GameObject& obj, float punch) {
  // The listener outlives this call, so it keeps a Ref: a state entered after the object is
  // destroyed finds null and does nothing.
  eng::Ref<eng::GameObject> ref(&obj);
  anim.AddStateEnterListener([ref, punch](const std::string& state) {
    eng::GameObject* o = ref.Get();
    if (o == nullptr || state == "Idle") return;
    // A punch still running is ended first, so that quick state changes do not stack several
    // punches on one scale.
    eng::Tween::KillTarget(o, true);
    eng::Tween::PunchScale(o, {punch, punch, 0}, 0.4f);
  });
}

void RegisterClock(const eng::JsonValue& d) {
  // The lambda takes its own copy of d, because the parsed document is a local of Register and is
  // gone when a template is built.
  eng::Templates::Register(ClockClockMobCtr::TEMPLATE, [d](const eng::TemplateArgs& args) {
    // The template's root goes where the caller places it; the clock face sits at its designer place in it.
    auto* root = eng::GameObject::Create("ClockClockMobCtr", args.parent);
    root->SetActive(false);
    auto* ctr = root->AddComponent<ClockClockMobCtr>();
    auto* obj = eng::GameObject::Create("Clock", root);
    obj->transform().SetLocalPosition(V3(d["position"]));
    const float s = d["scale"].AsFloat(1.0f);
    obj->transform().SetLocalScale({s, s, 1});
    ctr->duration = d["duration"].AsInt(90);
    const std::vector<std::string> faces = d["faces"].StringArray();
    // Both bounds matter: names beyond the array are ignored, and missing ones leave their entries
    // as they were. Two names fill sTime[0] and sTime[1] only.
    for (std::size_t i = 0; i < ctr->sTime.size() && i < faces.size(); ++i) ctr->sTime[i] = faces[i];
    auto* face = obj->AddComponent<eng::SpriteRenderer>(ctr->sTime[0], "Default", CLOCK_ORDER);
    ctr->timeRender = face;
    auto* textObj = eng::GameObject::Create("TxtTime", obj);
    textObj->transform().SetLocalPosition({0, -0.05f, 0});
    auto* text = textObj->AddComponent<eng::TextLabel>();
    text->fontSize = d["fontSize"].AsInt(48);
    text->color = eng::Color(0.25f, 0.15f, 0.1f, 1);
    text->SetSortingLayer(std::string(GameDefine::SL_UI));
    ctr->txtTime = text;
    auto* anim = obj->AddComponent<eng::Animator>(Machine(d["animator"], "Data/objectives clock"));
    // The punch acts on the inner clock object, so the scale of the root, which belongs to the
    // caller, is not touched.
    PunchOnEnter(*anim, *obj, d["warnPunch"].AsFloat(0.3f));
    ctr->anim = anim;
    root->SetActive(true);
    return root;
  });
}

void RegisterBoss(const eng::JsonValue& d) {
  eng::Templates::Register(ObjectiveBossCtr::TEMPLATE, [d](const eng::TemplateArgs& args) {
    // The template's root goes where the caller places it; the boss and its meter sit at their designer place.
    auto* obj = eng::GameObject::Create("ObjectiveBossCtr", args.parent);
    obj->SetActive(false);
    auto* ctr = obj->AddComponent<ObjectiveBossCtr>();
    // Serves three times: as the body's place, as the base for the meter's offset and as the
    // fallback for the start of the shots.
    const eng::Vec3 at = V3(d["position"]);
    auto* body = eng::GameObject::Create("Boss", obj);
    body->transform().SetLocalPosition(at);
    const float s = d["scale"].AsFloat(0.5f);
    body->transform().SetLocalScale({s, s, 1});
    ctr->bossRender = body->AddComponent<eng::SpriteRenderer>("boss", "Default", BOSS_ORDER);
    auto* anim = body->AddComponent<eng::Animator>(Machine(d["animator"], "Data/objectives boss"));
    PunchOnEnter(*anim, *body, d["reactPunch"].AsFloat(0.25f));
    ctr->anim = anim;
    // The darkening covers the whole field, behind the boss (which comes to the front for its turn).
    auto* dask = eng::GameObject::Create("Dask");
    // Created without a parent, so these are world values, whatever args.parent is.
    dask->transform().SetPosition({5.5f, 5.6f, 0});
    dask->transform().SetLocalScale({DASK_SIZE, DASK_SIZE, 1});
    // Order -1 lies above the boss's resting order of -10, so the boss has to be raised to be seen
    // in front of it.
    dask->AddComponent<eng::SpriteRenderer>("boss_dask", "Default", -1);
    dask->SetActive(false);
    ctr->dask = dask;
    auto* meter = eng::GameObject::Create("Counter", obj);
    meter->transform().SetLocalPosition(at + V3(d["meterOffset"], {0, 1.1f, 0}));
    // The offsets give -10 + 20 = 10 for the background and 11 for the fill, so the meter draws
    // over the boss and the fill over its background.
    meter->AddComponent<eng::SpriteRenderer>("free_bar_bg", "Default", BOSS_ORDER + 20);
    auto* fill = eng::GameObject::Create("ProcessImg", meter);
    fill->AddComponent<eng::SpriteRenderer>("free_bar_fill", "Default", BOSS_ORDER + 21);
    // Zero width at full height: the meter starts empty and fills along x.
    fill->transform().SetLocalScale({0, 1, 1});
    meter->SetActive(false);
    ctr->counter = meter;
    ctr->processImg = fill;
    const eng::Vec3 start = V3(d["startShot"], at);
    ctr->startShot = {start.x, start.y};
    ctr->speed = d["speed"].AsFloat(9.0f);
    ctr->startFlyScale = V3(d["startFlyScale"], {0.3f, 0.3f, 1});
    ctr->listTarget.clear();
    for (const eng::JsonValue& v : d["listTarget"].Items()) ctr->listTarget.push_back(v.AsFloat());
    // An absent or empty list becomes {0, 1}, so the controller never receives an empty one. A
    // list with a single value is kept as it is.
    if (ctr->listTarget.empty()) ctr->listTarget = {0, 1};
    ctr->duration = d["meterDuration"].AsFloat(0.3f);
    obj->SetActive(true);
    return obj;
  });
}

}  // namespace

std::shared_ptr<const eng::SkeletonData> FeatureTemplates::FingerSkeleton() {
  static std::shared_ptr<const eng::SkeletonData> data;
  // Kept apart from data so that a failed load is remembered too: later calls return null without
  // reading the file or logging again.
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (std::optional<std::string> text = eng::Resources::LoadText(FINGER_SKELETON)) {
      data = eng::SkeletonData::FromJsonText(*text, FINGER_SKELETON);
    } else {
      eng::Log::Error(MODULE, std::string("finger skeleton missing: ") + FINGER_SKELETON);
    }
  }
  return data;
}

bool FeatureTemplates::Register() {
  bool ok = true;
  if (std::shared_ptr<const eng::SkeletonData> finger = FingerSkeleton()) {
    eng::Templates::Register("Tutorials/Finger", [finger](const eng::TemplateArgs& args) {
      auto* obj = eng::GameObject::Create("TutorialFinger", args.parent);
      obj->SetActive(false);
      obj->transform().SetPosition(args.position);
      // Above the tutorial's cover, which is a canvas on the same layer.
      auto* anim = obj->AddComponent<eng::SkeletonAnimation>(finger);
      anim->SetSortingLayerName(std::string(GameDefine::SL_UI));
      anim->SetSortingOrder(FINGER_ORDER);
      obj->AddComponent<eng::SkeletonRenderer>();
      obj->SetActive(true);
      return obj;
    });
  } else {
    // Registration goes on without the finger; only the result tells the caller that something is
    // absent.
    ok = false;
  }
  std::optional<std::string> text = eng::Resources::LoadText(OBJECTIVES);
  // A missing text becomes a default result, so the one test of ok below answers for an absent
  // file and a damaged one.
  const eng::JsonParseResult parsed = text ? eng::Json::Parse(*text) : eng::JsonParseResult{};
  if (!parsed.ok) {
    eng::Log::Error(MODULE, std::string("objective templates unreadable: ") + OBJECTIVES);
    // A finger template registered above stays registered in this case.
    return false;
  }
  RegisterClock(parsed.value["clock"]);
  RegisterBoss(parsed.value["boss"]);
  return ok;
}

}  // namespace game
