#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {

// A weak handle to an engine object: reads as null once the object is destroyed. Cheap to copy and
// to compare; resolving is an index and a generation check.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? object->Handle() : ObjectHandle{}) {}
  Ref(T& object) : handle_(object.Handle()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs an engine object");
    return static_cast<T*>(Object::Resolve(handle_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectHandle Handle() const { return handle_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  ObjectHandle handle_;
};

}  // namespace Engine
