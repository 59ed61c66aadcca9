/*
 * Keeps one table of slots that turns handles into live object pointers. The constructor claims a
 * slot and raises its generation, Invalidate empties the slot and queues it for reuse, and Resolve
 * compares generations so that stale handles give null.
 */
#include "engine/core/Object.h"

#include <vector>

namespace Engine {

namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default handle never resolves
  std::vector<std::uint32_t> free;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() {
  Registry& r = GetRegistry();
  std::uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.emplace_back();
  }
  Slot& slot = r.slots[index];
  slot.object = this;
  ++slot.generation;
  // Generation 0 marks "no object", so a counter that wraps goes from 0xFFFFFFFF to 1.
  if (slot.generation == 0) slot.generation = 1;
  handle_ = {index, slot.generation};
}

Object::~Object() {
  Invalidate();
}

void Object::Invalidate() {
  Registry& r = GetRegistry();
  // A second call, such as the destructor's after an earlier Invalidate, ends here, so a slot is
  // queued for reuse only once.
  if (handle_.generation == 0) return;
  Slot& slot = r.slots[handle_.index];
  if (slot.object == this && slot.generation == handle_.generation) {
    slot.object = nullptr;
    r.free.push_back(handle_.index);
  }
  handle_.generation = 0;
}

bool Object::IsAlive() const {
  return handle_.generation != 0;
}

Object* Object::Resolve(ObjectHandle handle) {
  if (handle.generation == 0) return nullptr;
  Registry& r = GetRegistry();
  if (handle.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

}  // namespace Engine
