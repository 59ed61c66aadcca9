#pragma once

#include <functional>
#include <string>

namespace Platform {

// The answers to one permission request; each receives the permission's name. Any may be empty.
struct PermissionCallbacks {
  std::function<void(const std::string&)> granted;
  std::function<void(const std::string&)> denied;
  std::function<void(const std::string&)> deniedAndDontAskAgain;
};

}  // namespace Platform
