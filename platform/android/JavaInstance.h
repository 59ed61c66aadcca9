#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/android/AndroidJavaValue.h"

namespace Platform {

// The desktop's stand-in for one Java object: its class and its fields by name.
struct JavaInstance {
  std::string className;
  std::map<std::string, AndroidJavaValue, std::less<>> fields;
};

}  // namespace Platform
