/*
 * Reads the tutorial records when the manager wakes and runs the highlight, a dark cover whose
 * round hole shrinks onto one scene object. ShowHighlight fixes the hole's world centre and tweens
 * holeScale, LateUpdate turns both into screen pixels through PlaceHole, and the end of the tween
 * asks the popup for the finger. HideHighlight tweens the hole outwards again and switches the
 * cover off last. Lookups go through `instance`, so before Awake they find no record.
 */
#include "game/play/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Wiring.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/Graphics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/HoleMask.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/play/UIPopupTutorial.h"

namespace game {
namespace {

constexpr const char* MODULE = "TutorialManager";
constexpr const char* PRESS_ANIM = "press";

eng::Vec3 ReadVec3(const eng::JsonValue& v) {
  return {v[std::size_t{0}].AsFloat(), v[std::size_t{1}].AsFloat(), v[std::size_t{2}].AsFloat()};
}

}  // namespace

// Unreadable text gives nullopt, while a readable file without usable records gives an empty list.
// A tutorialType other than exactly "Highlight" becomes Image.
std::optional<std::vector<TutorialData>> TutorialManager::Parse(std::string_view text) {
  const eng::JsonParseResult parsed = eng::Json::Parse(text);
  if (!parsed.ok || !parsed.value["tutorials"].IsArray()) {
    eng::Log::Error(MODULE, "tutorial records unreadable: no \"tutorials\" array");
    return std::nullopt;
  }
  std::vector<TutorialData> out;
  for (const eng::JsonValue& r : parsed.value["tutorials"].Items()) {
    TutorialData d;
    d.level = r["level"].AsInt();
    d.tutorialType = r["tutorialType"].AsString() == "Highlight" ? TutorialType::Highlight : TutorialType::Image;
    d.imageName = r["imageName"].AsString();
    d.highlightPoint = r["highlightPoint"].AsString();
    d.tutorialText = r["tutorialText"].AsString();
    d.fingerStartPos = ReadVec3(r["fingerStartPos"]);
    d.fingerEndPos = ReadVec3(r["fingerEndPos"]);
    d.fingerAnim = r["fingerAnim"].AsString(PRESS_ANIM);
    d.highLightBubbles = r["highLightBubbles"].AsBool();
    d.useAnim = r["useAnim"].AsBool();
    if (d.level <= 0) {
      eng::Log::Warning(MODULE, "tutorial record without a level skipped");
      continue;
    }
    out.push_back(std::move(d));
  }
  return out;
}

void TutorialManager::Awake() {
  instance = this;
  // Records already in place are kept. A failed load leaves the list empty, so GetTutorialData
  // answers null and ShowHelp does nothing.
  if (!tutorialDatas.empty()) return;
  if (std::optional<std::string> text = eng::Resources::LoadText(RESOURCE)) {
    if (std::optional<std::vector<TutorialData>> rows = Parse(*text)) tutorialDatas = std::move(*rows);
  }
}

void TutorialManager::OnDestroy() {
  // If another manager has woken since, `instance` is already its own and must stay.
  if (instance == this) instance = nullptr;
}

// The pointer leads into tutorialDatas and holds only until that list changes or the manager goes.
const TutorialData* TutorialManager::GetTutorialData(std::int32_t level) {
  if (instance == nullptr) return nullptr;
  for (const TutorialData& d : instance->tutorialDatas)
    if (d.level == level) return &d;
  return nullptr;
}

bool TutorialManager::MaskingShown() const {
  const eng::GameObject* m = tutorialMasking.Get();
  return m != nullptr && m->ActiveSelf();
}

void TutorialManager::PlaceHole() {
  eng::HoleMask* hole = highlightMask.Get();
  const eng::SceneCamera* cam = eng::SceneCamera::Main();
  if (hole == nullptr || cam == nullptr) return;
  // The radius is measured by projecting a second point on the rim: with the centre at pixel x 540
  // and the rim at 690 it is 150. This relies on world x running along screen x.
  const eng::Vec3 centre = cam->WorldToScreenPoint(holeCenter);
  const eng::Vec3 edge = cam->WorldToScreenPoint(holeCenter + eng::Vec3{holeScale * HOLE_UNIT, 0, 0});
  hole->SetHoleFromScreen({centre.x, centre.y}, edge.x - centre.x);
}

eng::Vec3 TutorialManager::KeptAboveBottomBand(eng::Vec3 centre) {
  const eng::SceneCamera* cam = eng::SceneCamera::Main();
  if (cam == nullptr) return centre;
  // With the usable bottom at world y -4, the lowest centre is -4 + 5 x 0.3 = -2.5, so a target at
  // -3.5 is raised by 1.
  const float lowest = cam->ScreenToWorldPoint({0, UIPopupTutorial::UsableBottom()}).y + HOLE_SHOWN * HOLE_UNIT;
  if (centre.y < lowest) centre.y = lowest;
  return centre;
}

void TutorialManager::LateUpdate() {
  // The tweens change only holeScale; the mask follows because it is placed again each frame.
  if (MaskingShown()) PlaceHole();
}

void TutorialManager::ShowHighlight(eng::Ref<eng::GameObject> target, eng::Vec3 offset) {
  eng::GameObject* t = target.Get();
  // Leaves before onHighlightAnim is raised, because no tween would start to lower it again.
  if (t == nullptr) {
    eng::Log::Warning(MODULE, "highlight target missing; the tutorial step waits for the player's action");
    return;
  }
  onHighlightAnim = true;
  holeCenter = KeptAboveBottomBand(t->transform().Position());
  // The radius starts at 30 x 0.3 = 9 world units and shrinks to 1.5 in one second.
  holeScale = HOLE_OPEN;
  if (eng::GameObject* m = tutorialMasking.Get()) m->SetActive(true);
  PlaceHole();
  eng::Ref<TutorialManager> self(this);
  // Taken from the raised centre, so the finger stays in step with the hole and not with the
  // target itself.
  const eng::Vec3 fingerAt = holeCenter - offset;
  eng::Tween::To(
      &gameObject(), [self] { return self.Get() ? self.Get()->holeScale : 0.0f; },
      [self](float v) {
        if (TutorialManager* m = self.Get()) m->holeScale = v;
      },
      HOLE_SHOWN, HOLE_SECONDS)
      .OnComplete([self, fingerAt] {
        TutorialManager* m = self.Get();
        if (m == nullptr) return;
        m->onHighlightAnim = false;
        if (UIPopupTutorial* popup = m->popupTutorial.Get()) popup->CreateFingerWithCustomPos(fingerAt, PRESS_ANIM);
      });
}

void TutorialManager::HideHighlight() {
  if (!MaskingShown()) return;
  GameManager::HELP_GAME = false;
  GameState::state = GameState::State::Ingame;
  if (UIPopupTutorial* popup = popupTutorial.Get()) popup->DestroyFinger();
  // Stops a hole still closing in, which would write holeScale against the opening tween. The flag
  // is then lowered by hand, as otherwise only that tween's completion does it.
  eng::Tween::KillTarget(&gameObject());
  onHighlightAnim = false;
  eng::Ref<TutorialManager> self(this);
  // The cover stays active while the hole grows to 35 x 0.3 = 10.5 units, so MaskingShown remains
  // true for that second.
  eng::Tween::To(
      &gameObject(), [self] { return self.Get() ? self.Get()->holeScale : 0.0f; },
      [self](float v) {
        if (TutorialManager* m = self.Get()) m->holeScale = v;
      },
      HOLE_CLOSED, HOLE_SECONDS)
      .OnComplete([self] {
        if (TutorialManager* m = self.Get()) {
          if (eng::GameObject* mask = m->tutorialMasking.Get()) mask->SetActive(false);
        }
      });
}

void TutorialManager::DeclareWiring(eng::Wiring& w) const {
  w.Ref("tutorialMasking", tutorialMasking);
  w.Ref("highlightMask", highlightMask);
  w.Ref("popupTutorial", popupTutorial);
  w.Check("tutorialDatas", !tutorialDatas.empty(), "tutorial records read from Data/tutorials");
}

}  // namespace game
