/*
 * Implements the class handle: a name, plus a flag saying whether it still holds its bridge
 * reference. Static reads and calls first check the flag, then look the class up in the registry
 * and run the function stored under the member's name. The object variants wrap that result in a
 * new AndroidJavaObject, which counts separately.
 */
#include "platform/android/AndroidJavaClass.h"

#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidClassRegistry.h"
#include "platform/android/AndroidJavaException.h"

namespace Platform {

AndroidJavaClass::AndroidJavaClass(std::string_view className) : className_(className) {
  // Called only for its exception: an unknown class fails here, before a reference is counted that
  // no destructor would give back.
  AndroidClassRegistry::Find(className_);
  live_ = true;
  AndroidBridge::Acquire();
}

AndroidJavaClass::AndroidJavaClass(AndroidJavaClass&& other) noexcept
    : className_(std::move(other.className_)), live_(other.live_) {
  // The reference changes hands without touching the count; clearing the flag keeps the source's
  // destructor from dropping it again.
  other.live_ = false;
}

AndroidJavaClass& AndroidJavaClass::operator=(AndroidJavaClass&& other) noexcept {
  if (this != &other) {
    // The reference held so far is given back first, otherwise overwriting the flag would leave it
    // counted for good.
    Release();
    className_ = std::move(other.className_);
    live_ = other.live_;
    other.live_ = false;
  }
  return *this;
}

AndroidJavaClass::~AndroidJavaClass() {
  Release();
}

void AndroidJavaClass::Release() {
  // The flag pairs each Acquire with one Drop, even when Release is followed by the destructor.
  if (!live_) return;
  live_ = false;
  AndroidBridge::Drop();
}

void AndroidJavaClass::RequireLive(std::string_view member) const {
  if (!live_) {
    throw AndroidJavaException("java.lang.NullPointerException: '" + std::string(member) +
                               "' on a released class");
  }
}

AndroidJavaValue AndroidJavaClass::GetStatic(std::string_view field) const {
  RequireLive(field);
  // Looked up afresh each time, so a class removed after this handle was made raises
  // ClassNotFoundException here.
  const AndroidClassDefinition& definition = AndroidClassRegistry::Find(className_);
  auto found = definition.staticFields.find(field);
  if (found == definition.staticFields.end()) {
    throw AndroidJavaException("java.lang.NoSuchFieldError: no static field with name='" +
                               std::string(field) + "' in class " + className_);
  }
  return found->second();
}

AndroidJavaObject AndroidJavaClass::GetStaticObject(std::string_view field) const {
  return AndroidJavaObject::FromValue(GetStatic(field));
}

AndroidJavaValue AndroidJavaClass::CallStatic(std::string_view method, const AndroidJavaArgs& args) const {
  RequireLive(method);
  const AndroidClassDefinition& definition = AndroidClassRegistry::Find(className_);
  auto found = definition.staticMethods.find(method);
  if (found == definition.staticMethods.end()) {
    throw AndroidJavaException("java.lang.NoSuchMethodError: no static method with name='" +
                               std::string(method) + "' in class " + className_);
  }
  // A copy: the call may change the registry it came from.
  AndroidClassDefinition::StaticMethod call = found->second;
  return call(args);
}

AndroidJavaObject AndroidJavaClass::CallStaticObject(std::string_view method,
                                                     const AndroidJavaArgs& args) const {
  return AndroidJavaObject::FromValue(CallStatic(method, args));
}

}  // namespace Platform
