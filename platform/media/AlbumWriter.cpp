#include "platform/media/AlbumWriter.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MoveWithoutReplacing.h"

namespace Platform {

namespace {

// Enough for any album; past it something is wrong with the folder.
constexpr int kMaxNumber = 10000;
// Random names practically never meet; this only bounds a folder that refuses them all.
constexpr int kMaxTemporaryAttempts = 100;
constexpr std::size_t kCopyChunk = 1 << 20;

[[noreturn]] void Throw(int error, const std::string& step) {
  throw std::system_error(error, std::generic_category(), step);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closing reports the last write errors of some file systems, so it is checked.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Removes the temporary file unless it has been moved into place. Created with the usual mode under the
// umask, as the user's own files are (a private temporary mode would stay with the picture).
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& folder) {
    thread_local std::mt19937_64 random(std::random_device{}());
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
      std::string name = ".solvey-";
      for (int i = 0; i < 12; ++i) name += kLetters[random() % kLetters.size()];
      path_ = folder / (name + ".part");
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        fd_ = std::make_unique<Descriptor>(fd);
        return;
      }
      if (errno != EEXIST) Throw(errno, "creating a file in " + folder.string());
    }
    Throw(EEXIST, "creating a file in " + folder.string());
  }
  ~TemporaryFile() {
    fd_.reset();
    if (!placed_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  int Fd() const { return fd_->Get(); }
  void Finish() {
    if (::fsync(Fd()) != 0) Throw(errno, "flushing " + path_.string());
    if (fd_->Close() != 0) Throw(errno, "closing " + path_.string());
  }
  void Placed() { placed_ = true; }

 private:
  std::filesystem::path path_;
  std::unique_ptr<Descriptor> fd_;
  bool placed_ = false;
};

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Throw(errno, "writing " + path.string());
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

}  // namespace

AlbumWriter::AlbumWriter(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string AlbumWriter::NumberedName(const std::string& name, int number) {
  if (number == 0) return name;
  const std::filesystem::path path(name);
  return fmt::format("{}_{}{}", path.stem().string(), number, path.extension().string());
}

bool AlbumWriter::Place(const std::filesystem::path& temporary, const std::filesystem::path& target) {
  if (Engine::MoveWithoutReplacing(temporary, target)) return true;
  if (errno == EEXIST) return false;
  Throw(errno, "moving to " + target.string());
}

template <class Fill>
std::filesystem::path AlbumWriter::Add(const std::string& name, Fill&& fill) const {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) Throw(error.value(), "creating " + folder_.string());

  TemporaryFile temporary(folder_);
  fill(temporary.Fd(), temporary.Path());
  temporary.Finish();
  for (int number = 0; number <= kMaxNumber; ++number) {
    const std::filesystem::path target = folder_ / NumberedName(name, number);
    if (!Place(temporary.Path(), target)) continue;
    temporary.Placed();
    // The new entry is durable only once the folder is on disk; the file is in place by now, so a
    // folder that cannot be flushed is only reported.
    const int folderFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || ::fsync(folderFd) != 0) {
      const std::error_code flushError(errno, std::generic_category());
      Engine::Log::Warning(fmt::format("[AlbumWriter] Wrote {} but could not flush its folder: {}",
                                       target.string(), flushError.message()));
    }
    if (folderFd >= 0) ::close(folderFd);
    return target;
  }
  Throw(EEXIST, "finding a free name for " + name + " in " + folder_.string());
}

std::filesystem::path AlbumWriter::Write(std::span<const std::uint8_t> bytes, const std::string& name) const {
  return Add(name, [&](int fd, const std::filesystem::path& path) { WriteAll(fd, bytes, path); });
}

std::filesystem::path AlbumWriter::Copy(const std::filesystem::path& source, const std::string& name) const {
  return Add(name, [&](int fd, const std::filesystem::path& path) {
    Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) Throw(errno, "opening " + source.string());
    std::vector<std::uint8_t> chunk(kCopyChunk);
    for (;;) {
      const ssize_t got = ::read(in.Get(), chunk.data(), chunk.size());
      if (got < 0) {
        if (errno == EINTR) continue;
        Throw(errno, "reading " + source.string());
      }
      if (got == 0) return;
      WriteAll(fd, std::span(chunk).first(static_cast<std::size_t>(got)), path);
    }
  });
}

}  // namespace Platform
