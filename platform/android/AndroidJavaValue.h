#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Platform {

class AndroidJavaObject;
struct JavaInstance;

// One value crossing the Java bridge: null, a 32-bit integer, a string, or a Java object. An object
// value refers to the object without holding a bridge reference of its own, so it is not counted as live.
class AndroidJavaValue {
 public:
  AndroidJavaValue() = default;
  AndroidJavaValue(std::nullptr_t) {}
  AndroidJavaValue(int value) : value_(value) {}
  AndroidJavaValue(std::string value) : value_(std::move(value)) {}
  AndroidJavaValue(const char* value) : value_(std::string(value)) {}
  // A released handle passes as null, as a deleted reference would.
  AndroidJavaValue(const AndroidJavaObject& object);
  AndroidJavaValue(std::shared_ptr<JavaInstance> object);

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsString() const { return std::holds_alternative<std::string>(value_); }
  // Each accessor raises an AndroidJavaException when the value is of another kind (or null).
  int AsInt() const;
  const std::string& AsString() const;
  const std::shared_ptr<JavaInstance>& AsObject() const;
  // The object when it is one of class className, else null.
  std::shared_ptr<JavaInstance> AsObjectOf(const std::string& className) const;

 private:
  std::variant<std::monostate, int, std::string, std::shared_ptr<JavaInstance>> value_;
};

using AndroidJavaArgs = std::vector<AndroidJavaValue>;

}  // namespace Platform
