/*
 * Converts between handles, plain values and the variant that carries them over the bridge. Empty
 * pointers are stored as the null kind, not as an object, so IsNull recognises them. The accessors
 * demand an exact kind and convert nothing: the string "5" raises in AsInt.
 */
#include "platform/android/AndroidJavaValue.h"

#include "platform/android/AndroidJavaException.h"
#include "platform/android/AndroidJavaObject.h"
#include "platform/android/JavaInstance.h"

namespace Platform {

AndroidJavaValue::AndroidJavaValue(const AndroidJavaObject& object) {
  // Without an instance the variant keeps its default, the null kind.
  if (object.Instance()) value_ = object.Instance();
}

AndroidJavaValue::AndroidJavaValue(std::shared_ptr<JavaInstance> object) {
  if (object) value_ = std::move(object);
}

int AndroidJavaValue::AsInt() const {
  if (const int* value = std::get_if<int>(&value_)) return *value;
  throw AndroidJavaException("java.lang.ClassCastException: value is not an int");
}

const std::string& AndroidJavaValue::AsString() const {
  if (const std::string* value = std::get_if<std::string>(&value_)) return *value;
  throw AndroidJavaException(IsNull() ? "java.lang.NullPointerException: string expected, got null"
                                      : "java.lang.ClassCastException: value is not a java.lang.String");
}

// The returned reference points into this value, so it must not outlive it.
const std::shared_ptr<JavaInstance>& AndroidJavaValue::AsObject() const {
  if (const auto* object = std::get_if<std::shared_ptr<JavaInstance>>(&value_)) return *object;
  throw AndroidJavaException(IsNull() ? "java.lang.NullPointerException: object expected, got null"
                                      : "java.lang.ClassCastException: value is not an object");
}

std::shared_ptr<JavaInstance> AndroidJavaValue::AsObjectOf(const std::string& className) const {
  const auto* object = std::get_if<std::shared_ptr<JavaInstance>>(&value_);
  // Names are compared exactly, with no regard to base classes. Null, numbers and strings give
  // null here instead of raising, so a caller can test the kind.
  return object && (*object)->className == className ? *object : nullptr;
}

}  // namespace Platform
