#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The runtime permissions of the operating system by name ("android.permission.CAMERA", …). On the
// desktop a permission is granted until it is refused; a refusal is remembered for the run. Main
// thread only.
class Permissions {
 public:
  static bool HasUserAuthorizedPermission(std::string_view permission);
  static void SetAuthorized(std::string_view permission, bool granted);
  // Every permission granted again.
  static void Reset();
};

}  // namespace Platform
