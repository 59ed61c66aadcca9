#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOp.h"
#include "engine/core/Event.h"
#include "engine/render/Texture2D.h"
#include "platform/media/ImageFormat.h"

namespace Platform {

// A finished photo or video on disk that the app can save to the album, share or delete. The operations start
// on the main thread, do their file work and waiting on worker threads, and complete on the main
// thread. Programming errors (no file) fault the operation; problems the user can fix (no space, no
// permission) are values with a warning. The settings are main-thread state, taken at each call.
class MediaAsset {
 public:
  explicit MediaAsset(std::filesystem::path file);

  const std::filesystem::path& Path() const { return path_; }
  // The file's path, as log lines show an asset.
  std::string ToString() const;

  // An image asset holding the texture's picture (upright), written as "Solvey_<UTC
  // yyyyMMdd_HHmmss_mmm>.jpg" (or .png) into the media cache. The pixels are copied at the call, so the
  // texture may change or go at once. Once it is written, the earlier photos in the media cache that
  // are older than CachedPhotosMaxAge, or beyond the newest CachedPhotosKept (the new one counted), are
  // removed. Faults when the texture has no pixels or the file cannot be written.
  static Engine::AsyncOp<std::shared_ptr<MediaAsset>> FromTexture(const Engine::Texture2D& texture,
                                                                  ImageFormat format = ImageFormat::Jpeg);
  // An asset for an existing file; faults when the path is empty or the file is missing or unreadable.
  static Engine::AsyncOp<std::shared_ptr<MediaAsset>> FromFile(const std::filesystem::path& file);

  // Copies the file into <pictures>/<album>/ under its own name, or a numbered one when that is taken;
  // never replaces a file. Album and file names are made safe first. True when saved; false, with a
  // warning, when it could not be; faults when the asset's file does not exist.
  Engine::AsyncOp<bool> SaveToAlbum(const std::string& albumName) const;
  // Removes the asset's file on a worker, as a copy no longer needed: true once it is gone (or was),
  // false with a warning when it cannot be removed.
  Engine::AsyncOp<bool> Delete() const;
  // Raised on the main thread with the file that a save has just added to an album, as the phone's
  // photo library announces a new item.
  static Engine::Event<const std::filesystem::path&>& OnSavedToAlbum();
  // Hands the file to the share handler and waits for it off the main thread: the handler's name when
  // it exits with status 0, else nothing (no handler, it failed or timed out). A file from outside the
  // media cache (a take) is handed as a link of its own in <media cache>/Shared, kept a day, so that it
  // outlives the take's file. The message reaches only a handler set up with an option for it. Faults
  // when the asset's file does not exist.
  Engine::AsyncOp<std::optional<std::string>> Share(const std::string& message) const;

  // The folder FromTexture writes into; by default $XDG_CACHE_HOME/solvey/media, else
  // ~/.cache/solvey/media. An empty path sets the default back.
  static std::filesystem::path CacheDirectory();
  static void SetCacheDirectory(std::filesystem::path folder);
  // The share handler's words; the file's absolute path is appended. With `messageOption` (e.g.
  // "--text"), a non-empty message is passed as that option before the path.
  static void SetShareHandler(std::vector<std::string> command, std::string messageOption = {});
  // How long a share waits for its handler to finish (30 s by default).
  static void SetShareTimeout(std::chrono::milliseconds timeout);
  // Back to the default settings, for tests.
  static void Reset();

  // The album used when a name leaves nothing once made safe, and the start of every photo's name.
  static constexpr const char* DefaultName = "Solvey";
  // Photos FromTexture keeps in the media cache: a save or share needs its photo only for a moment.
  static constexpr std::chrono::hours CachedPhotosMaxAge{24};
  static constexpr std::size_t CachedPhotosKept = 10;

 private:
  std::filesystem::path path_;
};

}  // namespace Platform
