#pragma once

#include <cstdint>

namespace Engine {

// Identity of an engine object: a slot and the generation of its occupant, so a handle to an object
// that has gone never resolves to the next one in the same slot.
struct ObjectHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no object
  friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

// Base of every engine object (scene objects, components, textures, materials). Each registers itself
// on construction; Ref<T> handles resolve through the registry and read as null once the object is
// destroyed. Engine objects are created and destroyed on the main thread.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle Handle() const { return handle_; }
  // False once the object has been destroyed, even while its memory is still held for a safe release.
  bool IsAlive() const;

  static Object* Resolve(ObjectHandle handle);

 protected:
  // From now on every handle to this object reads as null.
  void Invalidate();

 private:
  friend class Scene;

  ObjectHandle handle_;
};

}  // namespace Engine
