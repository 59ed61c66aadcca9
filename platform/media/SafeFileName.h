#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Names of files and folders built from data (an album name, a file's own name): one path component
// that stays where it is put and that every desktop file system takes. Separators and the characters
// Windows file systems refuse become '_', control characters go, runs of dots become one, leading and
// trailing dots and spaces go (no "..", nothing hidden), and long names are cut at a character boundary.
class SafeFileName {
 public:
  static constexpr std::size_t MaxBytes = 200;

  // `fallback` when nothing is left.
  static std::string Of(std::string_view name, std::string_view fallback);
  // As Of for the part before the extension; the extension is kept when it is 1 to 10 letters or digits.
  static std::string OfFile(std::string_view name, std::string_view fallbackStem);
};

}  // namespace Platform
