#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace eng {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 reserved as "no object"
  std::vector<uint32_t> freeList;
  int live = 0;
};

// Never destroyed: objects still alive while statics are torn down at exit must find it. A plain
// pointer (constant-initialised, so set before any constructor runs) keeps lookups free of the
// guard a function-local static would check.
ObjectTable* table = nullptr;

ObjectTable& Table() {
  if (!table) [[unlikely]]
    table = new ObjectTable;
  return *table;
}

}  // namespace

Object::Object() {
  ObjectTable& t = Table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  ObjectTable& t = Table();
  Slot& s = t.slots[id_.index];
  assert(s.object == this);
  s.object = nullptr;
  ++s.generation;
  t.freeList.push_back(id_.index);
  --t.live;
  ++destroyedCount_;
}

Object* Object::Find(ObjectId id) {
  if (!id) return nullptr;
  ObjectTable& t = Table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

bool Object::IsAlive(ObjectId id) {
  if (!id) return false;
  const ObjectTable& t = Table();
  return id.index < t.slots.size() && t.slots[id.index].generation == id.generation && t.slots[id.index].object;
}

int Object::LiveCount() { return Table().live; }

}  // namespace eng
