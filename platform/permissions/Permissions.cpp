#include "platform/permissions/Permissions.h"

#include <set>

namespace Platform {

namespace {

std::set<std::string, std::less<>>& Refused() {
  static std::set<std::string, std::less<>> refused;
  return refused;
}

}  // namespace

bool Permissions::HasUserAuthorizedPermission(std::string_view permission) {
  return !Refused().contains(permission);
}

void Permissions::SetAuthorized(std::string_view permission, bool granted) {
  if (granted) {
    if (auto it = Refused().find(permission); it != Refused().end()) Refused().erase(it);
  } else {
    Refused().emplace(permission);
  }
}

void Permissions::Reset() {
  Refused().clear();
}

}  // namespace Platform
