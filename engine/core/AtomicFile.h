#pragma once

#include <filesystem>
#include <string_view>

namespace Engine {

// Replaces a file so that a crash at any moment leaves either the old or the new contents: the data
// goes to a temporary file beside it, is flushed to disk, then renamed over the target.
class AtomicFile {
 public:
  // Creates the parent folder when missing. False (with a warning naming the file) on any failure;
  // the old file is then untouched.
  static bool Write(const std::filesystem::path& path, std::string_view contents);
  // The name of the temporary file that Write uses for path.
  static std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);
};

}  // namespace Engine
