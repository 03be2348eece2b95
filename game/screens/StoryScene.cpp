/*
 * Builds the story scene in code: audio, camera, a canvas with a backdrop, one hidden full-screen
 * object per PAGES entry, and a skip hint. The pages are handed to a StoryController on the canvas
 * root, which later shows and hides them. The root is inactive during the build and switched on
 * last, when the controller's lists are complete.
 */
#include "game/screens/StoryScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SceneCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/SetBackGroundGame.h"
#include "game/screens/CanvasParts.h"
#include "game/screens/LocalizationManager.h"
#include "game/screens/StoryController.h"

namespace game {
namespace {

using canvas::AddImage;
using canvas::AddText;
using canvas::Box;

// The pages: a picture of the meadow and a line of the tale under it, each for a few seconds.
constexpr struct {
  const char* picture;
  const char* text;
  // With four pages of 3 s, an untouched story waits 0.35 + 12 + 0.5 = 12.85 s in the controller
  // before it leaves.
  float seconds;
} PAGES[] = {
    {"Background/0", "Story1", 3.0f},
    {"Background/5_1", "Story2", 3.0f},
    {"Background/3", "Story3", 3.0f},
    {"Background/6", "Story4", 3.0f},
};

// The night pictures the backdrop picks from.
constexpr const char* BACKDROPS[] = {"Background/1_1", "Background/2_1", "Background/4_1", "Background/7_1"};

}  // namespace

void BuildStoryScene() {
  MainAudio::CreateIfMissing();
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  // Half the visible height, so the camera sees 19.2 world units from top to bottom.
  cam->AddComponent<eng::SceneCamera>()->orthographicSize = 9.6f;

  auto* root = eng::RectTransform::Create("StoryCanvas", nullptr);
  root->gameObject().SetActive(false);
  auto* canvas = root->gameObject().AddComponent<eng::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;

  auto* backdrop = eng::RectTransform::Create("Backdrop", &root->gameObject());
  backdrop->Stretch();
  auto* backdropImage = AddImage(backdrop, nullptr);
  auto* picker = backdrop->gameObject().AddComponent<SetBackGroundGame>();
  picker->imgBg = backdropImage;
  for (const char* name : BACKDROPS) {
    // A picture that is not found is left out, so the picker chooses only among sprites that
    // exist; SetBg has to come after this loop has filled the list.
    if (const eng::Sprite* s = eng::Graphics::GetSprite(name)) picker->spriteBG.push_back(*s);
  }
  picker->SetBg();

  auto* controller = root->gameObject().AddComponent<StoryController>();
  for (const auto& page : PAGES) {
    auto* rt = eng::RectTransform::Create("Page", &root->gameObject());
    rt->Stretch();
    auto* card = Box("Picture", &rt->gameObject(), {0.5f, 0.5f}, {0, 160}, {900, 1200});
    AddImage(card, "ui_panel");
    // 60 units smaller than the card each way, which leaves a 30 unit frame of the panel around
    // the picture.
    AddImage(Box("Scene", &card->gameObject(), {0.5f, 0.5f}, {0, 0}, {840, 1140}), page.picture);
    eng::Text* line = AddText(Box("Line", &rt->gameObject(), {0.5f, 0}, {0, 330}, {960, 300}),
                              LocalizationManager::GetLocalizeString(page.text), 60);
    line->wrap = true;
    rt->gameObject().SetActive(false);
    // The page and its time are pushed together, because the controller matches the two lists by
    // index.
    controller->story.emplace_back(&rt->gameObject());
    controller->timeStory.push_back(page.seconds);
  }
  auto* hint = AddText(Box("TapHint", &root->gameObject(), {0.5f, 0}, {0, 110}, {900, 90}),
                       LocalizationManager::GetLocalizeString("TapToSkip"), 44);
  hint->color.a = 0.8f;
  root->gameObject().SetActive(true);
}

}  // namespace game
