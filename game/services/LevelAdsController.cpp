/*
 * Builds a popup in code and switches its parts on and off. Build creates the opening button and
 * the panel under one root and stores references to them, which the other methods look up again on
 * each use. The static isPopupLevelAds is shared by every controller and decides whether Update
 * reacts to the back key.
 */
#include "game/services/LevelAdsController.h"

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Each reference is checked on its own, so a missing part does not stop the rest, and the flag is
// cleared in any case. Closing twice just sets the same states again.
void LevelAdsController::CloseLevelAds() {
  if (eng::GameObject* panel = levelAds.Get()) panel->SetActive(false);
  if (eng::GameObject* button = levelAdsBtn.Get()) button->SetActive(true);
  isPopupLevelAds = false;
}

void LevelAdsController::SetEnableLevelAdsBtn(bool enable) {
  if (eng::GameObject* button = levelAdsBtn.Get()) button->SetActive(enable);
}

void LevelAdsController::SetSprite(const std::optional<eng::Sprite>&) {
  if (eng::Image* image = imageAds.Get()) image->sprite = icon;
  if (eng::GameObject* l = loading.Get()) l->SetActive(false);
  if (eng::GameObject* d = downloadBtn.Get()) d->SetActive(true);
}

LevelAdsController* LevelAdsController::Build(eng::GameObject* canvas) {
  auto* root = eng::RectTransform::Create("LevelAds", canvas);
  root->Stretch();
  auto* controller = root->gameObject().AddComponent<LevelAdsController>();
  auto* button = eng::RectTransform::Create("LevelAdsBtn", &root->gameObject());
  button->gameObject().AddComponent<eng::Image>();
  button->gameObject().AddComponent<eng::Button>()->onClick.AddListener([controller] { controller->PopupLevelAds(); });
  controller->levelAdsBtn = &button->gameObject();
  auto* panel = eng::RectTransform::Create("Panel", &root->gameObject());
  panel->Stretch();
  controller->levelAds = &panel->gameObject();
  auto* picture = eng::RectTransform::Create("ImageAds", &panel->gameObject());
  controller->imageAds = picture->gameObject().AddComponent<eng::Image>();
  controller->loading = &eng::RectTransform::Create("Loading", &panel->gameObject())->gameObject();
  auto* download = eng::RectTransform::Create("DownloadBtn", &panel->gameObject());
  download->gameObject().AddComponent<eng::Button>()->onClick.AddListener([controller] { controller->HandleDownloadBtn(); });
  controller->downloadBtn = &download->gameObject();
  // Hidden while the loading indicator stays active; SetSprite later swaps the two. The panel can
  // still be closed at that point, since each object keeps its own active state.
  download->gameObject().SetActive(false);
  panel->gameObject().SetActive(false);
  controller->SetEnableLevelAdsBtn(false);
  return controller;
}

void LevelAdsController::Update() {
  if (!eng::Input::BackPressed() || !isPopupLevelAds) return;
  // The call runs 0.1 s later, when this controller may be gone, so it captures a reference and
  // resolves it then instead of keeping a raw this.
  eng::Ref<LevelAdsController> self(this);
  eng::DelayedCalls::After(0.1, [self] {
    if (LevelAdsController* c = self.Get()) c->CloseLevelAds();
  }, {.owner = Id().Key()});
}

}  // namespace game
