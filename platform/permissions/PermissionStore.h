#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/permissions/PermissionAnswer.h"

namespace Platform {

// The user's remembered permission answers: "permissions.json" in the preferences' data directory, an
// object of permission name to answer word. Main thread only.
class PermissionStore {
 public:
  using Answers = std::map<std::string, PermissionAnswer, std::less<>>;

  static std::filesystem::path FilePath();
  // A missing file reads as empty; an unreadable one too, and entries that are not answers are
  // dropped, each with a warning.
  static Answers Load();
  // Replaced atomically; false, with a warning, when it cannot be written (the answers stay in memory).
  static bool Save(const Answers& answers);
};

}  // namespace Platform
