#pragma once
// The base of every service the kernel registers. A service sits on the kernel's object or one of its
// children; the kernel files it under GetThisType(), sets Initialized to forceInitialized, and one second
// after start-up calls Register once (CheckRegister). A service that must finish something first sets
// forceInitialized false and Initialized true when it is done. Main thread only.
#include <string>
#include <typeindex>

#include "engine/core/Component.h"

namespace game {

// The type a service is filed and resolved under, with its class name for log lines.
struct ServiceKey {
  std::type_index type;
  std::string name;
};

// The class name (without namespaces) of a run-time type.
std::string ShortTypeName(const std::type_info& type);

class BaseService : public eng::Component {
 public:
  bool forceInitialized = true;

  // The base files a service under its own run-time type.
  virtual ServiceKey GetThisType() const { return {typeid(*this), ShortTypeName(typeid(*this))}; }
  virtual bool Initialized() const { return initialized_; }
  virtual void SetInitialized(bool value) { initialized_ = value; }
  // The service's one-time start.
  virtual void Register() {}
  virtual void OnKernelLoaded() {}

  void CheckRegister() {
    if (!register_) Register();
    register_ = true;
  }

 private:
  bool initialized_ = false;
  bool register_ = false;
};

}  // namespace game
