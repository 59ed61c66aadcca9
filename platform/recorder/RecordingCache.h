#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/recorder/FileLock.h"

namespace Platform {

// Bytes free for this user where a folder is (or would be); none when that cannot be read.
using FreeSpaceProbe = std::function<std::optional<std::uintmax_t>(const std::filesystem::path& folder)>;

// The folder of takes: "<name>.partial.mp4" while a take is recorded (fragmented), "<name>.mp4" once it
// is finished, "<name>.finishing.mp4" in between; a take recovered after a crash is finished as
// "<name>_recovered.mp4" and stays so until it is saved to the album. Names are "Solvey_<UTC
// yyyyMMdd_HHmmss>", numbered "_1", "_2" … when taken; nothing is ever replaced. Any thread; file
// operations block.
class RecordingCache {
 public:
  static constexpr const char* NamePrefix = "Solvey_";
  static constexpr const char* FragmentSuffix = ".partial.mp4";
  static constexpr const char* FinishingSuffix = ".finishing.mp4";
  static constexpr const char* RecoveredSuffix = "_recovered";

  // $XDG_CACHE_HOME/solvey/recordings, else ~/.cache/solvey/recordings.
  static std::filesystem::path DefaultFolder();

  // Creates the folder when missing and a new, empty fragment in it, locked by `lock`. Empty, with the
  // reason, on failure.
  static std::filesystem::path CreateFragment(const std::filesystem::path& folder,
                                              std::chrono::system_clock::time_point now, FileLock& lock,
                                              std::string* error);
  // The fragments in the folder, by name.
  static std::vector<std::filesystem::path> Fragments(const std::filesystem::path& folder);
  // The recovered takes in the folder ("<name>_recovered.mp4", "<name>_recovered_1.mp4" …), by name.
  static std::vector<std::filesystem::path> RecoveredTakes(const std::filesystem::path& folder);
  // Whether a file name is a recovered take's.
  static bool IsRecoveredTake(const std::string& fileName);
  // Whether a file name is an ordinary finished take's, which the cache lets go once it is old:
  // "Solvey_….mp4", neither a fragment, nor a file being finished, nor a recovered take waiting for its
  // save.
  static bool IsFinishedTake(const std::string& fileName);
  // "<name>" of "<name>.partial.mp4".
  static std::string TakeName(const std::filesystem::path& fragment);
  // Where a fragment is remuxed before it gets its final name.
  static std::filesystem::path FinishingFile(const std::filesystem::path& fragment);
  // Moves `file` to "<name>.mp4", or the first free numbered name, beside it, by a move that never
  // replaces. The path it got; empty, with the reason, when it cannot be moved.
  static std::filesystem::path Place(const std::filesystem::path& file, const std::string& name,
                                     std::string* error);

  // The file system's own figure: a FreeSpaceProbe.
  static std::optional<std::uintmax_t> FreeBytes(const std::filesystem::path& folder);
};

}  // namespace Platform
