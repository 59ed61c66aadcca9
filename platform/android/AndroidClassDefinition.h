#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/android/AndroidJavaValue.h"
#include "platform/android/JavaInstance.h"

namespace Platform {

// What the desktop knows of one Java class: how to construct it, its static fields and calls, and the
// calls on its objects. A member that is absent here does not exist for the bridge.
struct AndroidClassDefinition {
  using Constructor = std::function<void(JavaInstance&, const AndroidJavaArgs&)>;
  using StaticField = std::function<AndroidJavaValue()>;
  using StaticMethod = std::function<AndroidJavaValue(const AndroidJavaArgs&)>;
  using Method = std::function<AndroidJavaValue(JavaInstance&, const AndroidJavaArgs&)>;

  Constructor constructor;  // empty: the class has no public constructor
  std::map<std::string, StaticField, std::less<>> staticFields;
  std::map<std::string, StaticMethod, std::less<>> staticMethods;
  std::map<std::string, Method, std::less<>> methods;
};

using AndroidClassMap = std::map<std::string, AndroidClassDefinition, std::less<>>;

}  // namespace Platform
