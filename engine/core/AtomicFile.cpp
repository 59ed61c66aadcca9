/*
 * Writes the contents to a temporary file, flushes and closes it, renames it over the target and
 * finally flushes the folder. Up to the rename, the first failing step is remembered with its
 * error code, the temporary file is removed and the caller gets false.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// A bare file name has an empty parent path, which could not be opened for the folder flush; "."
// names the current folder instead.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// One write may take fewer bytes than asked: of 10 bytes with 4 written, the next pass sends the
// other 6. On failure errno is left for the caller.
bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool Fail(const std::filesystem::path& path, std::string_view step, int error) {
  Log::Warning(fmt::format("[AtomicFile] Could not write {}: {} failed: {}", path.string(), step,
                           std::strerror(error)));
  return false;
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPathFor(const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  // Appends to the name without a separator, so "a/b" becomes "a/b.tmp". Staying in the same
  // folder matters because a rename cannot cross file systems.
  temporary += ".tmp";
  return temporary;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view contents) {
  const std::filesystem::path folder = FolderOf(path);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Fail(path, "creating the folder", error.value());

  const std::filesystem::path temporary = TemporaryPathFor(path);
  // O_TRUNC discards what an interrupted earlier write may have left under this name.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(path, "opening " + temporary.string(), errno);

  const char* step = nullptr;
  int failure = 0;
  if (!WriteAll(fd, contents)) {
    step = "writing";
    failure = errno;
  } else if (::fsync(fd) != 0) {
    step = "flushing";
    failure = errno;
  }
  // The descriptor is closed even after a failure, but an earlier error is kept as the one to
  // report.
  if (::close(fd) != 0 && step == nullptr) {
    step = "closing";
    failure = errno;
  }
  if (step == nullptr && std::rename(temporary.c_str(), path.c_str()) != 0) {
    step = "renaming";
    failure = errno;
  }
  if (step != nullptr) {
    ::unlink(temporary.c_str());
    return Fail(path, step, failure);
  }

  // The rename is durable only once the folder's entry is on disk. By now the new contents are in
  // place, so a folder that cannot be flushed is reported but does not fail the write.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0 || ::fsync(folderFd) != 0) {
    Log::Warning(fmt::format("[AtomicFile] Wrote {} but could not flush its folder: {}", path.string(),
                             std::strerror(errno)));
  }
  if (folderFd >= 0) ::close(folderFd);
  return true;
}

}  // namespace Engine
