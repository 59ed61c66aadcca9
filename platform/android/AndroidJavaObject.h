#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/android/AndroidJavaValue.h"

namespace Platform {

struct JavaInstance;

// A handle on one Java object: constructed by class name, or taken from a value the bridge returned.
// It holds one bridge reference until Release or destruction. A missing class or member, wrong
// arguments or a released handle raise an AndroidJavaException. Main thread only.
class AndroidJavaObject {
 public:
  explicit AndroidJavaObject(std::string_view className, const AndroidJavaArgs& args = {});
  // A new handle on the object in value; a null or non-object value raises.
  static AndroidJavaObject FromValue(const AndroidJavaValue& value);

  AndroidJavaObject(const AndroidJavaObject&) = delete;
  AndroidJavaObject& operator=(const AndroidJavaObject&) = delete;
  AndroidJavaObject(AndroidJavaObject&& other) noexcept;
  AndroidJavaObject& operator=(AndroidJavaObject&& other) noexcept;
  ~AndroidJavaObject();

  AndroidJavaValue Call(std::string_view method, const AndroidJavaArgs& args = {}) const;
  std::string CallString(std::string_view method, const AndroidJavaArgs& args = {}) const;
  AndroidJavaObject CallObject(std::string_view method, const AndroidJavaArgs& args = {}) const;
  AndroidJavaValue Get(std::string_view field) const;

  // Gives the bridge reference back; later calls raise. Releasing twice does nothing.
  void Release();
  // Null once released.
  const std::shared_ptr<JavaInstance>& Instance() const { return instance_; }

 private:
  explicit AndroidJavaObject(std::shared_ptr<JavaInstance> instance);
  JavaInstance& Live(std::string_view member) const;

  std::shared_ptr<JavaInstance> instance_;
};

}  // namespace Platform
