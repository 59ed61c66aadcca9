/*
 * Finds the asset folder, turns relative names into paths under it, and reads or lists what is
 * there. Exists, ReadText and List go through PathOf, which checks the name before it asks Root
 * for the folder. Root searches on first use and keeps the answer until SetRoot replaces or clears
 * it.
 */
#include "engine/core/Resources.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Empty means "search on the next Root call"; otherwise it holds the path from SetRoot or from an
// earlier search.
std::optional<std::filesystem::path>& RootOverride() {
  static std::optional<std::filesystem::path> root;
  return root;
}

// For an executable in /a/build/bin this tries /a/build/bin/assets, /a/build/assets, then
// /a/assets. If none exists it still returns a path, which Root keeps, so the search and its
// warning are not repeated.
std::filesystem::path FindRoot() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = error ? std::filesystem::current_path() : executable.parent_path();
  for (const std::filesystem::path& candidate :
       {folder, folder.parent_path(), folder.parent_path().parent_path()}) {
    if (std::filesystem::is_directory(candidate / "assets", error)) return candidate / "assets";
  }
  Log::Warning(fmt::format("[Resources] No assets folder next to {} or above it", folder.string()));
  return folder / "assets";
}

// Names come from data and code alike; a control character is shown as '?' so the log line stays one line.
std::string Printable(std::string_view name) {
  std::string text(name);
  // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would count
  // as control characters.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; },
      '?');
  return text;
}

// Reads until end of file, not up to the size fstat reports. The reason is set only on failure.
std::optional<std::string> ReadWhole(const std::filesystem::path& path, std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  struct stat info {};
  // On Linux a folder can be opened read-only, so the type is checked on the open descriptor.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    reason = "not a file";
    ::close(fd);
    return std::nullopt;
  }
  std::array<char, 65536> buffer;
  for (;;) {
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count == 0) break;
    if (count < 0) {
      // A signal interrupted the read before any data arrived, so it is tried again.
      if (errno == EINTR) continue;
      reason = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    text.append(buffer.data(), static_cast<size_t>(count));
  }
  ::close(fd);
  return text;
}

}  // namespace

std::filesystem::path Resources::Root() {
  std::optional<std::filesystem::path>& root = RootOverride();
  if (!root) root = FindRoot();
  return *root;
}

void Resources::SetRoot(std::filesystem::path root) {
  RootOverride() = root.empty() ? std::nullopt : std::optional(std::move(root));
}

std::optional<std::filesystem::path> Resources::PathOf(std::string_view relative) {
  const char* refusal = nullptr;
  const std::filesystem::path name(relative);
  // C file calls stop at the first NUL, so the path opened would differ from the name checked
  // here.
  if (relative.find('\0') != std::string_view::npos) {
    refusal = "it holds a NUL character";
  } else if (name.is_absolute() || name.has_root_directory()) {
    // Joining an absolute path with operator/ would discard the root altogether.
    refusal = "it is absolute";
  } else if (std::any_of(name.begin(), name.end(), [](const auto& part) { return part == ".."; })) {
    // Whole components are compared: "a..b" passes, while "a/../b" is refused although it would
    // stay inside.
    refusal = "it climbs out with \"..\"";
  }
  if (refusal != nullptr) {
    Log::Warning(fmt::format("[Resources] Refused the asset name \"{}\": {}", Printable(relative), refusal));
    return std::nullopt;
  }
  // Joining an empty name would add a trailing separator, so the root is returned as it is.
  return relative.empty() ? Root() : Root() / name;
}

bool Resources::Exists(std::string_view relative) {
  const std::optional<std::filesystem::path> path = PathOf(relative);
  std::error_code error;
  return path && std::filesystem::exists(*path, error);
}

std::optional<std::string> Resources::ReadText(std::string_view relative) {
  const std::optional<std::filesystem::path> path = PathOf(relative);
  if (!path) return std::nullopt;
  std::string reason;
  std::optional<std::string> text = ReadWhole(*path, reason);
  if (!text) Log::Warning(fmt::format("[Resources] Could not read {}: {}", path->string(), reason));
  return text;
}

std::vector<std::string> Resources::List(std::string_view folder) {
  const std::optional<std::filesystem::path> path = PathOf(folder);
  if (!path) return {};
  // Names are given relative to the root, so each one can be passed straight back to ReadText.
  const std::filesystem::path prefix = std::filesystem::path(folder).lexically_normal();
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(*path, error);
  if (error) {
    Log::Warning(fmt::format("[Resources] Could not list {}: {}", path->string(), error.message()));
    return {};
  }
  // A failed increment sets the iterator to the end, so the loop stops and the error is reported
  // after it.
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    std::error_code kind;
    if (!entries->is_regular_file(kind)) continue;
    const std::filesystem::path name = entries->path().filename();
    // An empty folder name or "." gives bare file names, without a "./" in front.
    names.push_back(prefix.empty() || prefix == "." ? name.generic_string()
                                                    : (prefix / name).generic_string());
  }
  if (error)
    Log::Warning(fmt::format("[Resources] Listing {} stopped early: {}", path->string(), error.message()));
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace Engine
