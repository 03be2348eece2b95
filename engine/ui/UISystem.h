#pragma once
// Runs every enabled Canvas: input first, drawing last.
//
// What the app (or a test) does:
//   1. After World::Reset and at start-up: UISystem::Install(). It adds a PreUpdate hook (order INPUT_ORDER) that
//      calls ProcessInput() and a Render hook (order RENDER_ORDER) that calls Submit() on the draw list given to
//      SetDrawList(), if any.
//   2. Run Input::BeginFrame() in PreUpdate at an order below INPUT_ORDER, so the UI sees this frame's pointer.
//   3. Whenever the window changes (and once at start): SetScreen(device.ScreenSize(), device.SafeArea()).
//      SetDevice(&device) lets the UI make its own textures (the hole mask's soft edge); SetDevice(nullptr)
//      before the device shuts down.
//   4. Each frame: DrawList::Begin(camera), world drawing, then the UI: either SetDrawList(&list) once (the Render
//      hook submits) or call Submit(list) yourself after the world's submissions; then SpriteBatch::Draw and
//      RenderDevice::EndFrame. The UI's items carry each canvas's sorting layer and order, so they sort above the
//      world's layers below "UI".
//
// Input: on a press, the pointer is tested against every raycast target from the top (highest canvas first,
// within a canvas the last drawn first), skipping graphics under a CanvasGroup with blocksRaycasts off or under
// a non-interactable Selectable, outside an enclosing mask, or in a HoleMask's hole. The first hit blocks the press:
// Input::ClaimPressForUI() is called so the world's Input::GetMouseButton* do not see it. Pointer 0 only.
// Main thread only.
#include <optional>
#include <memory>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Rect.h"

namespace eng {

class Camera;
class Canvas;
class DrawList;
class Font;
class GameObject;
class Graphic;
class RenderDevice;
struct Sprite;

class UISystem {
 public:
  static constexpr int INPUT_ORDER = -500;
  static constexpr int RENDER_ORDER = 500;
  // Screen pixels the pointer must travel before a press becomes a drag.
  static constexpr float DRAG_THRESHOLD = 10;

  // Adds the two frame hooks and forgets any press in progress. Installing twice replaces the hooks.
  static void Install();
  static void Uninstall();

  static void SetScreen(Vec2 size, Rect safeArea);
  static Vec2 ScreenSize();
  static Rect SafeArea();
  static void SetDevice(RenderDevice* device);
  static void SetDrawList(DrawList* list);
  // The camera RectTransform::WorldCenter() uses; it must outlive its use here (null clears).
  static void SetCamera(const Camera* camera);
  static const Camera* MainCamera();
  // Used by Text components without a font of their own.
  static void SetDefaultFont(std::shared_ptr<Font> font);
  static Font* DefaultFont();

  // Applies safe-area panels and layout groups of every canvas.
  static void UpdateLayout();
  static void ProcessInput();
  static void Submit(DrawList& list);

  // Enabled canvases in drawing order (bottom first).
  static std::vector<Canvas*> Canvases();
  // What the canvases would draw now, in drawing order (bottom first): each enabled graphic under active objects
  // with a group alpha above 0, its screen bounds (pixels, bottom-left origin), its group alpha, the clip of its
  // enclosing masks, and the canvas that draws it. Laid out on the spot; for checks of a screen's layout.
  struct DrawnGraphic {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Rect bounds;
    float alpha = 1;
    std::optional<Rect> clip;
  };
  static std::vector<DrawnGraphic> DrawnGraphics();
  // The object that blocks a press at this screen pixel (the graphic's object or a blocking canvas), or null.
  static GameObject* Raycast(Vec2 screen);
  // The object whose behaviours receive the current press (null when none or the press ended).
  static GameObject* PressedObject();

  // Internal: a soft round hole texture (white, alpha 0 inside), null without a device.
  static const Sprite* HoleSprite();

 private:
  friend class Canvas;
  struct Dispatch;  // calls the protected hooks of graphics and behaviours
  // Canvases(), shared rather than copied; stays valid while held even if the order changes meanwhile.
  static std::shared_ptr<const std::vector<Canvas*>> SortedCanvases();
  static void Register(Canvas* canvas);
  static void Unregister(Canvas* canvas);
};

}  // namespace eng
