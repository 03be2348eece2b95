#pragma once
// A node of the scene tree: name, tag, layer, active flag, transform and components.
// Created through GameObject::Create (the world owns every object); destroyed through
// GameObject::Destroy, which takes effect at the end of the frame (children too).
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class GameObject final : public Object {
 public:
  // Creates an active object under `parent` (or at the root of the active scene).
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  // Destroys at the end of the frame (after `delaySeconds` of scaled time when > 0).
  static void Destroy(GameObject* object, float delaySeconds = 0);
  static void Destroy(Component* component);
  // Keeps a root object (and its children) across single-mode scene loads.
  static void DontDestroyOnLoad(GameObject* object);
  // First active object with this name in the loaded scenes, or null.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);

  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroying() const { return destroying_; }
  bool IsPersistent() const;
  Scene* GetScene() const;

  // Pooled objects are reused rather than destroyed; the pool bumps this on every hand-out
  // so delayed work can tell "the object I chose" from "the same object, reused".
  uint32_t UseGeneration() const { return useGeneration_; }
  void BumpUseGeneration() { ++useGeneration_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : transform_.Children())
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->transform_.Parent())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // The union of Component::Roles() over the components GetComponent can return (not those being destroyed);
  // kept current as components are added and destroyed.
  uint32_t Roles() const { return roles_; }
  bool HasRoles(uint32_t roles) const { return (roles_ & roles) == roles; }
  // Calls f(T&) for each component GetComponents<T> would return, without allocating, where `roles` are bits
  // exactly the classes derived from T carry. Components added by f are visited too.
  template <class T, class F>
  void ForEachWithRoles(uint32_t roles, F&& f) const {
    if (!HasRoles(roles)) return;
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (!c->destroying_ && (c->roles_ & roles) == roles) f(*RoleCast<T>(c));
    }
  }
  // The first component GetComponent<T> would return, or null; `roles` as for ForEachWithRoles.
  template <class T>
  T* FirstWithRoles(uint32_t roles) const {
    if (!HasRoles(roles)) return nullptr;
    for (const auto& c : components_)
      if (!c->destroying_ && (c->roles_ & roles) == roles) return RoleCast<T>(c.get());
    return nullptr;
  }

  // Direct child by name, or null.
  GameObject* FindChild(std::string_view name) const;
  // Tells every component (disabled ones too) that what draws this object came into view or left it. A
  // callback may add or destroy components: each is reached through a handle.
  void SendVisibility(bool visible);

 private:
  friend class Transform;
  friend class World;
  friend struct WorldInternals;
  friend class Component;
  friend class Routines;
  explicit GameObject(std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (GameObject* child : transform_.Children()) child->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component);
  void RefreshRoles();
  template <class T>
  static T* RoleCast(Component* c) {
    assert(dynamic_cast<T*>(c) != nullptr && "role bits on a class not derived from the type asked for");
    return static_cast<T*>(c);
  }
  void RefreshActiveInHierarchy();
  GameObject* Root();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  uint32_t useGeneration_ = 0;
  uint32_t roles_ = 0;
  int hostedRoutines_ = 0;  // routines whose host component lives here
  Scene* scene_ = nullptr;  // meaningful on roots; children follow their root
  size_t worldIndex_ = 0;   // slot in the world's owner list
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
inline uint32_t UseGenerationOf(const GameObject* o) { return o->UseGeneration(); }
inline uint32_t UseGenerationOf(const Component* c) { return c->gameObject().UseGeneration(); }
}  // namespace detail

// A handle to a pooled object as it was handed out: reads null once the object is
// destroyed or handed out again.
template <class T>
class UseRef {
 public:
  UseRef() = default;
  UseRef(T* component)
      : ref_(component), generation_(component ? detail::UseGenerationOf(component) : 0) {}
  T* Get() const {
    T* t = ref_.Get();
    return t && detail::UseGenerationOf(t) == generation_ ? t : nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  Ref<T> ref_;
  uint32_t generation_ = 0;
};

// Object layers by name (up to 32): "Default" is 0; other names get the next free index.
class Layers {
 public:
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
};

}  // namespace eng
