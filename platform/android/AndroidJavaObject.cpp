/*
 * Implements the object handle: a shared pointer to a JavaInstance, where a non-null pointer means
 * one bridge reference is held. Constructing by name runs the registry's constructor on a fresh
 * instance, while FromValue shares an existing one. Call finds its method through the instance's
 * class name, and Get reads the instance's own fields without asking the registry.
 */
#include "platform/android/AndroidJavaObject.h"

#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidClassRegistry.h"
#include "platform/android/AndroidJavaException.h"
#include "platform/android/JavaInstance.h"

namespace Platform {

AndroidJavaObject::AndroidJavaObject(std::string_view className, const AndroidJavaArgs& args) {
  const AndroidClassDefinition& definition = AndroidClassRegistry::Find(className);
  if (!definition.constructor) {
    throw AndroidJavaException("java.lang.NoSuchMethodError: no constructor in class " +
                               std::string(className));
  }
  auto instance = std::make_shared<JavaInstance>();
  // Set before the constructor runs, so that code can already read it; Call later uses it to find
  // the definition.
  instance->className = className;
  definition.constructor(*instance, args);
  // Counted only once the object exists: a failed construction leaves nothing to release.
  instance_ = std::move(instance);
  AndroidBridge::Acquire();
}

AndroidJavaObject::AndroidJavaObject(std::shared_ptr<JavaInstance> instance)
    : instance_(std::move(instance)) {
  // The instance must not be null, since Release would then skip its Drop and the count would stay
  // one too high. Handles are counted, not objects: two made from the same value add two.
  AndroidBridge::Acquire();
}

AndroidJavaObject AndroidJavaObject::FromValue(const AndroidJavaValue& value) {
  return AndroidJavaObject(value.AsObject());
}

AndroidJavaObject::AndroidJavaObject(AndroidJavaObject&& other) noexcept
    : instance_(std::move(other.instance_)) {
  other.instance_ = nullptr;
}

AndroidJavaObject& AndroidJavaObject::operator=(AndroidJavaObject&& other) noexcept {
  if (this != &other) {
    // The old object is let go before the new one is taken, so its reference is not lost from the
    // count.
    Release();
    instance_ = std::move(other.instance_);
    other.instance_ = nullptr;
  }
  return *this;
}

AndroidJavaObject::~AndroidJavaObject() {
  Release();
}

void AndroidJavaObject::Release() {
  if (!instance_) return;
  // Gives up only this handle's share; the instance lives on while a value or another handle
  // refers to it.
  instance_ = nullptr;
  AndroidBridge::Drop();
}

JavaInstance& AndroidJavaObject::Live(std::string_view member) const {
  if (!instance_) {
    throw AndroidJavaException("java.lang.NullPointerException: '" + std::string(member) +
                               "' on a released object");
  }
  return *instance_;
}

AndroidJavaValue AndroidJavaObject::Call(std::string_view method, const AndroidJavaArgs& args) const {
  // Checked before the registry is searched, so a released handle reports itself rather than a
  // missing class or method.
  JavaInstance& self = Live(method);
  const AndroidClassDefinition& definition = AndroidClassRegistry::Find(self.className);
  auto found = definition.methods.find(method);
  if (found == definition.methods.end()) {
    throw AndroidJavaException("java.lang.NoSuchMethodError: no non-static method with name='" +
                               std::string(method) + "' in class " + self.className);
  }
  // Copies of the method and the object: a call may change the registry or release this handle.
  AndroidClassDefinition::Method call = found->second;
  std::shared_ptr<JavaInstance> keep = instance_;
  return call(*keep, args);
}

std::string AndroidJavaObject::CallString(std::string_view method, const AndroidJavaArgs& args) const {
  // AsString refers into the temporary returned by Call; returning by value copies the text before
  // that temporary goes.
  return Call(method, args).AsString();
}

AndroidJavaObject AndroidJavaObject::CallObject(std::string_view method, const AndroidJavaArgs& args) const {
  return FromValue(Call(method, args));
}

AndroidJavaValue AndroidJavaObject::Get(std::string_view field) const {
  JavaInstance& self = Live(field);
  // Fields belong to the single instance, so two objects of one class may differ in which names
  // they have.
  auto found = self.fields.find(field);
  if (found == self.fields.end()) {
    throw AndroidJavaException("java.lang.NoSuchFieldError: no field with name='" + std::string(field) +
                               "' in class " + self.className);
  }
  return found->second;
}

}  // namespace Platform
