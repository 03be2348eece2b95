#pragma once
// Base of everything that can be destroyed (scene objects and components) and the weak
// handles that refer to them. Handles carry a slot generation, so a recycled slot never
// revives an old reference: once the object is gone, every handle reads as null.
// Main thread only.
#include <cstdint>
#include <utility>

namespace eng {

struct ObjectId {
  uint32_t index = 0;       // slot in the object table; 0 is never used
  uint32_t generation = 0;  // bumped each time the slot is freed
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
  constexpr uint64_t Key() const { return (uint64_t{generation} << 32) | index; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // The live object behind an id, or null when it was destroyed.
  static Object* Find(ObjectId id);
  // Whether the object behind an id still lives: the generation check alone, for callers that
  // cache a pointer into the object (a pointer taken while it lived stays valid exactly that long).
  static bool IsAlive(ObjectId id);
  // Objects destroyed so far. While it has not changed, every object known alive still is, so a
  // holder of many cached pointers may skip checking them one by one.
  static uint64_t DestroyedCount() { return destroyedCount_; }
  // Number of live objects (for leak checks in tests).
  static int LiveCount();

 private:
  static inline uint64_t destroyedCount_ = 0;
  ObjectId id_;
};

// A weak handle. Reads as null once the object is destroyed; calls through a dead handle are refused.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}

  T* Get() const { return static_cast<T*>(Object::Find(id_)); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool Is(const T* object) const { return object && object->Id() == id_ && Get() == object; }

  // Runs f(T&) when the object is alive; returns whether it ran.
  template <class F>
  bool Call(F&& f) const {
    if (T* t = Get()) {
      std::forward<F>(f)(*t);
      return true;
    }
    return false;
  }

 private:
  ObjectId id_;
};

}  // namespace eng
