/*
 * Builds the object tree, keeps each object's effective active state and role bits current, and
 * hands out object layers. Create and SetActive both end in RefreshActiveInHierarchy, which works
 * out the state from the object's own flag and its parent's, tells the components, then goes down
 * to the children. Component hooks run in the middle of this and may change the tree, so loops
 * that call them go over handles and check each one again. Destroy only queues its target with the
 * World.
 */
#include "engine/core/GameObject.h"

#include <array>
#include <string>

#include "engine/core/DelayedCall.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace eng {
namespace {
// Attach numbers components from this counter, so one attached later has the higher number.
uint64_t g_nextComponentSequence = 1;

// Handles to a list taken before hooks run, which may change it. Most objects have a few components and
// children: those fit inline, so taking the snapshot allocates nothing.
template <class T>
class Snapshot {
 public:
  // &*item gives a plain pointer from both a unique_ptr and a raw pointer, so one constructor
  // serves components and children.
  template <class Range>
  explicit Snapshot(const Range& items) {
    if (items.size() > INLINE) spill_.reserve(items.size() - INLINE);
    for (const auto& item : items) {
      T* raw = &*item;
      if (size_ < INLINE) {
        inline_[size_] = Ref<T>(raw);
      } else {
        spill_.emplace_back(raw);
      }
      ++size_;
    }
  }
  size_t Size() const { return size_; }
  T* Get(size_t i) const { return i < INLINE ? inline_[i].Get() : spill_[i - INLINE].Get(); }

 private:
  static constexpr size_t INLINE = 8;
  std::array<Ref<T>, INLINE> inline_{};
  std::vector<Ref<T>> spill_;
  size_t size_ = 0;
};

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

// The World takes ownership at Adopt. Only a root stores a scene; a child's is read from its root.
// The parent link must be set before the refresh, which reads the parent's state: under an
// inactive parent the new object stays inactive and its own flag stays true.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto* o = new GameObject(std::move(name));
  World::Adopt(o);
  if (parent) {
    o->transform_.parent_ = parent;
    parent->transform_.children_.push_back(o);
  } else {
    o->scene_ = SceneManager::ActiveScene();
  }
  o->RefreshActiveInHierarchy();
  return o;
}

void GameObject::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->destroying_) return;
  if (delaySeconds > 0) {
    // The delayed call holds a handle, not the pointer, so an object that is gone by then is
    // skipped.
    Ref<GameObject> ref(object);
    DelayedCalls::After(delaySeconds, [ref] {
      if (GameObject* o = ref.Get()) Destroy(o);
    });
    return;
  }
  World::QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
  if (component) World::QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->Root();
  if (root != object) Log::Warning("scene", "DontDestroyOnLoad on a child of '" + root->Name() + "' keeps its root");
  // GetScene reads the root's scene, so this one assignment moves the whole tree.
  root->scene_ = SceneManager::PersistentScene();
}

// The walk goes on after a match, and the !found test keeps the first one.
GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  World::ForEachObject([&](GameObject& o) {
    if (!found && o.activeInHierarchy_ && !o.destroying_ && o.name_ == name) found = &o;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  World::ForEachObject([&](GameObject& o) {
    if (!found && o.activeInHierarchy_ && !o.destroying_ && o.tag_ == tag) found = &o;
  });
  return found;
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->transform_.parent_) o = o->transform_.parent_;
  return o;
}

Scene* GameObject::GetScene() const { return const_cast<GameObject*>(this)->Root()->scene_; }

bool GameObject::IsPersistent() const { return GetScene() == SceneManager::PersistentScene(); }

// Inactive children are found too, unlike with Find.
GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* c : transform_.Children())
    if (c->name_ == name && !c->destroying_) return c;
  return nullptr;
}

void GameObject::SendVisibility(bool visible) {
  std::vector<Ref<Component>> listeners;
  for (const auto& c : components_) listeners.emplace_back(c.get());
  for (Ref<Component>& ref : listeners) {
    Component* c = ref.Get();
    if (!c) continue;
    if (visible)
      c->OnBecameVisible();
    else
      c->OnBecameInvisible();
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  GameObject* parent = transform_.parent_;
  // The last term is for an object being destroyed: it may still go inactive, but once inactive it
  // can't become active again.
  bool now = activeSelf_ && (!parent || parent->activeInHierarchy_) && !(destroying_ && !activeInHierarchy_);
  // With no change here the children's states can't change either, so the walk down stops.
  if (now == activeInHierarchy_) return;
  // Set before any hook runs, so hooks and children read the new state.
  activeInHierarchy_ = now;
  // Hooks may change the component list or the hierarchy: work on snapshots.
  const Snapshot<Component> comps(components_);
  if (now) {
    // The flag is read again for each component: if a hook switches the object off, the remaining
    // ones are not activated.
    for (size_t i = 0; i < comps.Size(); ++i)
      if (Component* c = comps.Get(i); c && activeInHierarchy_) World::ComponentActivated(c);
  } else {
    for (size_t i = 0; i < comps.Size(); ++i)
      if (Component* c = comps.Get(i)) World::ComponentDeactivated(c);
    Routines::StopAllOnObject(this);
  }
  const Snapshot<GameObject> children(transform_.children_);
  // A hook may have moved a child to another parent, whose state then decides, so only children
  // still under this object are refreshed.
  for (size_t i = 0; i < children.Size(); ++i)
    if (GameObject* child = children.Get(i); child && child->transform_.parent_ == this)
      child->RefreshActiveInHierarchy();
}

// Owner, list entry and role bits are in place before activation, so a hook that looks up
// components on this object already finds the new one.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  c->sequence_ = g_nextComponentSequence++;
  // Room for the few components most objects carry, so building one does not grow the list at every add.
  if (components_.capacity() == 0) components_.reserve(4);
  components_.push_back(std::move(component));
  roles_ |= c->roles_;
  if (activeInHierarchy_) World::ComponentActivated(c);
}

// Rebuilt from nothing because several components may share a bit: clearing the bits of a
// destroyed one could drop a bit another still carries.
void GameObject::RefreshRoles() {
  roles_ = 0;
  for (const auto& c : components_)
    if (!c->destroying_) roles_ |= c->roles_;
}

namespace {
std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

// Looking up an unknown name also registers it, in the lowest free slot from 1 up. As 5 is taken
// by "UI", the first four new names get 1 to 4 and the fifth gets 6. When all slots are taken the
// result is 0, the same as for "Default".
int Layers::NameToLayer(std::string_view name) {
  auto& names = LayerNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  for (size_t i = 1; i < names.size(); ++i)
    if (names[i].empty()) {
      names[i] = std::string(name);
      return static_cast<int>(i);
    }
  Log::Error("layers", "no free object layer for '" + std::string(name) + "'");
  return 0;
}

// An index out of range and a layer without a name both give "".
std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return LayerNames()[static_cast<size_t>(layer)];
}

}  // namespace eng
