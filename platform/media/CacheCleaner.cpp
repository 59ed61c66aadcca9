#include "platform/media/CacheCleaner.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

namespace Platform {

namespace {

struct CachedFile {
  std::filesystem::file_time_type written;
  std::filesystem::path path;
};

}  // namespace

CacheCleaner::CacheCleaner(NameFilter accepts, std::chrono::seconds maxAge, std::size_t keepNewest)
    : accepts_(std::move(accepts)), maxAge_(maxAge), keepNewest_(keepNewest) {}

std::size_t CacheCleaner::Clean(const std::filesystem::path& folder) const noexcept {
  std::size_t removed = 0;
  try {
    std::vector<CachedFile> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      // The entry itself, not what a link points at: only the cache's own files are its to remove.
      std::error_code skip;
      if (it->symlink_status(skip).type() != std::filesystem::file_type::regular) continue;
      if (!accepts_(it->path().filename().string())) continue;
      const std::filesystem::file_time_type written = it->last_write_time(skip);
      if (skip) continue;
      files.push_back({written, it->path()});
    }
    // Newest first; names break ties, a later stamp being the newer file.
    std::sort(files.begin(), files.end(), [](const CachedFile& a, const CachedFile& b) {
      return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    const std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now();
    for (std::size_t i = 0; i < files.size(); ++i) {
      const bool old = now - files[i].written > maxAge_;
      std::error_code ignored;
      if ((old || i >= keepNewest_) && std::filesystem::remove(files[i].path, ignored)) ++removed;
    }
  } catch (...) {
    // Out of memory, or a filter that threw: what was removed so far stays counted.
  }
  return removed;
}

}  // namespace Platform
