/*
 * Runs the UI's frame work over the registered canvases: layout, pointer dispatch, drawing and
 * visibility reports. Two World hooks drive it, ProcessInput before the update and Submit at
 * render, and both run layout first. Hit testing and drawing share one tree walk and one sorted
 * canvas list; drawing goes through them forwards and hit testing backwards, so the topmost
 * graphic gets the press. The state lives in a single static object. Callbacks can change the
 * tree, so what must outlast them is mostly held in Ref handles and looked up again before use.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaPanel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIRoles.h"

namespace eng {
namespace {

constexpr int HOLE_TEXTURE_SIZE = 128;
constexpr float HOLE_EDGE = 3;  // texture pixels of soft edge

struct CanvasEntry {
  Ref<Canvas> canvas;
  // Breaks ties between canvases with equal layer and order: the later registration is drawn on
  // top.
  uint64_t sequence = 0;
};

// What the drawing order of one registered canvas was sorted from.
struct CanvasSortKey {
  bool drawn = false;  // live, active and enabled
  int layer = 0;
  int order = 0;
};

// Holds a plain pointer, so it is good for one hit test and must not be kept across callbacks.
struct RaycastTarget {
  Graphic* graphic;
  UINode node;
  std::optional<Rect> clip;
};

// The one press being followed, from pointer down to release. The object and behaviours are
// handles because each may be destroyed while the pointer is held. Once `left` is set it stays set
// until the next press, which rules out a click.
struct Press {
  bool active = false;
  Ref<GameObject> object;                // receives down/up/exit/click
  std::vector<Ref<UIBehaviour>> receivers;
  Ref<UIBehaviour> drag;
  Vec2 start{}, last{};
  bool left = false;
  bool dragging = false;
};

struct State {
  std::vector<CanvasEntry> canvases;  // registration order
  uint64_t nextSequence = 1;
  // The enabled canvases in drawing order, kept until a registration or a key in `sortKeys` (one per entry of
  // `canvases`) changes. Shared so that a pass keeps its list while a callback re-sorts.
  std::shared_ptr<const std::vector<Canvas*>> sorted;
  std::vector<CanvasSortKey> sortKeys;
  bool registryChanged = true;
  // Capacity kept between passes (see Scratch).
  std::vector<Ref<LayoutGroup>> layoutScratch;
  std::vector<RaycastTarget> targetScratch;
  std::vector<Ref<Graphic>> seenScratch;
  HookId inputHook, renderHook;
  Vec2 screen{540, 960};
  Rect safeArea{0, 0, 540, 960};
  RenderDevice* device = nullptr;
  std::optional<Sprite> holeSprite;
  DrawList* list = nullptr;
  const Camera* camera = nullptr;
  std::shared_ptr<Font> font;
  Press press;
  // The graphics the last canvas pass found on screen, and the number of that pass.
  std::vector<Ref<Graphic>> shown;
  uint64_t pass = 0;
};

// Built on first use, so code running during static initialisation can call in as well.
State& S() {
  static State s;
  return s;
}

// What the tree walk carries from a parent to its children.
struct WalkState {
  UINode node;
  float alpha = 1;
  bool blocksRaycasts = true;
  bool passThrough = false;  // under a non-interactable Selectable
  std::optional<Rect> clip;
};

// Calls f(T&) for each enabled component of `o` whose class derives from T, where `role` is T's bit.
template <class T, class F>
void ForEachEnabled(const GameObject& o, uint32_t role, F&& f) {
  o.ForEachWithRoles<T>(role, [&](T& c) {
    if (c.Enabled()) f(c);
  });
}

bool ClipsChildren(const GameObject& o) {
  bool clips = false;
  ForEachEnabled<const Mask>(o, uirole::MASK, [&](const Mask&) { clips = true; });
  if (clips) return true;
  // A scroll view clips to itself unless given another viewport (which then carries a Mask), even while its
  // scrolling is switched off.
  o.ForEachWithRoles<const ScrollRect>(uirole::SCROLL_RECT, [&](const ScrollRect& s) {
    clips = clips || s.Viewport() == o.FirstWithRoles<RectTransform>(uirole::RECT_TRANSFORM);
  });
  return clips;
}

// Whether the walk of an enclosing canvas stops at `o` (a nested canvas is drawn as a root of its own), or
// skips it as inactive.
bool OutsideWalk(const GameObject& o, bool isRoot) {
  return !o.ActiveInHierarchy() || (!isRoot && o.HasRoles(uirole::CANVAS));
}

template <class F>
void WalkObject(GameObject& o, const WalkState& parent, bool isRoot, F& visit) {
  if (OutsideWalk(o, isRoot)) return;
  // A copy for each object, so what a group or mask changes here reaches its descendants but not
  // its siblings.
  WalkState s = parent;
  if (!isRoot) s.node = uigeom::ChildNode(parent.node, o);
  ForEachEnabled<const CanvasGroup>(o, uirole::CANVAS_GROUP, [&](const CanvasGroup& g) {
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
    s.alpha *= g.alpha;
    s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts;
  });
  ForEachEnabled<const Selectable>(o, uirole::SELECTABLE, [&](const Selectable& sel) {
    // Tests the control's own flag rather than IsInteractable(), because a control switched off by
    // a CanvasGroup must still stop the press.
    if (!sel.interactable) s.passThrough = true;
  });
  // Visited before the clip is narrowed, so a mask's own graphic is bound by the masks above it
  // but not by itself.
  visit(o, s);
  if (o.Roles() & (uirole::MASK | uirole::SCROLL_RECT) && ClipsChildren(o)) {
    // The clip is an upright rectangle, so a turned mask clips to its bounding box. Nested masks
    // keep the area they share.
    Rect bounds = uigeom::ScreenBounds(s.node, s.node.rect);
    s.clip = s.clip ? Rect::Intersect(*s.clip, bounds) : bounds;
  }
  const auto& children = o.transform().Children();
  // Indexing and reading the size each time tolerates a visit that adds children, which could
  // invalidate an iterator.
  for (size_t i = 0; i < children.size(); ++i) WalkObject(*children[i], s, false, visit);
}

template <class F>
void Walk(Canvas& canvas, F&& visit) {
  WalkState root;
  root.node = uigeom::CanvasNode(canvas);
  WalkObject(canvas.gameObject(), root, true, visit);
}

// The objects a canvas's walk reaches, parents first, without the placement and group state the drawing and
// hit-testing walks carry: layout needs none of it.
template <class F>
void VisitTree(GameObject& o, bool isRoot, F& visit) {
  if (OutsideWalk(o, isRoot)) return;
  visit(o);
  const auto& children = o.transform().Children();
  for (size_t i = 0; i < children.size(); ++i) VisitTree(*children[i], false, visit);
}

// A scratch vector lent out for one pass and given back with its capacity, so a pass run every frame does not
// allocate; a nested pass (none is expected) simply gets a fresh one.
template <class T>
class Scratch {
 public:
  // Moving the storage out leaves the home vector without it, which is why a nested pass starts
  // with its own. Clearing keeps the capacity. The home vector must outlive this object.
  explicit Scratch(std::vector<T>& home) : home_(home), items_(std::move(home)) { items_.clear(); }
  ~Scratch() {
    items_.clear();
    home_ = std::move(items_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<T>& operator*() { return items_; }
  std::vector<T>* operator->() { return &items_; }

 private:
  std::vector<T>& home_;
  std::vector<T> items_;
};

}  // namespace

// Follows one press through its life: Begin, any number of Move calls, then End. It is nested in
// UISystem because UIBehaviour's callbacks are protected and open to that class as a friend.
struct UISystem::Dispatch {
  static bool AcceptsPress(const UIBehaviour& b) { return b.IsActiveAndEnabled() && b.AcceptsPress(); }
  static bool AcceptsDrag(const UIBehaviour& b) { return b.IsActiveAndEnabled() && b.AcceptsDrag(); }

  // The nearest object at or above `hit` with a behaviour that takes presses, stopping at the canvas.
  static GameObject* PressHandlerFrom(GameObject* hit) {
    for (GameObject* o = hit; o != nullptr; o = o->transform().Parent()) {
      for (const UIBehaviour* b : o->GetComponents<UIBehaviour>())
        if (AcceptsPress(*b)) return o;
      // Tested after the behaviours, so one on the canvas object itself can still take the press.
      if (o->GetComponent<Canvas>() != nullptr) break;
    }
    return nullptr;
  }

  // Searched separately from the press handler. A press on a button inside a scroll view therefore
  // goes to the button, while the scroll view stands ready to take over if the pointer moves. The
  // first accepting behaviour on an object wins.
  static UIBehaviour* DragHandlerFrom(GameObject* hit) {
    for (GameObject* o = hit; o != nullptr; o = o->transform().Parent()) {
      for (UIBehaviour* b : o->GetComponents<UIBehaviour>())
        if (AcceptsDrag(*b)) return b;
      if (o->GetComponent<Canvas>() != nullptr) break;
    }
    return nullptr;
  }

  static GameObject* HitAt(Vec2 p) {
    const auto canvases = SortedCanvases();
    Scratch<RaycastTarget> targets(S().targetScratch);
    // From the canvas drawn last to the one drawn first. Within a canvas the targets are gathered
    // in drawing order and also tested backwards, so children come before their parents.
    for (auto it = canvases->rbegin(); it != canvases->rend(); ++it) {
      targets->clear();
      Walk(**it, [&](GameObject& o, const WalkState& s) {
        // Alpha is not tested, so a fully transparent graphic still catches presses.
        if (!s.blocksRaycasts || s.passThrough) return;
        ForEachEnabled<Graphic>(o, uirole::GRAPHIC, [&](Graphic& g) {
          if (g.raycastTarget) targets->push_back({&g, s.node, s.clip});
        });
      });
      for (auto t = targets->rbegin(); t != targets->rend(); ++t) {
        // The part of an element hidden by a mask cannot be hit.
        if (t->clip && !t->clip->Contains(p)) continue;
        if (t->graphic->HitTest(t->node, uigeom::ScreenToLocal(t->node, p))) return &t->graphic->gameObject();
      }
      // Nothing on this canvas was hit, yet its own object is returned, so the search never
      // reaches the canvases below.
      if ((*it)->blocksAllInput) return &(*it)->gameObject();
    }
    return nullptr;
  }

  static PointerData Data(Vec2 position) {
    const Press& p = S().press;
    // The delta is taken from p.last, so this must be called before p.last moves on.
    return {position, p.start, position - p.last};
  }

  static void Exit(const PointerData& data) {
    Press& p = S().press;
    // Reported at most once per press, whether the pointer left the element or a drag took over.
    if (p.left) return;
    p.left = true;
    for (const Ref<UIBehaviour>& r : p.receivers)
      if (UIBehaviour* b = r.Get()) b->OnPointerExit(data);
  }

  static void Begin(Vec2 position) {
    Press& p = S().press;
    p = Press{};
    p.active = true;
    p.start = p.last = position;
    GameObject* hit = HitAt(position);
    if (hit == nullptr) return;
    // Claimed for a hit on any graphic, even one without a handler, such as a plain background
    // panel.
    Input::ClaimPressForUI();
    PointerData data = Data(position);
    if (GameObject* target = PressHandlerFrom(hit)) {
      p.object = target;
      for (UIBehaviour* b : target->GetComponents<UIBehaviour>())
        if (AcceptsPress(*b)) p.receivers.emplace_back(b);
      // Goes through a copy, since a callback could replace the press state and its receiver list.
      for (const Ref<UIBehaviour>& r : std::vector<Ref<UIBehaviour>>(p.receivers))
        if (UIBehaviour* b = r.Get()) b->OnPointerDown(data);
    }
    if (UIBehaviour* drag = DragHandlerFrom(hit)) {
      p.drag = drag;
      drag->OnInitializePotentialDrag(data);
    }
  }

  static void Move(Vec2 position) {
    Press& p = S().press;
    if (position == p.last) return;
    PointerData data = Data(position);
    UIBehaviour* drag = p.drag.Get();
    // Measured from where the press began, so many small steps add up to a drag. On the crossing
    // event the handler gets OnBeginDrag, the pressed control gets its exit, and OnDrag follows
    // with the same data.
    if (drag != nullptr && !p.dragging && Vec2::Distance(position, p.start) >= DRAG_THRESHOLD) {
      p.dragging = true;
      drag->OnBeginDrag(data);
      Exit(data);  // a drag takes the press over: no click
    }
    if (p.dragging) {
      if (drag != nullptr) drag->OnDrag(data);
    } else if (!p.left && p.object) {
      GameObject* hit = HitAt(position);
      // Compares handlers, not graphics: moving from a button's background to its label stays on
      // the button. Coming back after an exit does not revive the press.
      if ((hit != nullptr ? PressHandlerFrom(hit) : nullptr) != p.object.Get()) Exit(data);
    }
    p.last = position;
  }

  // `released` is false when the press is cut short; the receivers then get their up but no click.
  static void End(Vec2 position, bool released) {
    Press& p = S().press;
    PointerData data = Data(position);
    bool click = released && !p.left && !p.dragging && p.object;
    std::vector<Ref<UIBehaviour>> receivers = p.receivers;
    Ref<UIBehaviour> drag = p.drag;
    bool dragging = p.dragging;
    // Cleared before any callback runs, so PressedObject() already returns null inside them. The
    // copies above carry what is still needed.
    p = Press{};
    for (const Ref<UIBehaviour>& r : receivers)
      if (UIBehaviour* b = r.Get()) b->OnPointerUp(data);
    if (click)
      for (const Ref<UIBehaviour>& r : receivers)
        if (UIBehaviour* b = r.Get(); b != nullptr && AcceptsPress(*b)) b->OnPointerClick(data);
    if (dragging)
      if (UIBehaviour* d = drag.Get()) d->OnEndDrag(data);
  }

  static void Paint(Graphic& g, const UIPaint& paint) { g.Paint(paint); }

  // Reports the graphics that came on screen or left it since the last pass; `seen` were found this pass, and
  // come back holding the previous pass's list.
  static void UpdateVisibility(std::vector<Ref<Graphic>>& seen) {
    State& st = S();
    // Stamping each graphic with the pass number shows whether it was found without searching the
    // lists. Those shown before but lacking the stamp have left; those found but not yet marked
    // visible have arrived.
    const uint64_t pass = ++st.pass;
    for (Ref<Graphic>& ref : seen)
      if (Graphic* g = ref.Get()) g->seenPass_ = pass;
    std::vector<Ref<Graphic>> changed;
    for (Ref<Graphic>& ref : st.shown)
      if (Graphic* g = ref.Get(); g && g->visible_ && g->seenPass_ != pass) changed.push_back(ref);
    for (Ref<Graphic>& ref : seen)
      if (Graphic* g = ref.Get(); g && !g->visible_) changed.push_back(ref);
    // Must come after both scans, which need the old list. It also hands the old storage back to
    // the caller for reuse.
    std::swap(st.shown, seen);
    // Callbacks may change the tree, so they run after the walk, each through a handle.
    for (Ref<Graphic>& ref : changed) {
      // An earlier callback in this loop may have destroyed the graphic.
      Graphic* g = ref.Get();
      if (!g) continue;
      g->visible_ = g->seenPass_ == pass;
      g->gameObject().SendVisibility(g->visible_);
    }
  }
};

void UISystem::Install() {
  // Removes hooks from an earlier call, so installing twice does not process input or draw twice.
  Uninstall();
  S().press = Press{};
  S().inputHook = World::AddHook(FramePhase::PreUpdate, INPUT_ORDER, [] { ProcessInput(); });
  S().renderHook = World::AddHook(FramePhase::Render, RENDER_ORDER, [] {
    if (S().list != nullptr) Submit(*S().list);
  });
}

void UISystem::Uninstall() {
  if (S().inputHook) World::RemoveHook(S().inputHook);
  if (S().renderHook) World::RemoveHook(S().renderHook);
  S().inputHook = S().renderHook = HookId{};
}

void UISystem::SetScreen(Vec2 size, Rect safeArea) {
  // A bad size rejects the safe area along with it, so the two stay a matching pair.
  if (size.x <= 0 || size.y <= 0) {
    Log::Warning("ui", "screen size must be positive; keeping the previous one");
    return;
  }
  S().screen = size;
  S().safeArea = safeArea;
}

Vec2 UISystem::ScreenSize() { return S().screen; }
Rect UISystem::SafeArea() { return S().safeArea; }

void UISystem::SetDevice(RenderDevice* device) {
  State& s = S();
  // Dropped first because its texture was made with the previous device. Without a ready device
  // there is no sprite and HoleSprite() returns null; a later call with a ready device builds it.
  s.holeSprite.reset();
  s.device = device;
  if (device == nullptr || !device->IsReady()) return;
  // White everywhere, transparent inside the inscribed disc, with a soft rim.
  std::vector<uint8_t> px(static_cast<size_t>(HOLE_TEXTURE_SIZE) * HOLE_TEXTURE_SIZE * 4, 255);
  float half = HOLE_TEXTURE_SIZE * 0.5f;
  for (int y = 0; y < HOLE_TEXTURE_SIZE; ++y)
    for (int x = 0; x < HOLE_TEXTURE_SIZE; ++x) {
      float d = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
      // Distances run from the centre of the texture to the centre of each pixel. With half at 64
      // and an edge of 3, alpha is 0 up to 61, about half at 62.5 and full from 64 outwards.
      float a = std::clamp((d - (half - HOLE_EDGE)) / HOLE_EDGE, 0.f, 1.f);
      px[(static_cast<size_t>(y) * HOLE_TEXTURE_SIZE + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<uint8_t>(a * 255.f + 0.5f);
    }
  if (auto texture = Texture::FromPixels(*device, HOLE_TEXTURE_SIZE, HOLE_TEXTURE_SIZE, px))
    s.holeSprite = Sprite::FromTexture(std::move(texture));
}

void UISystem::SetDrawList(DrawList* list) { S().list = list; }
void UISystem::SetCamera(const Camera* camera) { S().camera = camera; }
const Camera* UISystem::MainCamera() { return S().camera; }
void UISystem::SetDefaultFont(std::shared_ptr<Font> font) { S().font = std::move(font); }
Font* UISystem::DefaultFont() { return S().font.get(); }
const Sprite* UISystem::HoleSprite() { return S().holeSprite ? &*S().holeSprite : nullptr; }

void UISystem::Register(Canvas* canvas) {
  // Registering again replaces the entry and gives it a new sequence number, which moves the
  // canvas above others of equal layer and order.
  Unregister(canvas);
  S().canvases.push_back({Ref<Canvas>(canvas), S().nextSequence++});
  S().registryChanged = true;
}

void UISystem::Unregister(Canvas* canvas) {
  if (std::erase_if(S().canvases, [&](const CanvasEntry& e) { return e.canvas.Id() == canvas->Id(); }) > 0)
    S().registryChanged = true;
}

namespace {

CanvasSortKey SortKeyOf(const CanvasEntry& e) {
  const Canvas* c = e.canvas.Get();
  // A destroyed canvas and a disabled one give the same empty key, so either event changes the key
  // of a canvas that was being drawn.
  if (c == nullptr || !c->IsActiveAndEnabled()) return {};
  return {true, c->sortingLayer, c->sortingOrder};
}

// The sorting fields are public and change without notice, so the keys are compared on every
// request. This also protects the plain pointers in the cached list: once a canvas is gone its key
// no longer matches, and the list is rebuilt before being handed out.
bool SortStillHolds(const State& st) {
  if (st.registryChanged || !st.sorted || st.sortKeys.size() != st.canvases.size()) return false;
  for (size_t i = 0; i < st.canvases.size(); ++i) {
    CanvasSortKey now = SortKeyOf(st.canvases[i]);
    const CanvasSortKey& then = st.sortKeys[i];
    if (now.drawn != then.drawn || (now.drawn && (now.layer != then.layer || now.order != then.order))) return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<const std::vector<Canvas*>> UISystem::SortedCanvases() {
  State& st = S();
  if (SortStillHolds(st)) return st.sorted;
  st.sortKeys.clear();
  std::vector<size_t> live;
  for (size_t i = 0; i < st.canvases.size(); ++i) {
    // One key for every entry, drawn or not, because SortStillHolds pairs the two vectors by
    // index.
    st.sortKeys.push_back(SortKeyOf(st.canvases[i]));
    if (st.sortKeys.back().drawn) live.push_back(i);
  }
  // Layer decides before order: layer 0 with order 5 is drawn before layer 1 with order 0.
  std::stable_sort(live.begin(), live.end(), [&](size_t a, size_t b) {
    const CanvasSortKey &ka = st.sortKeys[a], &kb = st.sortKeys[b];
    if (ka.layer != kb.layer) return ka.layer < kb.layer;
    if (ka.order != kb.order) return ka.order < kb.order;
    return st.canvases[a].sequence < st.canvases[b].sequence;
  });
  // A new vector instead of an edit in place, since a caller may still be going through the old
  // one.
  auto out = std::make_shared<std::vector<Canvas*>>();
  out->reserve(live.size());
  for (size_t i : live) out->push_back(st.canvases[i].canvas.Get());
  st.sorted = std::move(out);
  st.registryChanged = false;
  return st.sorted;
}

std::vector<Canvas*> UISystem::Canvases() { return *SortedCanvases(); }

void UISystem::UpdateLayout() {
  const auto canvases = SortedCanvases();
  Scratch<Ref<LayoutGroup>> layouts(S().layoutScratch);
  for (Canvas* canvas : *canvases) {
    layouts->clear();
    auto visit = [&](GameObject& o) {
      // Panels are fitted on the way down, while layout groups wait until the canvas has been
      // walked. Groups therefore run with the safe area already set.
      ForEachEnabled<SafeAreaPanel>(o, uirole::SAFE_AREA_PANEL, [](SafeAreaPanel& panel) { panel.Apply(); });
      ForEachEnabled<LayoutGroup>(o, uirole::LAYOUT_GROUP, [&](LayoutGroup& layout) { layouts->emplace_back(&layout); });
    };
    VisitTree(canvas->gameObject(), true, visit);
    // Later in the walk means deeper or after: children are placed (and fitted) before their parents.
    for (auto it = layouts->rbegin(); it != layouts->rend(); ++it)
      if (LayoutGroup* layout = it->Get()) layout->Apply();
  }
}

void UISystem::ProcessInput() {
  // Hit tests need current rects, so layout runs before the pointer is looked at.
  UpdateLayout();
  Vec2 position = Input::RawPosition();
  Press& p = S().press;
  if (Input::RawDown()) {
    // A new press while one is open means its release was not seen. The old one ends at its last
    // known position, without a click.
    if (p.active) Dispatch::End(p.last, false);
    Dispatch::Begin(position);
  }
  if (!p.active) return;
  // The release frame also gets a Move, so a pointer that slid off the control in that frame exits
  // before End decides about the click. Down and up within one frame pass through Begin and End
  // together.
  if (Input::RawHeld() || Input::RawUp()) Dispatch::Move(position);
  if (Input::RawUp()) Dispatch::End(position, true);
  else if (!Input::RawHeld()) Dispatch::End(position, false);  // input was reset under a press
}

void UISystem::Submit(DrawList& list) {
  // Runs again because game code may have changed the tree since input was processed.
  UpdateLayout();
  const Rect screen{0, 0, S().screen.x, S().screen.y};
  // Moved out by hand instead of through Scratch, because UpdateVisibility swaps this vector with
  // the list of shown graphics. The two buffers change places on each pass.
  std::vector<Ref<Graphic>> seen = std::move(S().seenScratch);
  seen.clear();
  const auto canvases = SortedCanvases();
  for (Canvas* canvas : *canvases) {
    int layer = canvas->sortingLayer, order = canvas->sortingOrder;
    Walk(*canvas, [&](GameObject& o, const WalkState& s) {
      if (s.alpha <= 0) return;
      ForEachEnabled<Graphic>(o, uirole::GRAPHIC, [&](Graphic& g) {
        const Rect view = s.clip ? Rect::Intersect(screen, *s.clip) : screen;
        // Decides only whether the graphic counts as visible. Paint is called either way, even for
        // one wholly outside the screen or its mask.
        if (view.Overlaps(uigeom::ScreenBounds(s.node, s.node.rect))) seen.emplace_back(&g);
        UIPaint paint{&list, s.node, s.alpha, s.clip, layer, order};
        Dispatch::Paint(g, paint);
      });
    });
  }
  Dispatch::UpdateVisibility(seen);
  seen.clear();
  S().seenScratch = std::move(seen);
}

// Takes the same walk as Submit, with the same alpha test, but neither paints nor reports
// visibility. Graphics outside the screen are listed too. The pointers are plain, so use the
// result before the tree changes.
std::vector<UISystem::DrawnGraphic> UISystem::DrawnGraphics() {
  UpdateLayout();
  std::vector<DrawnGraphic> drawn;
  const auto canvases = SortedCanvases();
  for (Canvas* canvas : *canvases) {
    Walk(*canvas, [&](GameObject& o, const WalkState& s) {
      if (s.alpha <= 0) return;
      ForEachEnabled<Graphic>(o, uirole::GRAPHIC, [&](Graphic& g) {
        drawn.push_back({&g, canvas, uigeom::ScreenBounds(s.node, s.node.rect), s.alpha, s.clip});
      });
    });
  }
  return drawn;
}

GameObject* UISystem::Raycast(Vec2 screen) { return Dispatch::HitAt(screen); }

// Also null when the press hit no handler or its object has since been destroyed.
GameObject* UISystem::PressedObject() { return S().press.active ? S().press.object.Get() : nullptr; }

}  // namespace eng
