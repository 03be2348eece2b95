/*
 * Runs the frame loop and owns the scene objects, taking components from Awake through Start and
 * the updates to OnDestroy. The shared state is one WorldState reached through W(). Activating a
 * component puts it into pendingUpdates and, until it has started, into startQueue; World::Frame
 * drains both, starts before updates. Destroy requests only mark and queue, and FlushDestroys
 * carries them out late in the frame. Callbacks may create, disable or destroy things while a loop
 * runs, so the loops work on copied lists of Ref handles and look a handle up again before using
 * it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// One place in the update order, holding copies of the sort keys so that sorting need not touch
// the component. The token tells a stale entry from a current one. If a component with token 1 is
// disabled and enabled again, its new entry carries token 2 and the old one fails EntryValid;
// otherwise Update would run twice a frame.
struct UpdateEntry {
  int order;
  uint64_t seq;
  Ref<Component> component;
  uint32_t token;
  bool operator<(const UpdateEntry& o) const { return order != o.order ? order < o.order : seq < o.seq; }
};

struct Hook {
  uint64_t id;
  FramePhase phase;
  int order;
  std::function<void()> fn;
};

struct WorldState {
  std::vector<std::unique_ptr<GameObject>> objects;  // null where destroyed; compacted between frames
  // Number of non-null slots in objects, kept in step by Adopt and DestroyNow.
  size_t liveObjects = 0;
  std::vector<UpdateEntry> updates;                  // sorted
  // New entries wait here so that a running pass never sees updates grow or change order.
  std::vector<UpdateEntry> pendingUpdates;
  std::vector<Ref<Component>> startQueue;
  std::vector<Ref<GameObject>> destroyObjects;
  std::vector<Ref<Component>> destroyComponents;
  std::vector<Hook> hooks;
  uint64_t nextHook = 1;
  uint64_t nextSequence = 1;
};

WorldState& W() {
  static WorldState w;
  return w;
}

}  // namespace

// Helpers with access to the life-cycle state of components and objects.
struct WorldInternals {
// Hooks of user code never take the frame loop down with them.
template <class F>
  static void Guard(const char* what, Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("world", std::string(what) + " of a component on '" + (c ? c->gameObject().Name() : "?") +
                            "' threw: " + e.what());
  } catch (...) {
    Log::Error("world", std::string(what) + " threw an unknown exception");
  }
}

// A hook removed by an earlier hook of the same phase is skipped, and one added during the phase
// first runs the next time that phase comes round.
static void RunHooks(FramePhase phase) {
  // Copy: hooks may add or remove hooks.
  std::vector<Hook> hooks;
  for (const Hook& h : W().hooks)
    if (h.phase == phase) hooks.push_back(h);
  for (Hook& h : hooks) {
    bool stillThere = std::any_of(W().hooks.begin(), W().hooks.end(), [&](const Hook& x) { return x.id == h.id; });
    if (stillThere && h.fn) h.fn();
  }
}

static bool EntryValid(const UpdateEntry& e) {
  Component* c = e.component.Get();
  return c && c->inUpdateList_ && c->updateToken_ == e.token && !c->destroying_;
}

static void MergePendingUpdates() {
  WorldState& w = W();
  if (w.pendingUpdates.empty()) return;
  // Only the new entries are sorted, then merged into the sorted list, which avoids sorting the
  // whole list again whenever something is enabled.
  std::stable_sort(w.pendingUpdates.begin(), w.pendingUpdates.end());
  size_t mid = w.updates.size();
  w.updates.insert(w.updates.end(), w.pendingUpdates.begin(), w.pendingUpdates.end());
  w.pendingUpdates.clear();
  std::inplace_merge(w.updates.begin(), w.updates.begin() + static_cast<std::ptrdiff_t>(mid), w.updates.end());
}

static void CompactUpdates() {
  auto& u = W().updates;
  // Components with neither callback of their own leave the list for good (until enabled again).
  u.erase(std::remove_if(u.begin(), u.end(),
                         [](const UpdateEntry& e) {
                           if (!EntryValid(e)) return true;
                           const Component* c = e.component.Get();
                           return c->noUpdate_ && c->noLateUpdate_;
                         }),
          u.end());
}

// Starts one batch at a time, in execution order and then by sequence, until no Start has queued
// anything more. The raw pointers serve only for sorting; handles are taken again because a Start
// may destroy a component later in the batch.
static void RunStarts() {
  WorldState& w = W();
  // Components enabled by a Start run in the same pass, after the current batch.
  while (!w.startQueue.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(w.startQueue);
    std::vector<Component*> live;
    for (auto& r : batch)
      if (Component* c = r.Get()) live.push_back(c);
    std::stable_sort(live.begin(), live.end(), [](Component* a, Component* b) {
      int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
      return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    });
    std::vector<Ref<Component>> refs(live.begin(), live.end());
    for (auto& r : refs) {
      Component* c = r.Get();
      if (!c) continue;
      // Cleared before the checks below, so a component that is inactive now can be queued again
      // when it is next activated.
      c->startQueued_ = false;
      if (c->started_ || c->destroying_ || !c->IsActiveAndEnabled()) continue;
      // Set before the call, so Start runs once even if it throws or toggles its own component.
      c->started_ = true;
      Guard("Start", c, [&] { c->Start(); });
    }
  }
}

template <class F>
  static void RunUpdateList(bool late, F&& call) {
  MergePendingUpdates();
  CompactUpdates();
  // Entries added during the pass wait in pendingUpdates for the next pass.
  size_t n = W().updates.size();
  for (size_t i = 0; i < n; ++i) {
    UpdateEntry e = W().updates[i];
    if (!EntryValid(e)) continue;
    Component* c = e.component.Get();
    // A component enabled during Update is merged in time for the LateUpdate pass but has not
    // started yet, so it is passed over until RunStarts has reached it in the next frame.
    if (!c->started_ || (late ? c->noLateUpdate_ : c->noUpdate_)) continue;
    call(c);
  }
}

// Runs OnDisable, stops the routines, runs OnDestroy, then frees the component. OnDestroy is
// skipped for a component that never had its Awake.
static void DestroyComponentNow(Component* c) {
  GameObject& o = c->gameObject();
  if (c->enabledCalled_) World::ComponentDeactivated(c);
  Routines::StopAllOfHost(c);
  if (c->awoken_) Guard("OnDestroy", c, [&] { c->OnDestroy(); });
  auto& comps = const_cast<std::vector<std::unique_ptr<Component>>&>(o.Components());
  auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == c; });
  if (it != comps.end()) {
    // Holds the component until the vector has been shortened, so its destructor does not run in
    // the middle of the erase.
    std::unique_ptr<Component> keep = std::move(*it);
    comps.erase(it);
  }
}

// Lists a parent before its children. DestroyNow relies on this: it walks forward for the
// callbacks and backward to free the objects.
static void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (GameObject* child : o->transform().Children()) CollectSubtree(child, out);
}

};

using WI = WorldInternals;

// Takes ownership of the pointer. The stored slot index lets DestroyNow find the object without a
// search.
void World::Adopt(GameObject* object) {
  WorldState& w = W();
  object->worldIndex_ = w.objects.size();
  w.objects.emplace_back(object);
  ++w.liveObjects;
}

// Awake runs at most once, on the first activation, and its flag is set first so that a nested
// activation does not repeat it. OnEnable comes last, when the bookkeeping is complete, so a
// component that disables itself there goes through ComponentDeactivated correctly.
void World::ComponentActivated(Component* c) {
  if (c->destroying_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    WI::Guard("Awake", c, [&] { c->Awake(); });
  }
  // Awake may have deactivated or disabled it.
  if (!c->enabled_ || !c->gameObject().ActiveInHierarchy() || c->enabledCalled_ || c->destroying_) return;
  c->enabledCalled_ = true;
  c->inUpdateList_ = true;
  ++c->updateToken_;
  W().pendingUpdates.push_back({c->ExecutionOrder(), c->sequence_, Ref<Component>(c), c->updateToken_});
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    W().startQueue.emplace_back(c);
  }
  WI::Guard("OnEnable", c, [&] { c->OnEnable(); });
}

// Leaves the entry in the update list, where it is no longer valid and CompactUpdates drops it.
// The flags change before OnDisable, so a nested call returns at once.
void World::ComponentDeactivated(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->inUpdateList_ = false;
  WI::Guard("OnDisable", c, [&] { c->OnDisable(); });
}

// Marks the whole subtree immediately but queues just its root, since DestroyNow collects the
// children again.
void World::QueueDestroy(GameObject* object) {
  std::vector<GameObject*> all;
  WI::CollectSubtree(object, all);
  for (GameObject* o : all) o->destroying_ = true;
  W().destroyObjects.emplace_back(object);
}

void World::QueueDestroy(Component* component) {
  if (component->destroying_) return;
  component->destroying_ = true;
  component->owner_->RefreshRoles();
  W().destroyComponents.emplace_back(component);
}

void World::DestroyNow(GameObject* object) {
  std::vector<GameObject*> all;
  WI::CollectSubtree(object, all);
  for (GameObject* o : all) o->destroying_ = true;
  // Parent first: OnDisable of the whole subtree, then OnDestroy, then the objects go.
  std::vector<Ref<GameObject>> refs(all.begin(), all.end());
  for (auto& r : refs) {
    GameObject* o = r.Get();
    if (!o) continue;
    std::vector<Component*> comps;
    // The component list is copied because a callback may add to the object's own list.
    for (auto& c : o->Components()) comps.push_back(c.get());
    for (Component* c : comps) ComponentDeactivated(c);
    Routines::StopAllOnObject(o);
    o->activeInHierarchy_ = false;
  }
  for (auto& r : refs) {
    GameObject* o = r.Get();
    if (!o) continue;
    std::vector<Component*> comps;
    for (auto& c : o->Components()) comps.push_back(c.get());
    for (Component* c : comps)
      if (c->awoken_) {
        // Cleared first, so a nested destroy from inside OnDestroy does not call it a second time.
        c->awoken_ = false;
        WI::Guard("OnDestroy", c, [&] { c->OnDestroy(); });
      }
  }
  GameObject* live = refs.front().Get();
  if (!live) return;
  if (GameObject* parent = live->transform().Parent()) {
    auto& siblings = parent->transform_.children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), live), siblings.end());
    if (live->transform_.parkedBelow_ != 0) live->transform_.ReleaseParked();
    live->transform_.parent_ = nullptr;
    live->transform_.Touch();
  }
  // Children first, so no object outlives its parent pointer.
  WorldState& w = W();
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    GameObject* o = it->Get();
    if (!o) continue;
    o->transform_.children_.clear();
    size_t index = o->worldIndex_;
    if (index < w.objects.size() && w.objects[index].get() == o) {
      // The slot is emptied rather than erased, which keeps the worldIndex_ of the other objects
      // valid.
      w.objects[index].reset();
      --w.liveObjects;
    }
  }
}

// Loops because OnDisable and OnDestroy may queue further destroys. Swapping a queue out first
// lets those requests collect in the empty one.
void World::FlushDestroys() {
  WorldState& w = W();
  while (!w.destroyObjects.empty() || !w.destroyComponents.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(w.destroyComponents);
    for (auto& r : comps)
      if (Component* c = r.Get()) WI::DestroyComponentNow(c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(w.destroyObjects);
    for (auto& r : objs)
      if (GameObject* o = r.Get()) DestroyNow(o);
  }
  // Compact the owner list when it is mostly holes.
  if (w.objects.size() > 64 && w.liveObjects * 2 < w.objects.size()) {
    std::vector<std::unique_ptr<GameObject>> kept;
    kept.reserve(w.liveObjects);
    for (auto& o : w.objects)
      if (o) {
        o->worldIndex_ = kept.size();
        kept.push_back(std::move(o));
      }
    w.objects.swap(kept);
  }
}

void World::Frame(double seconds) {
  Time::Advance(seconds);
  MainThreadQueue::Drain();
  SceneManager::ProcessLoads();
  WI::RunHooks(FramePhase::PreUpdate);
  WI::RunStarts();
  WI::RunUpdateList(false, [](Component* c) { WI::Guard("Update", c, [&] { c->Update(); }); });
  Routines::ResumeFramePass();
  DelayedCalls::FirePass();
  WI::RunHooks(FramePhase::PostUpdate);
  WI::RunUpdateList(true, [](Component* c) { WI::Guard("LateUpdate", c, [&] { c->LateUpdate(); }); });
  WI::RunHooks(FramePhase::Render);
  Routines::ResumeEndOfFramePass();
  WI::RunHooks(FramePhase::EndOfFrame);
  // Destroys wait until here, so an object queued during Update still exists for the render hooks
  // unless something flushes sooner.
  FlushDestroys();
  SceneManager::ProcessEndOfFrameLoads();
}

HookId World::AddHook(FramePhase phase, int order, std::function<void()> hook) {
  WorldState& w = W();
  Hook h{w.nextHook++, phase, order, std::move(hook)};
  // upper_bound places a hook after those of equal order, so ties run in the order they were
  // added.
  auto it = std::upper_bound(w.hooks.begin(), w.hooks.end(), h,
                             [](const Hook& a, const Hook& b) { return a.order < b.order; });
  w.hooks.insert(it, std::move(h));
  return {w.nextHook - 1};
}

void World::RemoveHook(HookId id) {
  auto& hooks = W().hooks;
  hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.id == id.id; }), hooks.end());
}

namespace {
// Targets are chosen before the first call: a component disabled by an earlier callback still gets
// the message, a destroyed one does not.
template <class F>
void ForEachActiveEnabled(F&& f) {
  std::vector<Ref<Component>> targets;
  for (auto& o : W().objects)
    if (o && o->ActiveInHierarchy() && !o->IsDestroying())
      for (auto& c : o->Components())
        if (c->Enabled()) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.Get()) f(c);
}
}  // namespace

void World::SendFocus(bool hasFocus) {
  ForEachActiveEnabled([&](Component* c) { WI::Guard("OnApplicationFocus", c, [&] { c->OnApplicationFocus(hasFocus); }); });
}
void World::SendPause(bool paused) {
  ForEachActiveEnabled([&](Component* c) { WI::Guard("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); }); });
}
void World::SendQuit() {
  ForEachActiveEnabled([&](Component* c) { WI::Guard("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); }); });
}
namespace {
bool g_inBackground = false;
}
void World::EnterBackground() {
  // Set before the messages go out, so InBackground() is already true inside the callbacks.
  g_inBackground = true;
  SendFocus(false);
  SendPause(true);
}
void World::EnterForeground() {
  g_inBackground = false;
  SendPause(false);
  SendFocus(true);
}
bool World::InBackground() { return g_inBackground; }

// Destroys from the roots, since DestroyNow takes the children along, then flushes what the
// callbacks queued. nextHook keeps counting, so a HookId from before the reset cannot remove a
// later hook.
void World::Reset() {
  g_inBackground = false;
  WorldState& w = W();
  std::vector<Ref<GameObject>> roots;
  for (auto& o : w.objects)
    if (o && !o->transform().Parent()) roots.emplace_back(o.get());
  for (auto& r : roots)
    if (GameObject* o = r.Get()) DestroyNow(o);
  FlushDestroys();
  w.objects.clear();
  w.liveObjects = 0;
  w.updates.clear();
  w.pendingUpdates.clear();
  w.startQueue.clear();
  w.hooks.clear();
  Routines::Reset();
  DelayedCalls::Reset();
  MainThreadQueue::Reset();
  SceneManager::Reset();
  Time::Reset();
}

int World::ObjectCount() { return static_cast<int>(W().liveObjects); }

// Works from a list of handles, so visit may create or destroy objects; those created meanwhile
// are not visited.
void World::ForEachObject(const std::function<void(GameObject&)>& visit) {
  std::vector<Ref<GameObject>> refs;
  for (auto& o : W().objects)
    if (o) refs.emplace_back(o.get());
  for (auto& r : refs)
    if (GameObject* o = r.Get()) visit(*o);
}

}  // namespace eng
