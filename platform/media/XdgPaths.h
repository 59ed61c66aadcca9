#pragma once

#include <filesystem>

namespace Platform {

// The user's base folders by the XDG rules. A variable that is unset, empty or relative counts as
// unset. Each is empty when no home folder is known and nothing is set. They read the environment, so
// main thread only: nothing may change it meanwhile.
class XdgPaths {
 public:
  static std::filesystem::path Home();        // $HOME, else the account's home folder
  static std::filesystem::path ConfigHome();  // $XDG_CONFIG_HOME, else ~/.config
  static std::filesystem::path CacheHome();   // $XDG_CACHE_HOME, else ~/.cache
  static std::filesystem::path DataHome();    // $XDG_DATA_HOME, else ~/.local/share
  // The variable's value when it is an absolute path, else empty.
  static std::filesystem::path AbsoluteVariable(const char* name);
};

}  // namespace Platform
