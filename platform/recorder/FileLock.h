#pragma once

#include <filesystem>

namespace Platform {

// An exclusive advisory lock (flock) on a file, held while the object lives. A take holds one on its
// fragment from its creation until it is finished, so a recovery (of this process or another) leaves a
// fragment alone that is still being written. Any thread.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on an existing file without waiting; false when another holder has it or the file
  // cannot be opened.
  bool TryLock(const std::filesystem::path& file);
  // Locks a file it creates, refusing one that exists (errno tells why).
  bool CreateLocked(const std::filesystem::path& file);
  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  bool Lock(int fd);

  int fd_ = -1;
};

}  // namespace Platform
