#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The app's built-in, read-only files under assets/. The folder is found next to the executable (or
// one or two levels up), unless SetRoot points elsewhere. Relative names never leave the folder: an
// absolute name, one with a ".." component or one holding NUL is refused with a warning. Main thread only.
class Resources {
 public:
  static std::filesystem::path Root();
  // An empty path goes back to finding the folder next to the executable.
  static void SetRoot(std::filesystem::path root);

  // The full path of an asset, or nothing for a name that would leave the folder.
  static std::optional<std::filesystem::path> PathOf(std::string_view relative);
  static bool Exists(std::string_view relative);
  // The whole file, or nothing (with a warning naming it) when it cannot be read.
  static std::optional<std::string> ReadText(std::string_view relative);
  // Files (not folders) directly in a folder, sorted by name. Names are relative to the root, not to the
  // folder (List("Localization") gives "Localization/en.json"), so each can be passed back to ReadText.
  static std::vector<std::string> List(std::string_view folder);
};

}  // namespace Engine
