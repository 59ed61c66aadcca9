#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace Platform {

// Keeps a cache folder from growing without bound. Of the regular files directly in the folder whose
// name the filter accepts, it removes those last written longer ago than the maximum age, and the
// oldest ones beyond the newest `keepNewest`. Sub-folders, links and names the filter refuses are never
// touched, nor looked into. Blocking, so a worker's job; any thread. Never throws: a folder that is
// missing or cannot be read removes nothing, a file that cannot be removed stays.
class CacheCleaner {
 public:
  // Gets a file's name alone ("Solvey_20261223_031500.mp4").
  using NameFilter = std::function<bool(const std::string& fileName)>;

  CacheCleaner(NameFilter accepts, std::chrono::seconds maxAge, std::size_t keepNewest);

  // How many files it removed.
  std::size_t Clean(const std::filesystem::path& folder) const noexcept;

 private:
  NameFilter accepts_;
  std::chrono::seconds maxAge_;
  std::size_t keepNewest_;
};

}  // namespace Platform
