/*
 * Keeps the folder of takes in order by file names alone, with no state of its own. CreateFragment
 * reserves a name, FinishingFile says where the fragment is remuxed, and Place gives the result
 * its final name. The searches for a name count upwards when one is taken and give up at any other
 * error. The listings and name tests rest on suffixes, so a change to a suffix changes what is
 * found.
 */
#include "platform/recorder/RecordingCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/MoveWithoutReplacing.h"
#include "platform/media/XdgPaths.h"

namespace Platform {

namespace {

// The bare name comes first, so a name has 1000 candidates before the caller gets an error.
constexpr int kMaxNumber = 999;

std::string Numbered(const std::string& name, int number) {
  return number == 0 ? name : name + "_" + std::to_string(number);
}

constexpr const char* kExtension = ".mp4";

// The text must be longer than the suffix: a file called just ".mp4" has no name in front and does
// not match.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A take's own file, not one in progress: "<stem>.mp4".
bool IsTakeFile(const std::string& name) {
  // Fragments and files being finished end in ".mp4" as well, so the extension alone would let
  // them through.
  return EndsWith(name, kExtension) && !EndsWith(name, RecordingCache::FragmentSuffix) &&
         !EndsWith(name, RecordingCache::FinishingSuffix);
}

// The regular files in the folder whose name `accepts` takes, by name.
template <class Accepts>
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, Accepts accepts) {
  std::vector<std::filesystem::path> files;
  std::error_code failure;
  // With the error code, a folder that is missing or cannot be read ends the loop instead of
  // throwing, and the list stays empty.
  for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end;
       it.increment(failure)) {
    if (it->is_regular_file(failure) && accepts(it->path().filename().string())) files.push_back(it->path());
  }
  // Directories are read in no set order. Sorted as text, the fixed-width stamps fall in order of
  // time, but numbers do not: "_10" comes before "_2".
  std::sort(files.begin(), files.end());
  return files;
}

std::string UtcStamp(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &utc);
  return text;
}

// The new name must survive a power cut along with the file.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Syncing is best effort: the file already has its new name, so a failure here does not undo the
  // move.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::filesystem::path RecordingCache::DefaultFolder() {
  std::filesystem::path cache = XdgPaths::CacheHome();
  // Without a cache home the takes go under the system's temporary folder.
  if (cache.empty()) cache = std::filesystem::temp_directory_path();
  return cache / "solvey" / "recordings";
}

std::filesystem::path RecordingCache::CreateFragment(const std::filesystem::path& folder,
                                                     std::chrono::system_clock::time_point now,
                                                     FileLock& lock, std::string* error) {
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  if (failure) {
    if (error) *error = "cannot create the folder " + folder.string() + ": " + failure.message();
    return {};
  }
  const std::string stamp = NamePrefix + UtcStamp(now);
  for (int number = 0; number <= kMaxNumber; ++number) {
    const std::string name = Numbered(stamp, number);
    // A finished take holds its name too, though its fragment may be gone: with "X.mp4" there, the
    // new fragment becomes "X_1.partial.mp4".
    if (std::filesystem::exists(folder / (name + kExtension), failure)) continue;
    const std::filesystem::path fragment = folder / (name + FragmentSuffix);
    if (lock.CreateLocked(fragment)) return fragment;
    // Only a taken name is worth another number; any other error ends the search with its reason.
    if (errno != EEXIST) {
      if (error) *error = "cannot create " + fragment.string() + ": " + std::strerror(errno);
      return {};
    }
  }
  if (error) *error = "every name for a take at " + stamp + " is taken in " + folder.string();
  return {};
}

std::vector<std::filesystem::path> RecordingCache::Fragments(const std::filesystem::path& folder) {
  return FilesIn(folder, [](const std::string& name) { return EndsWith(name, FragmentSuffix); });
}

std::vector<std::filesystem::path> RecordingCache::RecoveredTakes(const std::filesystem::path& folder) {
  return FilesIn(folder, &IsRecoveredTake);
}

bool RecordingCache::IsRecoveredTake(const std::string& fileName) {
  if (!IsTakeFile(fileName)) return false;
  std::string stem = fileName.substr(0, fileName.size() - std::strlen(kExtension));
  if (EndsWith(stem, RecoveredSuffix)) return true;
  // Place numbers a name that is taken: "<name>_recovered_2".
  const std::size_t mark = stem.find_last_of('_');
  // What follows the last underscore must be digits and not empty. "X_recovered_2" passes and is
  // cut to "X_recovered"; "X_1" passes too, but is turned down below because "X" lacks the suffix.
  if (mark == std::string::npos || mark + 1 == stem.size() ||
      stem.find_first_not_of("0123456789", mark + 1) != std::string::npos)
    return false;
  stem.resize(mark);
  return EndsWith(stem, RecoveredSuffix);
}

bool RecordingCache::IsFinishedTake(const std::string& fileName) {
  // The prefix keeps other MP4 files in the folder from counting as old takes. Recovered takes are
  // told by their suffix alone, so they are excluded separately.
  return fileName.starts_with(NamePrefix) && IsTakeFile(fileName) && !IsRecoveredTake(fileName);
}

std::string RecordingCache::TakeName(const std::filesystem::path& fragment) {
  const std::string file = fragment.filename().string();
  const std::string suffix = FragmentSuffix;
  // Taking only the stem of "X.partial.mp4" would leave "X.partial", so the whole suffix is cut
  // off; the stem serves for other names.
  return EndsWith(file, suffix) ? file.substr(0, file.size() - suffix.size()) : fragment.stem().string();
}

std::filesystem::path RecordingCache::FinishingFile(const std::filesystem::path& fragment) {
  return fragment.parent_path() / (TakeName(fragment) + FinishingSuffix);
}

std::filesystem::path RecordingCache::Place(const std::filesystem::path& file, const std::string& name,
                                            std::string* error) {
  const std::filesystem::path folder = file.parent_path();
  for (int number = 0; number <= kMaxNumber; ++number) {
    const std::filesystem::path target = folder / (Numbered(name, number) + kExtension);
    // The move itself finds out whether the name is free; a check beforehand would leave a gap in
    // which another process could take it.
    if (Engine::MoveWithoutReplacing(file, target)) {
      SyncFolder(folder);
      return target;
    }
    if (errno != EEXIST) {
      if (error)
        *error = "cannot move " + file.string() + " to " + target.string() + ": " + std::strerror(errno);
      return {};
    }
  }
  if (error) *error = "every name for " + name + " is taken in " + folder.string();
  return {};
}

std::optional<std::uintmax_t> RecordingCache::FreeBytes(const std::filesystem::path& folder) {
  std::error_code failure;
  std::filesystem::path existing = folder;
  // Space can only be asked of a path that exists, so this climbs to the nearest existing parent:
  // for "/a/b/c" with only "/a" present, "/a" is asked.
  while (!existing.empty() && !std::filesystem::exists(existing, failure)) {
    // The root is its own parent, so without this the climb could go on forever.
    if (existing == existing.parent_path()) break;
    existing = existing.parent_path();
  }
  const std::filesystem::space_info space = std::filesystem::space(existing, failure);
  if (failure) return std::nullopt;
  // The space open to an ordinary user, which can be less than all that is free.
  return space.available;
}

}  // namespace Platform
