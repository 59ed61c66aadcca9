/*
 * Keeps a non-blocking exclusive flock on one owned descriptor, where an fd_ of -1 means no lock.
 * Both ways of taking a lock release the one held before, and a move hands the descriptor over so
 * that one object closes it.
 */
#include "platform/recorder/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace Platform {

FileLock::~FileLock() {
  Release();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool FileLock::TryLock(const std::filesystem::path& file) {
  Release();
  return Lock(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
}

bool FileLock::CreateLocked(const std::filesystem::path& file) {
  Release();
  return Lock(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
}

bool FileLock::Lock(int fd) {
  if (fd < 0) return false;
  // LOCK_NB makes a file locked elsewhere fail at once.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the descriptor ends the lock
  fd_ = -1;
}

}  // namespace Platform
