#include "game/devtools/DevOverlay.h"

#include "engine/core/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/devtools/DebugScripts.h"
#include "game/screens/CanvasParts.h"

namespace game {
namespace {

bool g_enabled = false;
eng::Ref<eng::GameObject> g_overlay;

// Above every scene's own canvases and popups.
constexpr int OVERLAY_SORTING_ORDER = 32000;

eng::Image* Panel(eng::RectTransform* rt, eng::Color color) {
  auto* image = rt->gameObject().AddComponent<eng::Image>();
  image->color = color;
  return image;
}

}  // namespace

bool DevOverlay::Enabled() { return g_enabled; }
void DevOverlay::SetEnabled(bool enabled) { g_enabled = enabled; }

eng::GameObject* DevOverlay::Place() {
  if (!g_enabled) return nullptr;
  if (eng::GameObject* existing = g_overlay.Get()) return existing;
  auto* root = eng::RectTransform::Create(OBJECT_NAME, nullptr);
  root->gameObject().SetActive(false);
  auto* canvas = root->gameObject().AddComponent<eng::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = OVERLAY_SORTING_ORDER;
  root->gameObject().AddComponent<FPSDisplay>();

  // The level picker, top left: the stored level, a box to type a number in, and Play.
  auto* picker = canvas::Box("LevelPicker", &root->gameObject(), {0, 1}, {250, -330}, {440, 110});
  Panel(picker, eng::Color(0, 0, 0, 0.55f))->raycastTarget = false;
  auto* current = canvas::Box("Level", &picker->gameObject(), {0, 0.5f}, {55, 0}, {100, 100});
  eng::Text* levelTxt = canvas::AddText(current, "", 40);
  auto* field = canvas::Box("LevelInput", &picker->gameObject(), {0.5f, 0.5f}, {-10, 0}, {160, 80});
  Panel(field, eng::Color(1, 1, 1, 0.9f));
  auto* input = field->gameObject().AddComponent<eng::InputField>();
  eng::Text* typed = canvas::AddText(field, "", 44);
  typed->color = eng::Color(0.1f, 0.1f, 0.1f, 1);
  typed->outline.reset();
  input->textComponent = typed;
  auto* play = canvas::Box("PlayLevel", &picker->gameObject(), {1, 0.5f}, {-70, 0}, {120, 80});
  if (const eng::Sprite* s = eng::Graphics::GetSprite("ui_button_green")) Panel(play, eng::Color())->sprite = *s;
  else Panel(play, eng::Color(0.2f, 0.7f, 0.3f, 1));
  canvas::AddText(play, "Play", 40);
  auto* picks = picker->gameObject().AddComponent<UITestLevel>();
  picks->levelInput = input;
  picks->levelTxt = levelTxt;
  eng::Ref<UITestLevel> pickerRef(picks);
  play->gameObject().AddComponent<eng::Button>()->onClick.AddListener(
      [pickerRef] { pickerRef.Call([](UITestLevel& p) { p.LoadScene(); }); });

  eng::GameObject::DontDestroyOnLoad(&root->gameObject());
  root->gameObject().SetActive(true);
  g_overlay = &root->gameObject();
  return &root->gameObject();
}

void DevOverlay::AddOptions(eng::CommandLine& cli) {
  cli.Switch("--dev-overlay", "show the developer's overlay: frame time, level picker, service test panel",
             [] { g_enabled = true; });
}

}  // namespace game
