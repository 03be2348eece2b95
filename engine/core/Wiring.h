#pragma once
// What a component needs of its scene: the object references that must be set, and the object names and tags
// it looks up at run time. A component lists them in one line each by overriding Component::DeclareWiring:
//
//   void DeclareWiring(eng::Wiring& w) const override {
//     w.Ref("map", map);            // an eng::Ref, eng::UseRef or plain pointer field that must be set
//     w.Tag("Bottom_1");            // some active object must carry this tag
//     w.Name("RealCenterMap");      // some active object must have this name
//     w.Check("clip", ok, "why");   // anything else the scene must provide
//   }
//
// Wiring::CheckScene asks every component of every live object (inactive ones too) and lists what is empty or
// missing, naming the component, the field and the scene. Tests build each real scene and run it; declare only
// what the component cannot work without in the scenes that hold it. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Component;

struct WiringGap {
  std::string scene;
  std::string component;  // the component's class
  std::string object;     // the name of its scene object
  std::string field;      // the field, or the name or tag looked up
  std::string detail;
  // "scene: Component on 'object': field detail".
  std::string Text() const;
};

class Wiring {
 public:
  // Set and alive; works on handles to classes that are only declared.
  template <class T>
  void Ref(std::string_view field, const eng::Ref<T>& handle) {
    Check(field, Object::Find(handle.Id()) != nullptr, "is not set");
  }
  template <class T>
  void Ref(std::string_view field, const T* pointer) {
    Check(field, pointer != nullptr, "is not set");
  }
  void Name(std::string_view objectName);
  void Tag(std::string_view tag);
  void Check(std::string_view field, bool ok, std::string_view detail);

  // Every gap of the live objects' components; `scene` names the scene in each gap.
  static std::vector<WiringGap> CheckScene(std::string_view scene);
  // The gaps of one component.
  static std::vector<WiringGap> CheckComponent(const Component& component, std::string_view scene = "");

 private:
  Wiring(std::string_view scene, const Component& component);
  std::string scene_;
  const Component& component_;
  std::vector<WiringGap> gaps_;
};

}  // namespace eng
