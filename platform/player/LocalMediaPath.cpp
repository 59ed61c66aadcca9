/*
 * Sorts plain paths from addresses, then strips and decodes a file address byte by byte, giving
 * null as soon as something does not fit.
 */
#include "platform/player/LocalMediaPath.h"

#include <string>

namespace Platform {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::filesystem::path> LocalMediaPath(std::string_view pathOrUrl) {
  constexpr std::string_view scheme = "file://";
  if (!pathOrUrl.starts_with(scheme)) {
    if (pathOrUrl.find("://") != std::string_view::npos) return std::nullopt;
    return std::filesystem::path(pathOrUrl);
  }
  std::string_view rest = pathOrUrl.substr(scheme.size());
  // The slash after the host stays, because the path must begin with it.
  if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
  if (!rest.starts_with('/')) return std::nullopt;  // a file on another machine
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    // Both digits must lie inside the text: "%20" gives 2 and 0, hence 32, a space, while a
    // trailing "%2" gives -1 and null.
    const int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
    const int low = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
    if (high < 0 || low < 0) return std::nullopt;
    const char decoded = static_cast<char>(high * 16 + low);
    // A zero byte would end the path early wherever it is read as a C string.
    if (decoded == '\0') return std::nullopt;
    path += decoded;
    i += 2;
  }
  return std::filesystem::path(path);
}

}  // namespace Platform
