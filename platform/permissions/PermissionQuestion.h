#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// One question put to the user: Allow / Deny, and "Don't ask again" once the permission was refused.
struct PermissionQuestion {
  std::uint64_t id = 0;
  std::string permission;
  bool offersDontAskAgain = false;
};

}  // namespace Platform
