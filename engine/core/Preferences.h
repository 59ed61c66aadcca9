#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// The app's stored preferences: 32-bit integers by text key, kept in a file under the data directory
// ($XDG_CONFIG_HOME/solvey/, else ~/.config/solvey/, or the directory set by SetDirectory). Every change
// is written at once with an atomic replace (temporary file, fsync, rename), so a crash leaves either
// the old or the new file. A corrupt or truncated file reads as empty, is moved aside (renamed to
// "preferences.json.corrupt-<UTC time>") and a warning is logged; in a file that is otherwise sound, values
// that are not 32-bit integers are dropped the same way while the others are kept. Main thread only.
class Preferences {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Where the file lives; changing it drops what was loaded, and the next access loads from there.
  // An empty path goes back to the default directory.
  static void SetDirectory(std::filesystem::path directory);
  static std::filesystem::path Directory();
  static std::filesystem::path FilePath();
};

}  // namespace Engine
