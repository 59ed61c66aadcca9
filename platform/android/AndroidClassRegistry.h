#pragma once

#include <string_view>

#include "platform/android/AndroidClassDefinition.h"

namespace Platform {

// The Java classes the bridge can reach on the desktop, by name; it starts with the desktop's classes.
// Tests take classes or members away to see how callers cope with a bridge that lacks them. Main
// thread only.
class AndroidClassRegistry {
 public:
  // Raises java.lang.ClassNotFoundException as an AndroidJavaException for an unknown name.
  static const AndroidClassDefinition& Find(std::string_view className);

  static void Remove(std::string_view className);
  // A static field, static call or call by name; "<init>" takes the constructor away.
  static void RemoveMember(std::string_view className, std::string_view member);
  // Back to the desktop's classes.
  static void Reset();

 private:
  static AndroidClassMap& Classes();
};

}  // namespace Platform
