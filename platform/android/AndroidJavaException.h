#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// A fault raised inside the Java bridge (missing class or member, wrong arguments, a released handle,
// an exception thrown by the Java side). The message reads like the Java exception it stands for.
class AndroidJavaException : public std::runtime_error {
 public:
  explicit AndroidJavaException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Platform
