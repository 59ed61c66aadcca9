#pragma once

#include <string>
#include <string_view>

#include "platform/android/AndroidJavaObject.h"
#include "platform/android/AndroidJavaValue.h"

namespace Platform {

// A handle on one Java class by name, for its static fields and calls. Construction raises an
// AndroidJavaException when the class is unknown; the handle holds one bridge reference until Release
// or destruction. Main thread only.
class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string_view className);

  AndroidJavaClass(const AndroidJavaClass&) = delete;
  AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;
  AndroidJavaClass(AndroidJavaClass&& other) noexcept;
  AndroidJavaClass& operator=(AndroidJavaClass&& other) noexcept;
  ~AndroidJavaClass();

  AndroidJavaValue GetStatic(std::string_view field) const;
  AndroidJavaObject GetStaticObject(std::string_view field) const;
  AndroidJavaValue CallStatic(std::string_view method, const AndroidJavaArgs& args = {}) const;
  AndroidJavaObject CallStaticObject(std::string_view method, const AndroidJavaArgs& args = {}) const;

  // Gives the bridge reference back; later calls raise. Releasing twice does nothing.
  void Release();
  const std::string& ClassName() const { return className_; }

 private:
  void RequireLive(std::string_view member) const;

  std::string className_;
  bool live_ = false;
};

}  // namespace Platform
