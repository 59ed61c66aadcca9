#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Platform {

// Adds files to a folder without ever replacing one, even one that another program writes at the same
// moment: the data goes to a hidden temporary file in the folder, is flushed to disk, and is then moved
// to `name`, or the first free one of name_1, name_2 … (extension kept), by a move that refuses to
// replace. A crash leaves at most the hidden temporary file, never a partial picture. Any thread;
// blocking, so a worker's job.
class AlbumWriter {
 public:
  // Creates the folder when missing.
  explicit AlbumWriter(std::filesystem::path folder);

  // Return the path written. Throw std::system_error naming the step on any failure (no space, no
  // permission, an unreadable source); the folder is then left as it was.
  std::filesystem::path Copy(const std::filesystem::path& source, const std::string& name) const;
  std::filesystem::path Write(std::span<const std::uint8_t> bytes, const std::string& name) const;

 private:
  // `name` with the number before its extension; 0 gives `name` itself.
  static std::string NumberedName(const std::string& name, int number);
  template <class Fill>
  std::filesystem::path Add(const std::string& name, Fill&& fill) const;
  // Moves the finished temporary file to a free name; false when `target` is taken.
  static bool Place(const std::filesystem::path& temporary, const std::filesystem::path& target);

  std::filesystem::path folder_;
};

}  // namespace Platform
