#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform {

// Where the user keeps pictures: $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR entry of user-dirs.dirs
// in the config folder, else ~/Pictures. The entry is read as the desktop writes it, without a shell:
// "$HOME/…" or an absolute path in double quotes, backslash escapes, the last entry winning; a line of
// any other form is skipped.
class PicturesDirectory {
 public:
  // Takes what it needs from the environment; main thread, like XdgPaths.
  static PicturesDirectory FromEnvironment();

  // Reads user-dirs.dirs when it has to, so a worker's job. Empty when nothing is set and no home folder
  // is known.
  std::filesystem::path Find() const;

  // The pictures entry of user-dirs.dirs text; "$HOME" stands for `home`.
  static std::optional<std::filesystem::path> FromUserDirs(std::string_view text,
                                                           const std::filesystem::path& home);

 private:
  std::filesystem::path variable_;
  std::filesystem::path userDirsFile_;
  std::filesystem::path home_;
};

}  // namespace Platform
